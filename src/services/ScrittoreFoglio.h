#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

class TAnnullamento;

// A writer of the first worksheet of a workbook copied from a template: it changes only the cells it is told to
// write and keeps everything else (formats, formulas, merged cells, images, print settings). Two writers do it,
// interchangeable for the statistics: the direct one (TScrittoreXlsx: the .xlsx package itself, no other program)
// and the spreadsheet application's (TScrittoreLibreOffice: LibreOffice headless, .xlsx, .xls and .ods). The same
// calls leave the same values in the same cells.
class TScrittoreFoglio
{
public:
    virtual ~TScrittoreFoglio() = default;

    // The workbook to fill. False with the reason when it cannot be.
    virtual bool apri(const QString& percorso, QString* errore = nullptr) = 0;

    // Column and row from 0, as the grid counted them: (7, 20) is H21. Texts stay texts, whatever they look like.
    virtual void scriviTesto(int colonna, int riga, QStringView testo) = 0;
    virtual void scriviNumero(int colonna, int riga, double numero) = 0;
    // By cell name ("H21"); a name that is not a cell is ignored (false).
    bool scriviTesto(const QString& cella, const QString& testo);
    bool scriviNumero(const QString& cella, double numero);

    // The number format of an area ("0", "@"), for the writer that sets formats (the spreadsheet application's);
    // the direct writer keeps every cell in the template's own style, which carries the template's format.
    virtual void impostaFormato(int colonnaDa, int rigaDa, int colonnaA, int rigaA, const QString& formato) {}

    // A further worksheet of the name, after the others, holding these rows of texts from A1; saved with the cells.
    // A workbook that already has a sheet of that name keeps it as it is.
    virtual void aggiungiFoglio(const QString& nome, const QList<QStringList>& righe) = 0;

    // Writes the cells into the file. False with the reason; the file is then as it was.
    virtual bool salva(QString* errore = nullptr) = 0;
    // True when the last salva was stopped on request.
    virtual bool annullato() const { return false; }

    // "H21" → (7, 20); false for anything else.
    static bool CellaInIndici(const QString& cella, int& colonna, int& riga);
    static bool CellaInIndici(const QByteArray& cella, int& colonna, int& riga);
};

// The writer the settings choose: the spreadsheet application (LibreOffice, stopped when annullamento is requested)
// or the direct one.
std::unique_ptr<TScrittoreFoglio> CreaScrittoreFoglio(bool utilizzaApplicazione,
                                                      const TAnnullamento* annullamento = nullptr);
