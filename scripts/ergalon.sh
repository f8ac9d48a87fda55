#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12.
#   scripts/ergalon.sh run    installs what is missing, builds, starts the program (embedded database)
#   scripts/ergalon.sh test   installs what is missing, builds, runs every test (the server tests start their own
#                             Firebird server on 127.0.0.1; the system's server need not run)
#   scripts/ergalon.sh bench  builds and runs the benchmarks
#   scripts/ergalon.sh package  builds the program without its tests and makes the Debian package (CPack)
#   scripts/ergalon.sh pacchetti  prints the Debian packages the other commands install
set -euo pipefail
cd "$(dirname "$0")/.."
azione=${1:-run}

pacchetti=(build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6opengl6-dev libgl-dev
    qt6-charts-dev libqt6svg6 qt6-svg-dev qt6-translations-l10n
    firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
    libsodium-dev libzip-dev libssl-dev libsane-dev sane-utils
    xauth xvfb fonts-dejavu-core poppler-utils zip
    libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-script-provider-python
    appstream desktop-file-utils)
# CPack's Debian generator reads the libraries' dependencies with dpkg-shlibdeps and looks at files with file(1).
if [ "$azione" = package ]; then
    pacchetti+=(dpkg-dev file)
fi
if [ "$azione" = pacchetti ]; then
    printf '%s\n' "${pacchetti[@]}" dpkg-dev file
    exit 0
fi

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

# Compiler cache: a build of another clone of the same sources (CI's, a second work tree) reuses the objects
# already compiled; paths are taken relative to the clone, and the build folder is left out of the key (it is only
# written into the debugging information), so the clone's folder does not matter.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
cache=()
if command -v ccache >/dev/null; then
    cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Runs every test of a build folder; then the ten slowest, so that the run's time is seen where it goes.
esegui_test() {
    local registro
    registro=$(mktemp)
    local esito=0
    (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)") | tee "$registro" ||
        esito=$?
    if [ "$esito" -ne 0 ]; then
        # One more try for the tests that failed: a test that fails again fails the run; one that passes now is
        # named as unstable in the log, to be looked at. (A hang of the scanner test inside the sanitizer's own
        # allocator, once in many runs, is the known case.)
        echo "Secondo tentativo dei test non riusciti ($1):"
        if (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --rerun-failed --output-on-failure); then
            echo "ATTENZIONE: test instabili, riusciti solo al secondo tentativo ($1):"
            grep -E '^[[:space:]]+[0-9]+ - ' "$registro" || true
            esito=0
        fi
    fi
    echo "I test più lenti ($1):"
    grep -E '^ *[0-9]+/[0-9]+ Test +#' "$registro" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec.*/\2 \1/' |
        sort -rn | head -10 | awk '{printf "  %8.1f s  %s\n", $1, $2}' || true
    rm -f "$registro"
    return "$esito"
}

build=${ERGALON_BUILD:-build}
if [ "$azione" != package ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cache[@]}" >/dev/null
fi
case "$azione" in
run)
    cmake --build "$build" --parallel --target ergalon
    # The data lives in the user's folders (~/.config/Ergalon, ~/.local/share/Ergalon), not in the build tree; a
    # configuration left there by an older build would keep that build's archive in use.
    if [ -e "$build/src/Impostazioni.xml" ]; then
        echo "Attenzione: $build/src/Impostazioni.xml fa usare a questa copia i dati in $build/src." >&2
        echo "Per passare alle cartelle dell'utente, a programma chiuso: spostare $build/src/Impostazioni.xml in" >&2
        echo "~/.config/Ergalon/ e la cartella $build/src/Database in ~/.local/share/Ergalon/ (correggendo il" >&2
        echo "percorso in Impostazioni.xml e la cartella centrale nelle impostazioni)." >&2
    fi
    exec "$build/src/ergalon"
    ;;
test)
    cmake --build "$build" --parallel
    esegui_test "$build"
    # Then the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer, in their own build folder,
    # so that a memory fault fails the run too (ERGALON_SANITIZER=0 skips them on a developer's machine).
    if [ "${ERGALON_SANITIZER:-1}" != 0 ]; then
        asan=${ERGALON_BUILD_ASAN:-build-asan}
        cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DERGALON_SANITIZERS=ON "${cache[@]}" \
            >/dev/null
        cmake --build "$asan" --parallel
        esegui_test "$asan"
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
package)
    pacchetto=${ERGALON_BUILD_PACCHETTO:-build-pacchetto}
    cmake -S . -B "$pacchetto" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DERGALON_TEST=OFF >/dev/null
    cmake --build "$pacchetto" --parallel
    (cd "$pacchetto" && cpack -G DEB)
    ls "$pacchetto"/ergalon_*.deb
    ;;
*)
    echo "uso: $0 run|test|bench|package|pacchetti" >&2
    exit 2
    ;;
esac
