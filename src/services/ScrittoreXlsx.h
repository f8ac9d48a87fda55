#pragma once

#include "services/ScrittoreFoglio.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <map>
#include <vector>

// Fills the first worksheet of an existing .xlsx workbook in place: only the cells it is told to write change.
// Everything else in the package (styles, formulas, merged cells, images, print settings, other sheets) is kept
// byte for byte; a written cell keeps the template's style. Texts go in as inline strings, numbers as numbers.
// Formulas stay, their cached results are dropped and the workbook is marked to recalculate when opened.
//
// Our own because no Debian library fills a template: libxlsxwriter writes new workbooks only, and the readers
// (libxlsxio, freexl) cannot write.
class TScrittoreXlsx : public TScrittoreFoglio
{
public:
    using TScrittoreFoglio::scriviNumero;
    using TScrittoreFoglio::scriviTesto;

    // Reads where the first worksheet lies. False with the reason when the file is not a readable workbook.
    bool apri(const QString& percorso, QString* errore = nullptr) override;

    void scriviTesto(int colonna, int riga, QStringView testo) override;
    void scriviNumero(int colonna, int riga, double numero) override;
    void aggiungiFoglio(const QString& nome, const QList<QStringList>& righe) override;

    // Writes the cells into the file (the package is rewritten whole or not at all). False with the reason.
    bool salva(QString* errore = nullptr) override;

    // The worksheet and workbook parts as they would be written (tests and the writer itself).
    // A cell's content is its kind's letter ('s' text, 'n' number) followed by its XML text.
    static QByteArray CompilaFoglio(const QByteArray& foglio, const std::map<int, std::map<int, QByteArray>>& celle);
    static QByteArray RicalcoloAllApertura(const QByteArray& cartella);

    // A written cell: its content lies in the writer's one buffer, from inizio for lunghezza bytes.
    struct Cella
    {
        int riga;
        int colonna;
        qsizetype inizio;
        qsizetype lunghezza;
    };

private:
    // Opens a cell whose content the caller then appends to m_contenuti.
    void nuovaCella(int colonna, int riga);
    void chiudiCella();

    QString m_percorso;
    QString m_foglio; // the worksheet part's name in the package
    // The cells in the order written and their contents one after the other: a list of a year is about 90,000
    // cells, which a node and an allocation each made slower to gather than to read from the archive.
    std::vector<Cella> m_celle;
    QByteArray m_contenuti;
    bool m_inOrdine = true;    // each cell after the one before, by row then column (as a list is written)
    QString m_nomeNuovoFoglio; // a further sheet to add (empty: none)
    QList<QStringList> m_righeNuovoFoglio;
};

// Reads one part of a zip package; false with the reason when it is missing or unreadable.
bool LeggiParteZip(const QString& pacchetto, const QString& parte, QByteArray& contenuto, QString* errore = nullptr);
