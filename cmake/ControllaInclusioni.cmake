# Checks the direction of the includes between the folders of src/ (cmake -P, called by the build):
#   services/   uses no other folder of the program;
#   data/       uses services/ only, and no header of Qt's widgets or printing modules;
#   printing/ and statistics/ never include each other;
#   statistics/ does not include records/;
#   expiry/     is included by no printing, statistics, records or lower folder.
# SORGENTI: the src/ folder; WIDGETS, STAMPA: Qt's QtWidgets and QtPrintSupport include folders; SEGNO: the file
# written when every rule holds.

cmake_minimum_required(VERSION 3.25)

set(vietate_services data shell records exams registries printing documents expiry statistics settings app)
set(vietate_data shell records exams registries printing documents expiry statistics settings app)
set(vietate_printing statistics expiry)
set(vietate_statistics printing records expiry)
set(vietate_records expiry)

# Qt's headers with a window in them: every class header of the two modules.
set(intestazioni_finestre "")
foreach(cartella ${WIDGETS} ${STAMPA})
    file(GLOB classi RELATIVE ${cartella} ${cartella}/Q*)
    list(APPEND intestazioni_finestre ${classi} QtWidgets QtPrintSupport)
endforeach()

set(errori "")
file(GLOB_RECURSE file_sorgenti RELATIVE ${SORGENTI} ${SORGENTI}/*.h ${SORGENTI}/*.cpp)
foreach(file ${file_sorgenti})
    string(REGEX MATCH "^[^/]+" cartella ${file})
    file(STRINGS ${SORGENTI}/${file} inclusioni REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(riga ${inclusioni})
        if(riga MATCHES "#[ \t]*include[ \t]*\"([a-z]+)/")
            set(usata ${CMAKE_MATCH_1})
            if(vietate_${cartella} AND usata IN_LIST vietate_${cartella})
                string(APPEND errori "  ${file}: ${riga} (${cartella}/ non può usare ${usata}/)\n")
            endif()
        elseif(cartella MATCHES "^(data|services)$" AND riga MATCHES "#[ \t]*include[ \t]*<(Qt[A-Za-z]+/)?([A-Za-z]+)>")
            if(CMAKE_MATCH_2 IN_LIST intestazioni_finestre)
                string(APPEND errori "  ${file}: ${riga} (${cartella}/ non conosce finestre)\n")
            endif()
        endif()
    endforeach()
endforeach()

if(errori)
    file(REMOVE ${SEGNO})
    message(FATAL_ERROR "Inclusioni contro la direzione delle cartelle:\n${errori}")
endif()
file(TOUCH ${SEGNO})
