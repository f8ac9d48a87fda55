#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TAnnullamento;

// LibreOffice started headless for the office routes (printing and converting documents, filling workbooks): a
// profile of its own (never the user's, which may be open or locked), a time limit, and a wait that keeps the
// windows alive and can be stopped from the progress window.

// How long a run may take before it is stopped.
constexpr int LimiteLibreOfficeSecondi = 120;

// The LibreOffice program, or "" when it is not installed.
QString ProgrammaLibreOffice();

// Test seam: where the program is looked for ("" from the function: not installed). A null function restores the
// search of the installed program.
void ImpostaProgrammaLibreOffice(std::function<QString()> trova);

struct OpzioniLibreOffice
{
    int limiteSecondi = LimiteLibreOfficeSecondi;
    // Stops the run when requested (the program and everything it started are ended); may be null.
    const TAnnullamento* annullamento = nullptr;
    // The profile folder (the caller may have put macros there); empty: the process's own profile (below).
    QString profilo;
};

enum class TEsitoLibreOffice
{
    Riuscito,
    Mancante,   // not installed
    NonAvviato, // the program did not start
    Scaduto,    // stopped at the time limit
    Annullato,  // stopped on request
    Errore      // ended with an error of its own (or crashed)
};

// Runs LibreOffice with the arguments after the usual headless ones and waits for it in an event loop, so that the
// windows repaint meanwhile; a run stopped ends LibreOffice and everything it started. Anything but Riuscito comes
// with the reason in errore.
TEsitoLibreOffice EseguiLibreOffice(const QStringList& argomenti, const OpzioniLibreOffice& opzioni,
                                    QString* errore = nullptr);

// The process's own LibreOffice profile, made (owner-only, temporary) at the first run and kept until the process
// ends: a new profile costs LibreOffice seconds of set-up at each start. It is dropped after a run that did not end
// well, so that a profile left half-written by a stopped office is never used again. "" when it cannot be made or
// another run is using it (the caller then uses a temporary one).
QString ProfiloLibreOfficeDelProcesso();
// Marks the process's profile as in use (true) by a run or free again (false); false after a failed run also drops it.
void UsaProfiloLibreOffice(bool inUso, bool riuscito = true);

// The reason given when a run was stopped on request.
QString MessaggioLibreOfficeAnnullato();
