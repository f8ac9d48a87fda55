#pragma once

#include "services/LibreOffice.h"
#include "services/ScrittoreFoglio.h"

#include <QJsonArray>
#include <QJsonValue>
#include <map>

// The spreadsheet application's writer: LibreOffice, started headless on a profile of its own, runs the program's
// script (resources/libreoffice/ScriviFoglio.py) that opens the workbook in its own format (.xlsx, .xls or .ods),
// writes the cells, sets the number formats, recalculates every formula and saves it in the same format. The cells
// are gathered first and handed over in one go, so LibreOffice starts once per workbook.
class TScrittoreLibreOffice : public TScrittoreFoglio
{
public:
    using TScrittoreFoglio::scriviNumero;
    using TScrittoreFoglio::scriviTesto;

    explicit TScrittoreLibreOffice(const TAnnullamento* annullamento = nullptr,
                                   int limiteSecondi = LimiteLibreOfficeSecondi)
        : m_annullamento(annullamento), m_limiteSecondi(limiteSecondi)
    {
    }

    bool apri(const QString& percorso, QString* errore = nullptr) override;
    void scriviTesto(int colonna, int riga, QStringView testo) override;
    void scriviNumero(int colonna, int riga, double numero) override;
    void impostaFormato(int colonnaDa, int rigaDa, int colonnaA, int rigaA, const QString& formato) override;
    void aggiungiFoglio(const QString& nome, const QList<QStringList>& righe) override;
    // LibreOffice fills a copy of the workbook, which replaces it only when complete: stopped (time limit, request)
    // or failed, the workbook is left as it was.
    bool salva(QString* errore = nullptr) override;
    bool annullato() const override { return m_annullato; }

    // The cells as LibreOffice's script takes them: rectangles of adjacent cells (the first column and row, then
    // the values row by row), so that a list goes over in one piece.
    QJsonArray Blocchi() const;

private:
    const TAnnullamento* m_annullamento;
    int m_limiteSecondi;
    QString m_percorso;
    std::map<int, std::map<int, QJsonValue>> m_celle; // row → column → value
    QJsonArray m_formati;
    QJsonArray m_fogli;
    bool m_annullato = false;
};

// What the statistics say when LibreOffice is not there.
QString MessaggioFoglioSenzaLibreOffice();
