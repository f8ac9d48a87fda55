#!/usr/bin/env bash
# The package test on a Debian 12 system that holds nothing but a minimal base: made with debootstrap (cached in
# /tmp/ergalon-bookworm.base, a minute or two the first time), copied for each run, the package built here (or the
# one given) installed in it by test-pacchetto.sh. Needs root; the mirror is the one this machine uses.
#
#   tests/install/su-debian-nuova.sh [ergalon_….deb]
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" -eq 0 ] || { echo "$0: serve root" >&2; exit 2; }

deb=${1:-}
if [ -z "$deb" ]; then
    scripts/ergalon.sh package
    deb=$(ls -t "${ERGALON_BUILD_PACCHETTO:-build-pacchetto}"/ergalon_*.deb | head -n 1)
fi
[ -f "$deb" ] || { echo "pacchetto $deb non trovato" >&2; exit 2; }

base=/tmp/ergalon-bookworm.base
radice=/tmp/ergalon-bookworm
if [ ! -d "$base/etc" ]; then
    command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
    debootstrap --variant=minbase bookworm "$base" "${mirror:-http://deb.debian.org/debian}" >/tmp/ergalon-debootstrap.log 2>&1
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        rm -f "$base/etc/apt/sources.list"
        cp /etc/apt/sources.list.d/debian.sources "$base/etc/apt/sources.list.d/"
    fi
fi
smonta() { for m in proc sys dev; do umount -l "$radice/$m" 2>/dev/null || true; done; }
smonta
rm -rf "$radice"
cp -a "$base" "$radice"
trap smonta EXIT
mount -t proc proc "$radice/proc"
mount --rbind /sys "$radice/sys"
mount --rbind /dev "$radice/dev"
# Only the test script and the package go in: everything else the program needs must come with the package.
mkdir -p "$radice/prova/tests/install"
cp tests/install/test-pacchetto.sh "$radice/prova/tests/install/"
cp "$deb" "$radice/prova/"
chroot "$radice" bash -c "cd /prova && tests/install/test-pacchetto.sh /prova/$(basename "$deb")"
