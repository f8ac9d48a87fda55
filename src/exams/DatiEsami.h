#pragma once

#include "data/Campi.h"
#include "data/Costanti.h"

#include <QString>

// The rows the exam windows load and save: the ESAMI row common to every exam and the detail row of each kind
// (same key). Each table's fields are declared once here (control, column, kind, size, key filter): the
// windows fill and read their controls from these declarations and the statements are composed from them.

// ESAMI: date, note, outcome and description. The outcome is read as the text of its base-table row (ESITO)
// and written as its key (ESITO_ID).
const TTabellaCampi& TabellaEsame();
// The detail tables of the kinds with a window of their own.
const TTabellaCampi& TabellaVisitaMedica();
const TTabellaCampi& TabellaSpirometria();
const TTabellaCampi& TabellaECGRiposo();
const TTabellaCampi& TabellaECGDopoSforzo();
// The 27 measures keep their decimals (a body surface of 1,8 m², a diameter of 5,2 cm).
const TTabellaCampi& TabellaEcocardiogramma();
const TTabellaCampi& TabellaEsameUrine();
// The detail table of a kind; nullptr for the kinds that have none of their own to edit.
const TTabellaCampi* TabellaDettaglioEsame(TTipoEsame tipo);

// The ESAMI row of an exam; false (nothing filled) unless the key finds exactly one row. A failing SELECT goes
// to the default error display, as every reader's does.
bool LeggiEsame(int idEsame, TValoriCampi& valori);
// The detail row of an exam, likewise.
bool LeggiDettaglioEsame(const TTabellaCampi& tabella, int idEsame, TValoriCampi& valori);
// The change counter of the exam when it is loaded (-1 when the exam is not there).
int LeggiVersioneEsame(int idEsame);

// "UPDATE ESAMI SET  DATAESAME = …, NOTE = ?, ESITO_ID = …, DESCRIZIONE = ? WHERE ID = …".
TIstruzioneSql SqlAggiornaEsame(int idEsame, const TValoriCampi& valori);
// "UPDATE <detail> SET … WHERE ID = …", in the declaration's order and spacing.
TIstruzioneSql SqlAggiornaDettaglio(const TTabellaCampi& tabella, int idEsame, const TValoriCampi& valori);

enum TEsitoSalvaEsame
{
    tseSalvato,
    tseErrore,           // the database refused (message in *errore)
    tseModificato,       // changed on another workstation since it was loaded
    tseCancellato,       // deleted meanwhile
    tseDettaglioMancante // the exam is there but its detail row is not
};
// The whole save of an exam window, in one transaction: the exam must still be there with the counter read at
// load (versione), then the detail row (when the kind has one) and the ESAMI row are written; all or nothing.
TEsitoSalvaEsame SalvaEsame(int idEsame, int versione, const TValoriCampi& esame, const TTabellaCampi* dettaglio,
                            const TValoriCampi& valoriDettaglio, QString* errore = nullptr);
