#pragma once

#include "data/Campi.h"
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
// The same with the texts bound (empty sql: the kind has no detail row).
TIstruzioneSql IstruzioneDettaglioEsame(TTipoEsame tipo, int idEsame, const TSettingsDefault& testi);

// Creates an exam of the record (code of its kind, dated today, no outcome until one is chosen) with its detail row, in
// one transaction: both rows or neither. Returns its key, or 0 with the message to show in errore.
int CreaEsameCartella(const QString& codice, bool obbligatorio, int numero, int anno, QString& errore);

// Creates the sport's mandatory exams for the record, each with its detail row, in one transaction: all of them
// or none. False with the message to show in errore.
bool CreaEsamiObbligatori(int numero, int anno, int idSport, QString& errore);

// Deletes the exam and its detail row in one transaction: both or neither. False with the database's message.
bool EliminaEsame(int idEsame, QString* errore = nullptr);

// Deletes the record row only (a record that is not there is no failure).
bool EliminaCartella(int numero, int anno, QString* errore = nullptr);

// Deletes the record with every exam and detail row it has, in one transaction: all of it or nothing (a record
// deletion in the main window, the cancel of a new record). False with the database's message.
bool EliminaCartellaConEsami(int numero, int anno, QString* errore = nullptr);

// The same for a record as a window loaded it: only while its change counter is still versione (any counter when
// versione is -1). tevInvariata when deleted; tevModificata (changed by another workstation meanwhile) and
// tevCancellata (no longer there: deleted elsewhere) when nothing was deleted; tevErrore with the database's message.
TEsitoVersione EliminaCartellaCaricata(int numero, int anno, int versione, QString* errore = nullptr);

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
