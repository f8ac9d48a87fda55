#pragma once

#include "data/Campi.h"

#include <QString>

// The user accounts (UTENTI): the fields of the user window and the rules that keep the program enterable.

// USERNAME, PSW (no control: the window writes the hash), AMMINISTRATORE, DOTTORE_ID, in the INSERT's order.
const TTabellaCampi& TabellaUtenti();

// True when another account (any ID but escludi) has this user name. False also when the check failed (*errore).
bool NomeUtenteUsato(const QString& nome, int escludi, bool& usato, QString* errore = nullptr);

// True when the account of this name is an administrator, who alone manages the accounts, restores and replaces the
// archive, imports an old one and edits the base tables; true for anyone while the archive has no administrator at
// all (an old one, whose flag gave no rights), or nobody could ever manage it. False when it cannot be read.
bool UtenteAmministratore(const QString& nome);

// Administrators other than the account escludi.
int AltriAmministratori(int escludi, QString* errore = nullptr);
// The same inside a transaction, with every administrator's row and escludi's locked until it ends. -1 on failure;
// *conflitto then says whether another workstation's change committed meanwhile was the cause.
int AltriAmministratoriBloccati(int escludi, QString* errore = nullptr, bool* conflitto = nullptr);

enum TEsitoEliminaUtente
{
    teuEliminato,
    teuUtenteCorrente,       // the account the program was entered with
    teuUltimoAmministratore, // nobody could manage the accounts afterwards
    teuNonPresente,          // already gone (another workstation)
    teuErrore
};

// Deletes the account in one transaction, unless it is the logged-in one (utenteCorrente, the login's name) or
// the last administrator. teuErrore with the database's message.
TEsitoEliminaUtente EliminaUtente(int id, const QString& utenteCorrente, QString* errore = nullptr);
