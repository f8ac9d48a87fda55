#pragma once

#include "data/Utilita.h"
#include "statistics/EsportaStatistiche.h"
#include "statistics/StatisticaTrimestrale.h"
#include "support/DatabaseDiProva.h"

#include <QDate>
#include <QStringList>
#include <QtTest>

// Table B's counters written by both writers' tests: three cells, one of them the disabled athletes' row.
inline ContatoriStatistica ContatoriTabellaB()
{
    ContatoriStatistica c;
    c.tabella = ttstB;
    c(1, 1, 2, 3) = 4;  // S27
    c(0, 0, 1, 9) = 12; // I33
    c(2, 1, 2, 0) = 1;  // Y24
    c.righeLette = 18;
    c.righeContate = 17;
    c.escluse = {{9, 2025, QStringLiteral("D'ANGELO LUCA"), QStringLiteral("sesso dell'atleta non indicato")}};
    return c;
}

// The header texts of those tests: characters that XML and the spreadsheet must keep as they are.
inline IntestazioneStatistica IntestazioneDiProva()
{
    return {QStringLiteral("II Trimestre"), QStringLiteral("2025"), QStringLiteral("BOLOGNA <NORD> & C."),
            QStringLiteral("Dott. Verdi"), QDate(2025, 7, 3)};
}

// The records list's fixture: one athlete (D'ANGELO LUCA), CALCIO, Dott. Rossi, and the records 1, 2, 3 of 2025
// visited on the 11th, 12th and 13th of January (the engine reads "01/11/2025" month first), the second without a
// club, the others with the club named ragioneSociale. Fails the calling test on the first statement refused.
inline void InserisciCartelleElenco(DatabaseDiProva& db, const QString& ragioneSociale)
{
    QStringList righe = {
        QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA) VALUES (1, 'D''ANGELO', "
                       "'LUCA', 'Maschile', '02/03/2001')"),
        QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE) VALUES (1, 'CALCIO')"),
        QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (1, 'Dott. Rossi')"),
        QStringLiteral("INSERT INTO SOCIETA (ID, RAGIONESOCIALE) VALUES (1, ") + QuotaSQL(ragioneSociale) + u')',
    };
    for (int n = 1; n <= 3; ++n)
        righe << QStringLiteral(
                     "INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, ATLETA_ID, "
                     "SPORT_ID, DOTTORE_ID, SOCIETA_ID) VALUES (%1, 2025, '01/1%1/2025', 12, 0, 1, 1, 1, %2)")
                     .arg(n)
                     .arg(n == 2 ? 0 : 1);
    for (const QString& sql : std::as_const(righe))
        QVERIFY_SQL(db, sql);
}
