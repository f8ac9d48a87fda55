#pragma once

#include "data/Costanti.h"

#include <QList>
#include <QString>
#include <QStringList>

// The exams of a record: one ESAMI row each, plus for most kinds a detail row with the same key.
// Shared by the record editor, the main window (deleting a record) and the duplication of a record.

// Writes one ESAMI row dated today; its key comes back in nuovoId. On failure errore holds
// "Errore occorso durante l'inserimento di un Esame : " and the database's message.
bool InserisciEsame(const QString& descrizione, const QString& note, bool obbligatorio, int numero, int anno,
                    int idEsito, int& nuovoId, QString& errore);

// The INSERT of the detail row of a new exam of that kind; empty for the kinds without a detail table.
// The medical visit starts with the default findings of the settings.
QString ComponiDettaglioEsame(TTipoEsame tipo, int idEsame, const TSettingsDefault& testi);

// Deletes the exam and then its detail row. False (with the database's message) only when the exam row could not
// be read or deleted; a failing detail delete is ignored, the exam is gone either way.
bool EliminaEsame(int idEsame, QString* errore = nullptr);

// Deletes the record row only; its exams are deleted by the caller, after this succeeded.
bool EliminaCartella(int numero, int anno, QString* errore = nullptr);

// Appends the key of every exam of the record. False when the read failed (the error is shown by the default
// error display): a caller about to delete the record must not go on without the list.
bool ElencoEsamiCartella(int numero, int anno, QList<int>& elenco);

// Appends the codes of the sport's mandatory exams (SPORT.ESAMISTRING split at ";").
void EsamiObbligatoriSport(int idSport, QStringList& elenco);

// Appends the pieces of the text between separators, in order: nothing for an empty text, an empty piece between
// two adjacent separators, nothing after a trailing separator.
void DividiStringa(const QString& testo, const QString& separatore, QStringList& elenco);

// Key of the exam outcome "Non patologico" (base-table kind 9); 0 when there is none.
int EsitoNonPatologico();
