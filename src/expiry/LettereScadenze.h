#pragma once

#include "data/Costanti.h"
#include "expiry/ScadenzeCertificati.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The letters to the clubs about their athletes' certificates about to expire, written through the report engine
// from the template LetteraScadenzeCertificati.xml of the templates folder.

// The template's file name.
QString ModelloLetteraScadenze();

// The folder of a period's letters: the documents root + "Scadenze certificati/dal dd-mm-yyyy al dd-mm-yyyy/".
// Empty when the documents root is not set.
QString CartellaLettereScadenze(const TSettingStampe& impostazioni, const QDate& da, const QDate& a);

// One club's letter written as a PDF at percorso (an older file of that name replaced), then, with copieStampate
// above 0, printed on the default printer. False with the reason.
bool CreaLetteraScadenze(const LetteraScadenze& lettera, const QDate& da, const QDate& a,
                         const TSettingStampe& impostazioni, const QString& percorso, QString* errore = nullptr,
                         int copieStampate = 0);

// The letters of the certificates listed, one per club, each "<club>.pdf" in the period's folder, with the progress
// window showing; then printed (direct printing) or the folder opened with the desktop's program. A letter that
// fails is reported and the others go on; no documents root, no club among the rows, or a folder or template that
// cannot be made stops with a message. Returns the files written.
QStringList StampaLettereScadenze(const QList<RigaScadenza>& righe, const QDate& da, const QDate& a,
                                  const TSettingStampe& impostazioni);
