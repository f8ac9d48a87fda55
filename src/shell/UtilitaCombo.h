#pragma once

#include "data/Costanti.h"

#include <QString>

class QComboBox;
class QListWidget;
class QTableWidget;

// Lookup lists. Every combo box item is a text carrying one integer (item data, Qt::UserRole): the row's ID for
// registries and base tables, the item's position for fixed lists. What is saved is the carried integer of the
// selected item. Fillers leave nothing selected. Readers do not handle a failing statement: it goes to the
// application's error display (and the filler returns false).

// The integer carried by the selected item; 0 when nothing is selected.
int GetIdCombo(const QComboBox* combo);
// GetIdCombo as SQL text.
QString GetIdComboSQL(const QComboBox* combo);
// Selects the item carrying the id; nothing is selected when no item carries it (0, a deleted row).
void SelezionaIdCombo(QComboBox* combo, int id);
// Selects the item showing the text; for a text that is no item, an editable combo shows the text with nothing
// selected (a stored coded text the lists no longer know is kept as it is).
void SelezionaTestoCombo(QComboBox* combo, const QString& testo);
void AggiungiVoceCombo(QComboBox* combo, const QString& testo, int id);

// Registries: cleared, then one item per row, carrying the ID.
bool CaricaComboAsl(QComboBox* combo);
// "Surname Name, dd/mm/yyyy".
bool CaricaComboAtleti(QComboBox* combo);
bool CaricaComboDottori(QComboBox* combo);
bool CaricaComboNazioni(QComboBox* combo);
bool CaricaComboSocieta(QComboBox* combo);
bool CaricaComboSport(QComboBox* combo);

// The values of one base-table kind, carrying their ID, sorted by text (case and accents as a reader expects).
bool CaricaTabellaBase(QComboBox* combo, TTipoTabellaTase tipo);
// The same values in a grid: "Descrizione" (the ID as the cell's data, not editable) and "Default" (a check box,
// ticked for ISDEFAULT = 1). A kind without values shows one blank row with no items.
bool CaricaTabellaBase(QTableWidget* griglia, TTipoTabellaTase tipo);

bool CaricaComboGruppoSanguigno(QComboBox* combo);
bool CaricaComboMenarca(QComboBox* combo);
bool CaricaComboCiclo(QComboBox* combo);
bool CaricaComboFumo(QComboBox* combo);
bool CaricaComboAlcol(QComboBox* combo);
bool CaricaComboSensoCromatico(QComboBox* combo);
bool CaricaComboUdito(QComboBox* combo);
bool CaricaComboEsito(QComboBox* combo);
bool CaricaComboAttivitaSvolta(QComboBox* combo);
bool CaricaComboEsamiIntegrativi(QComboBox* combo);
bool CaricaComboLivello(QComboBox* combo);
bool CaricaComboDaQuantoTempo(QComboBox* combo);
bool CaricaComboNrVolteSettimana(QComboBox* combo);
bool CaricaComboDurata(QComboBox* combo);

// Fixed lists: the shown texts appended in list order, each carrying its position (the empty first item 0).
void CaricaComboLista(QComboBox* combo, const ListaCodificata& lista);
void CaricaComboIdoneita(QComboBox* combo);
void CaricaComboStatoPagamento(QComboBox* combo);
void CaricaComboSesso(QComboBox* combo);
void CaricaComboDocumento(QComboBox* combo);
void CaricaComboTrofismo(QComboBox* combo);
void CaricaComboAcuitaVisiva(QComboBox* combo);
void CaricaComboSpirografia(QComboBox* combo);
void CaricaComboValutazioneIRI(QComboBox* combo);
void CaricaComboModalita(QComboBox* combo);
void CaricaComboTabellaSport(QComboBox* combo);
void CaricaComboSportStatistiche(QComboBox* combo);
void CaricaComboTrimestri(QComboBox* combo);

// The fifteen base-table kinds in member order, each carrying its TIPOTABELLAID.
void CaricaComboTipiTabellaBase(QComboBox* combo);
// The exam kinds but the generic one, as checkable items carrying their ordinal, kept sorted by name.
void CaricaListaTipiEsame(QListWidget* lista);
// Cleared, then (empty) carrying -2, "No" carrying 0, "Sì" carrying 1.
void CaricaComboSiNo(QComboBox* combo);

// The ID of the kind's default value; 0 when there is none or more than one.
int GetIdTabellaBaseDefault(TTipoTabellaTase tipo);
int GetIdGruppoSanguignoDefault();
int GetIdFumoDefault();
int GetIdAlcolDefault();
int GetIdCicloDefault();
int GetIdAttivitaSvoltaDefault();
int GetIdLivelloDefault();
int GetIdMenarcaDefault();
int GetIdDaQuantoTempoDefault();
int GetIdNrVolteSettimanaDefault();
int GetIdDurataDefault();
