#pragma once

#include "data/Costanti.h"

#include <QList>
#include <QString>

// The fitness tables a sport belongs to (D.M. 18/02/1982 for competitive sport; the non-competitive visit has a
// protocol of its own) and what each asks for. Kept below the wings: the sports registry proposes the exams, the
// checks before a certificate require them.

enum TTabellaIdoneita
{
    ttidDaImpostare = 0, // an older sport whose table nobody has chosen yet
    ttidA,
    ttidB,
    ttidNonAgonistica
};

// SPORT.TABELLAIDONEITA: "A", "B", "N"; anything else is still to be set.
TTabellaIdoneita TabellaIdoneitaDaCodice(const QString& codice);
QString CodiceTabellaIdoneita(TTabellaIdoneita tabella);
// "Tabella A", "Tabella B", "Non agonistica", "" for one still to be set.
QString DescrizioneTabellaIdoneita(TTabellaIdoneita tabella);

// The exams a table requires by law (A: medical visit, urine, ECG at rest; B: as A with ECG after effort and
// spirometry). The non-competitive visit has no fixed list: its ECG at rest is checked against the athlete's history.
QList<TTipoEsame> EsamiDellaTabella(TTabellaIdoneita tabella);

// The kinds named by SPORT.ESAMISTRING (codes joined by ";"), in its order; unknown codes are skipped.
QList<TTipoEsame> TipiEsameDaCodici(const QString& esami);

// How the age limits of a sport are counted.
enum TConteggioEta
{
    tcetCompleanno = 0, // completed years on the visit's day
    tcetAnnoNascita     // the age the athlete reaches in the visit's calendar year (from 1 January)
};
TConteggioEta ConteggioEtaDaCodice(const QString& codice);
// The age at the visit counted either way; -1 when a date is missing.
int EtaAllaVisita(const QDate& nascita, const QDate& visita, TConteggioEta conteggio);

// A sport without a validity of its own gives the usual 12 months.
constexpr int MesiValiditaPredefiniti = 12;
int MesiValiditaSport(int mesiSport);

namespace Liste {
// Pair lists of the sports registry: the table (empty item first, for a sport still to be set) and the counting.
const ListaCodificata& TabellaIdoneita();
const ListaCodificata& ConteggioEta();
} // namespace Liste
