#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12.
#   scripts/ergalon.sh run    installs what is missing, builds, starts the program (embedded database)
#   scripts/ergalon.sh test   installs what is missing, builds, runs every test (the server tests start their own
#                             Firebird server on 127.0.0.1; the system's server need not run)
#   scripts/ergalon.sh bench  builds and runs the benchmarks
set -euo pipefail
cd "$(dirname "$0")/.."
azione=${1:-run}

pacchetti=(build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6opengl6-dev libgl-dev
    qt6-charts-dev libqt6svg6 qt6-svg-dev
    firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
    libsodium-dev libzip-dev libsane-dev sane-utils
    xauth xvfb fonts-dejavu-core poppler-utils zip
    libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-script-provider-python)

mancanti=()
for p in "${pacchetti[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || mancanti+=("$p")
done
if [ ${#mancanti[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${mancanti[@]}"
fi

build=${ERGALON_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
case "$azione" in
run)
    cmake --build "$build" --parallel --target ergalon
    exec "$build/src/ergalon"
    ;;
test)
    cmake --build "$build" --parallel
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")
    # Then the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer, in their own build folder,
    # so that a memory fault fails the run too (ERGALON_SANITIZER=0 skips them on a developer's machine).
    if [ "${ERGALON_SANITIZER:-1}" != 0 ]; then
        asan=${ERGALON_BUILD_ASAN:-build-asan}
        cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DERGALON_SANITIZERS=ON >/dev/null
        cmake --build "$asan" --parallel
        (cd "$asan" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")
    fi
    ;;
bench)
    cmake --build "$build" --parallel
    # Every benchmark executable (the build also leaves bench_*_autogen folders there), each run to its end; the
    # exit status is 0 only when every one of them kept its limits.
    falliti=()
    eseguiti=0
    for b in "$build"/bench/bench_*; do
        [ -f "$b" ] && [ -x "$b" ] || continue
        eseguiti=$((eseguiti + 1))
        echo "== $(basename "$b")"
        QT_QPA_PLATFORM=offscreen "$b" || falliti+=("$(basename "$b")")
        if [ "$(basename "$b")" = bench_elenco ]; then
            # The same list over a local Firebird server.
            echo "== bench_elenco --server"
            QT_QPA_PLATFORM=offscreen "$b" --server || falliti+=("bench_elenco --server")
        fi
    done
    if [ "$eseguiti" -eq 0 ]; then
        echo "nessun benchmark trovato in $build/bench" >&2
        exit 1
    fi
    if [ ${#falliti[@]} -gt 0 ]; then
        echo "limiti non rispettati: ${falliti[*]}" >&2
        exit 1
    fi
    ;;
*)
    echo "uso: $0 run|test|bench" >&2
    exit 2
    ;;
esac
