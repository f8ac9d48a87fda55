#pragma once

#include <QString>
#include <functional>

// The application's default error display, for the readers that do not handle a failing statement themselves
// (list fillers, the record list). The program installs the message dialog here at start; until then, and in
// code that runs without windows, errors go to the warning log.
// While the archive cannot be reached, that message is shown once (a window filling a dozen lists would otherwise
// say it a dozen times), until the connection opens again (ArchivioDiNuovoRaggiungibile).
void MostraErroreDatabase(const QString& testo);
void ArchivioDiNuovoRaggiungibile();
void ImpostaVisualizzatoreErrori(std::function<void(const QString&)> visualizzatore);

// "Errori occorsi : " followed by the reason: the one spelling of the program's error line.
QString ErroriOccorsi(const QString& motivo);
