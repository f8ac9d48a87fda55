#pragma once

#include "data/Campi.h"
#include "data/Costanti.h"

#include <QDate>
#include <QList>
#include <QString>

// A medical file (CARTELLE row) as the record editor writes it.

// The base-table values a new record starts with (0 where a kind has no single default).
struct DefaultCartella
{
    int idAttivitaSvolta = 0;
    int idMenarca = 0;
    int idCiclo = 0;
    int idGruppoSanguigno = 0;
    int idFumo = 0;
    int idAlcol = 0;
    int idLivello = 0;
    int idTempo = 0;
    int idVolteSettimana = 0;
    int idDurata = 0;
};

// The fields of a record that "Salva" writes, in the order of its UPDATE, each with the editor's control that
// shows it. NUMERO and ANNO are the key: shown by the editor, never written by "Salva".
const TTabellaCampi& TabellaCartelle();

// A record as the editor loaded it: its values (payment and verdict as the lists show them, ";" of the further
// sports as blanks) and its change counter, which a later save checks so that a change made by another
// workstation in between is never overwritten silently.
struct CartellaLetta
{
    int numero = 0;
    int anno = 0;
    TValoriCampi valori;
    int versione = -1;
    bool trovata = false;

    bool operator==(const CartellaLetta&) const = default;
};

enum TEsitoSalvataggio
{
    tesSalvata,
    tesModificataAltrove, // changed by another workstation since it was loaded: nothing written
    tesEliminataAltrove,  // deleted by another workstation since it was loaded: nothing written
    tesErrore
};

// The Italian message of a save refused because of another workstation; empty for the other results.
QString MessaggioEsitoSalvataggio(TEsitoSalvataggio esito);

// The next record number of a year: the largest one given so far plus one (deleted records count: their numbers are
// never given again), 1 for a year without records; -1 when the read fails (with the database's message in
// *errore). Not reserved: computed right before the INSERT.
int ProssimoNumeroCartella(int anno, QString* errore = nullptr);

// The INSERT of a new record, the default texts bound.
TIstruzioneSql ComponiInsertCartella(int numero, int anno, const QDate& oggi, const DefaultCartella& valori,
                                     const TSettingsDefault& testi);
// "UPDATE CARTELLE SET  DATAVISITA = ... WHERE ANNO = 2013 AND NUMERO = 7", texts bound.
TIstruzioneSql ComponiUpdateCartella(int numero, int anno, const TValoriCampi& valori);

// Writes a new record for the year, dated today, with the defaults; its number comes back in numero.
// The number is taken and written in one transaction; when another workstation wrote the same number first, a
// new one is taken (a few times). False with the reason in errore.
bool InserisciCartella(int anno, const DefaultCartella& valori, const TSettingsDefault& testi, int& numero,
                       QString& errore);

// Reads the record as the editor shows it. letta.trovata is false when there is no such record. False when the
// read failed.
bool LeggiCartella(int numero, int anno, CartellaLetta& letta, QString& errore);

// Writes the record letta was read for, in one transaction, after checking (and locking) its change counter:
// nothing is written when another workstation changed or deleted it since. On success letta holds the record as
// now stored. Menarche and cycle are written as 0 unless the athlete is a woman. errore holds the database's
// message for tesErrore.
TEsitoSalvataggio ScriviCartella(const TValoriCampi& valori, CartellaLetta& letta, QString& errore);

// Records left behind by a crash while they were new (the program writes a new record when its editor opens): no
// athlete, never saved. Only those no other workstation can have open at this moment: every one when no other
// workstation is connected to the archive, otherwise those of an earlier day. False when the read failed.
bool CartelleAbbandonate(QList<std::pair<int, int>>& numeroAnno, QString& errore);
// Deletes them with their exams, each only while still untouched (another workstation may have opened and saved it
// meanwhile). Returns how many were deleted; errore holds the first failure.
int EliminaCartelleAbbandonate(const QList<std::pair<int, int>>& numeroAnno, QString& errore);
