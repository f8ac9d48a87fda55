# The Debian package (scripts/ergalon.sh package, or cpack -G DEB in a build folder): the program, its desktop
# entry, icons and metadata, with the packages it needs at run time as dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ergalon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ergalon")
set(CPACK_PACKAGE_CONTACT "Ergalon <ergalon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cartelle e certificati della medicina dello sport")
set(CPACK_PACKAGE_DESCRIPTION
    "Ergalon tiene le cartelle delle visite di idoneità allo sport di uno studio
di medicina dello sport: anamnesi, esami, giudizio, certificati e ricevute in
PDF o come documenti di testo, anagrafiche di atleti, società, ASL, sport e
medici, documenti e scansioni di ogni atleta, statistiche trimestrali per
l'ASL. L'archivio è un database Firebird, incorporato o su un server per più
postazioni.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links (Qt, the Firebird client, SANE, libzip, libsodium, OpenSSL) come from dpkg-shlibdeps; the
# rest it loads at run time: the Firebird driver of Qt SQL and Qt's SVG icon plugin, the embedded Firebird engine (a
# plugin of the client library), the font the report engine lays out its documents with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-ibase, libqt6svg6, firebird3.0-server-core, fonts-dejavu-core")
# The word-processor and spreadsheet routes (the latter runs a Python script in LibreOffice), opening files with the
# desktop's program, Wayland, Qt's own dialogs in Italian.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libreoffice-writer-nogui | libreoffice-writer, libreoffice-calc-nogui | libreoffice-calc, \
libreoffice-script-provider-python, xdg-utils, qt6-wayland, qt6-translations-l10n")
# The Firebird tools (gbak, isql-fb) for the server set-up and backups described in the README; the scanner tools.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-utils, sane-utils")
include(CPack)
