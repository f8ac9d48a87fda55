#pragma once

#include "data/Costanti.h"
#include "printing/SelezionaStampe.h"
#include "services/LibreOffice.h"

#include <QStringList>
#include <functional>

// The practice's header for the "{Studio…}" places of the templates.
QHash<QString, QString> SegnapostiStudio(const TSettingStampe& impostazioni);

// A template filled from a bookmark list, with the practice's header, written as a PDF at percorso (an older file
// of that name replaced), then, with copieStampate above 0, printed on the default printer. False with the reason
// (a template missing or not valid, a file that cannot be written, no printer). senzaPosto receives the names of
// the lines the template has no place for.
bool CreaPdfDaModello(const QString& modello, const QStringList& segnalibri, const TSettingStampe& impostazioni,
                      const QString& percorso, QString* errore = nullptr, int copieStampate = 0,
                      QStringList* senzaPosto = nullptr);

// One document: its list built from the record, its template filled and written as a PDF at percorso (an
// older file of that name replaced), then, with copieStampate above 0, printed on the default printer.
// False with the reason (a list refused, a template missing or not valid, a file that cannot be written, no
// printer).
bool CreaDocumentoPdf(TTipo_Prototipi tipo, const TDatiStampaCartella& dati, const TSettingStampe& impostazioni,
                      const QString& percorso, QString* errore, int copieStampate = 0,
                      QStringList* senzaPosto = nullptr);

// The word processor's route: the OpenDocument template filled into percorso, then, with copieStampate above
// 0, printed by LibreOffice (stopped after LimiteLibreOfficeSecondi, or when annullamento is requested). The logo
// is the template's own picture: its line is not written as text.
bool CreaDocumentoOdt(TTipo_Prototipi tipo, const TDatiStampaCartella& dati, const TSettingStampe& impostazioni,
                      const QString& percorso, QString* errore, int copieStampate = 0,
                      const TAnnullamento* annullamento = nullptr, QStringList* senzaPosto = nullptr);

// Direct printing as the settings window offers it: only on the word processor's route (the report engine's PDFs
// are opened for the user to look at and print).
bool StampaDirettaAmmessa(const TSettingStampe& impostazioni);

// The print run of the record editor: the record's folder made sure of, each chosen document written there as
// "<document> del dd-mm-yyyy.pdf" (".odt" on the word processor's route) with the progress window showing, then printed
// (direct printing) or opened with the desktop's program. A document that fails is reported and the others go on; a
// missing template or record folder stops the run. "Annulla" in the progress window stops it too (LibreOffice
// printing a document is ended): nothing is opened, and the message tells what was done. A certificate that
// contradicts the record's verdict stops the run before anything is written, unless the doctor confirmed it
// (dati.giudizioConfermato). Values a practice's own template has
// no place for are told once, at the end. Returns the files written and, when printing directly, printed.
QStringList StampaDocumentiCartella(TDatiStampaCartella dati, const QList<TObjSelezioneStampe>& scelte,
                                    const TSettingStampe& impostazioni);

// Opens a written file (or the folder of several) with the desktop's program, through the seam below. False when
// the system could not open it.
bool ApriDocumentoStampato(const QString& percorso);

// Test seam: how a written file is opened (the desktop's program by default). A false result is reported as
// "Errore nell'apertura del file: ".
void ImpostaApriFile(std::function<bool(const QString&)> apri);
