#pragma once

#include "data/Costanti.h"

#include <QDate>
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

// Every column "Salva" writes, already converted from the editor's controls.
struct DatiCartella
{
    int numero = 0;
    int anno = 0;
    QDate dataVisita;
    int idAtleta = 0;
    int idSocieta = 0;
    int idSport = 0;
    int mesiValidita = 0;
    QString ulterioriSport;
    int idDottore = 0;
    int idAsl = 0;
    QString statoPagamento; // shown text of the payment list
    double importo = 0.0;
    QString idoneita; // shown text of the verdict list
    QDate dataChiusura;
    bool primaVisita = false;
    int annoPrimaVisita = 0;
    QString luogoPrimaVisita;
    QString note;
    int idLivello = 0;
    int idTempo = 0;
    int idVolteSettimana = 0;
    int idDurata = 0;
    QString anamnesiFamiliare;
    QString anamnesiFisiologica;
    int idAttivitaSvolta = 0;
    int idMenarca = 0;
    int idCiclo = 0;
    int idGruppoSanguigno = 0;
    int idFumo = 0;
    int idAlcol = 0;
    QString infortuni;
    QString interventiChirurgici;
    QString malattieRicoveri;
    QString sintomiAttuali;
    QString terapieInAtto;

    bool operator==(const DatiCartella&) const = default;
};

// A record as the editor loaded it: what a later save compares the stored row with, so that a change made by
// another workstation in between is never overwritten silently.
struct CartellaLetta
{
    DatiCartella dati;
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

// The next record number of a year: the largest one plus one, 1 for a year without records; -1 when the read
// fails (with the database's message in *errore). Not reserved: computed right before the INSERT.
int ProssimoNumeroCartella(int anno, QString* errore = nullptr);

QString ComponiInsertCartella(int numero, int anno, const QDate& oggi, const DefaultCartella& valori,
                              const TSettingsDefault& testi);
QString ComponiUpdateCartella(const DatiCartella& dati);

// Writes a new record for the year, dated today, with the defaults; its number comes back in numero.
// The number is taken and written in one transaction; when another workstation wrote the same number first, a
// new one is taken (a few times). False with the reason in errore.
bool InserisciCartella(int anno, const DefaultCartella& valori, const TSettingsDefault& testi, int& numero,
                       QString& errore);

// Reads the record as the editor shows it: payment and verdict as the lists show them, ";" of the further
// sports as blanks. letta.trovata is false when there is no such record. False when the read failed.
bool LeggiCartella(int numero, int anno, CartellaLetta& letta, QString& errore);

// Writes the record (the key is dati.numero and dati.anno) in one transaction, first checking that the stored
// row is still the one loaded into letta; on success letta holds the row as now stored. Menarche and cycle are
// written as 0 unless the athlete is a woman. errore holds the database's message for tesErrore.
TEsitoSalvataggio ScriviCartella(const DatiCartella& dati, CartellaLetta& letta, QString& errore);
