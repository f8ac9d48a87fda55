#pragma once

#include <QString>

// The receipts' tables for an archive made before them: RICEVUTE with its indexes and key sequence,
// IMPOSTAZIONIRICEVUTE, and the doctors' tax code DOTTORI.CODICEFISCALE, each created as the schema says when
// missing. False with the reason in *errore.
bool AggiungiTabelleRicevute(QString* errore);
