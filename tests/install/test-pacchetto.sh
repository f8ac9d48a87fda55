#!/usr/bin/env bash
# The Debian package, installed, as a new user of the machine meets it. For a throwaway Debian 12 only: it runs as
# root, installs the package system-wide, adds a user (removed at the end) and, with --ripulisci, purges packages.
#
#   tests/install/test-pacchetto.sh [--ripulisci] [ergalon_….deb]
#
# Without a package file it makes one (scripts/ergalon.sh package). --ripulisci then purges everything the build
# installed (scripts/ergalon.sh pacchetti, with what they pulled in), so that only the package's own dependencies
# can make the program run. The package is installed with apt-get, without its recommendations. Then, as the new
# user: --version and --help without a display; --prepara, which must create the configuration and the archive in
# the user's folders, owner-only; a normal start offscreen, which must still be running (at the first
# administrator's window) after a while and end on SIGTERM. The system's /tmp/firebird is made unusable by the
# user first, as Firebird's server leaves it, so the embedded engine must keep its lock files elsewhere.
# Prints PASSED or FAILED with the reason; exit status 0 only when every check passed.
set -euo pipefail
cd "$(dirname "$0")/../.."

ripulisci=0
deb=""
for a in "$@"; do
    case "$a" in
    --ripulisci) ripulisci=1 ;;
    -*) echo "uso: $0 [--ripulisci] [pacchetto.deb]" >&2; exit 2 ;;
    *) deb=$a ;;
    esac
done
[ "$(id -u)" -eq 0 ] || { echo "$0: serve root (e una macchina usa e getta)" >&2; exit 2; }

fallito() {
    echo "FAILED: $*"
    exit 1
}
passo() { echo "== $*"; }

if [ -z "$deb" ]; then
    passo "pacchetto: scripts/ergalon.sh package"
    scripts/ergalon.sh package
    deb=$(ls -t "${ERGALON_BUILD_PACCHETTO:-build-pacchetto}"/ergalon_*.deb | head -n 1)
fi
[ -f "$deb" ] || fallito "pacchetto $deb non trovato"
copia=/tmp/$(basename "$deb")
cp "$deb" "$copia"
chmod 644 "$copia" # apt reads it as its own unprivileged user
export DEBIAN_FRONTEND=noninteractive

if [ "$ripulisci" = 1 ]; then
    passo "via quanto installato per compilare"
    presenti=()
    for p in $(scripts/ergalon.sh pacchetti); do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && presenti+=("$p")
    done
    if [ ${#presenti[@]} -gt 0 ]; then
        apt-get purge -y -qq "${presenti[@]}" >/dev/null
    fi
    apt-get autoremove --purge -y -qq >/dev/null
    for p in libqt6core6 libfbclient2 firebird3.0-server-core libsane1 libzip4 libsodium23; do
        if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            fallito "$p è ancora installato: la prova non dimostrerebbe nulla sulle dipendenze"
        fi
    done
fi

passo "installazione di $(basename "$deb")"
apt-get update -qq
apt-get install -y -qq --no-install-recommends "$copia" >/dev/null || fallito "apt-get install $copia"
versione=$(dpkg-query -W -f='${Version}' ergalon)
versione=${versione%-*} # 1.0.0.1
IFS=. read -r v1 v2 v3 v4 <<<"$versione"
attesa="Ergalon $v1.$v2.$v3 Build $v4"

passo "file installati"
id=it.ergalon.Ergalon
for f in /usr/bin/ergalon /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/doc/ergalon/README.md; do
    [ -s "$f" ] || fallito "manca $f"
done
for lato in 16 22 24 32 48 64 128 256; do
    png=/usr/share/icons/hicolor/${lato}x${lato}/apps/$id.png
    [ -s "$png" ] || fallito "manca $png"
    # Width and height of the PNG header, big-endian at bytes 16 and 20.
    read -r l1 l2 l3 l4 a1 a2 a3 a4 < <(od -An -tu1 -j16 -N8 "$png")
    [ $(((l1 << 24) + (l2 << 16) + (l3 << 8) + l4)) = "$lato" ] && [ $(((a1 << 24) + (a2 << 16) + (a3 << 8) + a4)) = "$lato" ] ||
        fallito "$png non è di ${lato}x$lato"
done
grep -q "^Exec=ergalon$" /usr/share/applications/$id.desktop || fallito "Exec della voce del desktop"
grep -q "<release version=\"$versione\"" /usr/share/metainfo/$id.metainfo.xml || fallito "versione nei metadati"

utente=ergalon-prova
userdel -r "$utente" 2>/dev/null || true
useradd -m "$utente"
casa=/home/$utente
# The engine's default lock folder, as Firebird's server leaves it: not writable by other users.
creata_tmp_firebird=0
if [ ! -e /tmp/firebird ]; then
    install -d -m 0770 -o root -g root /tmp/firebird
    creata_tmp_firebird=1
fi
pid=""
pulisci() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
    userdel -r "$utente" 2>/dev/null || true
    [ "$creata_tmp_firebird" = 1 ] && rm -rf /tmp/firebird || true
    rm -f "$copia"
}
trap pulisci EXIT
runuser -u "$utente" -- test -w /tmp/firebird && fallito "/tmp/firebird è scrivibile da $utente"

# A clean environment, as a desktop session would give (no display).
come_utente() {
    runuser -u "$utente" -- env -i HOME="$casa" USER="$utente" LOGNAME="$utente" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

passo "ergalon --version, --help senza display"
uscita=$(come_utente ergalon --version) || fallito "ergalon --version: uscita $?"
[ "$uscita" = "$attesa" ] || fallito "ergalon --version: \"$uscita\", atteso \"$attesa\""
come_utente ergalon --help >/tmp/ergalon-aiuto.txt || fallito "ergalon --help: uscita $?"
grep -q -- "--config FILE" /tmp/ergalon-aiuto.txt && grep -q -- "--version" /tmp/ergalon-aiuto.txt ||
    fallito "ergalon --help non elenca --config e --version"
set +e
come_utente ergalon --opzione-inesistente 2>/dev/null
codice=$?
set -e
[ "$codice" = 2 ] || fallito "un'opzione sconosciuta dà $codice, non 2"

passo "ergalon --prepara (primo avvio nelle cartelle dell'utente)"
set +e
come_utente QT_QPA_PLATFORM=offscreen ergalon --prepara >/tmp/ergalon-prepara.txt 2>&1
codice=$?
set -e
cat /tmp/ergalon-prepara.txt
[ "$codice" = 0 ] || fallito "ergalon --prepara: uscita $codice"
config=$casa/.config/Ergalon
dati=$casa/.local/share/Ergalon
grep -qx "Configurazione: $config/Impostazioni.xml" /tmp/ergalon-prepara.txt || fallito "--prepara: configurazione"
grep -qx "Archivio: $dati/Database/Ergalon.fdb" /tmp/ergalon-prepara.txt || fallito "--prepara: archivio"
permessi() { stat -c '%a %U' "$1"; }
for c in "$config" "$dati" "$dati/Database"; do
    [ "$(permessi "$c")" = "700 $utente" ] || fallito "$c: $(permessi "$c"), attesi 700 $utente"
done
for f in "$config/Impostazioni.xml" "$dati/Database/Ergalon.fdb"; do
    [ "$(permessi "$f")" = "600 $utente" ] || fallito "$f: $(permessi "$f"), attesi 600 $utente"
done
grep -q "<database>$dati/Database/Ergalon.fdb</database>" "$config/Impostazioni.xml" ||
    fallito "Impostazioni.xml non indica l'archivio"
[ ! -e /usr/bin/Impostazioni.xml ] || fallito "scritto Impostazioni.xml accanto al programma"
[ -d "/tmp/runtime-$utente/ergalon-firebird" ] || fallito "cartella dei blocchi del motore dell'utente mancante"

passo "avvio normale, offscreen"
come_utente QT_QPA_PLATFORM=offscreen sh -c 'echo $$ > "$HOME/ergalon.pid"; exec ergalon' \
    >/tmp/ergalon-avvio.txt 2>&1 &
for _ in $(seq 1 10); do
    [ -s "$casa/ergalon.pid" ] && break
    sleep 1
done
pid=$(cat "$casa/ergalon.pid")
sleep 20
kill -0 "$pid" 2>/dev/null || { cat /tmp/ergalon-avvio.txt; fallito "il programma è terminato da solo"; }
if grep -Eq "driver not loaded|Cannot load library|could not load|Could not find the Qt platform plugin" \
    /tmp/ergalon-avvio.txt; then
    cat /tmp/ergalon-avvio.txt
    fallito "manca una parte di Qt"
fi
kill -TERM "$pid"
for _ in $(seq 1 30); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 1
done
kill -0 "$pid" 2>/dev/null && fallito "il programma non termina con SIGTERM"
pid=""
cat /tmp/ergalon-avvio.txt
[ "$(permessi "$config/Impostazioni.xml")" = "600 $utente" ] || fallito "Impostazioni.xml cambiato dall'avvio"

echo "PASSED: $(basename "$deb") ($attesa)"
