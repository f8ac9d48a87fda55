#pragma once

#include "documents/Documenti.h"

#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>

class QTableWidget;

// What the documents tab needs of its record: number, year and athlete as the editor shows them.
struct DatiCartellaDocumenti
{
    int numero = 0;
    int anno = 0;
    int idAtleta = 0;
    QString pathDocumenti; // the documents root of the settings
};

// The record editor's "Documenti" tab: the files of the record's folder, with new (a copy of a chosen file, or of
// files dropped from the desktop onto the grid), delete, open and scan.
class TPaginaDocumenti : public QWidget
{
    Q_OBJECT
public:
    explicit TPaginaDocumenti(std::function<DatiCartellaDocumenti()> dati, QWidget* parent = nullptr);

    // The record's folder, created when missing, with its final "/"; empty when the record has no number, year or
    // athlete yet, or the folder cannot be made (the reason in *errore).
    QString PercorsoDocumentiCartella(QString* errore = nullptr) const;
    // The file of the grid's current row; empty when there is none.
    QString PercorsoDocumentoSelezionato() const;
    // Reloads the grid from the record's folder (none is created: a folder not made yet lists nothing).
    void AggiornaDocumenti();

    void PSB_NuovoDocumentoClick();
    void PSB_EliminaDocumentoClick();
    void PSB_ApriDocumentoClick();
    void PSB_ScansionaClick();
    void ASG_DocumentiDblClick();
    // Copies the files into the record's folder (the files dropped onto the grid).
    void CopiaDocumenti(const QStringList& file);

    QTableWidget* griglia() const { return ASG_Documenti; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    bool DatiCompleti() const;
    // The record's keys and its athlete's surname, name and birth date; false when the record has no number, year or
    // athlete yet, or the athlete cannot be read (the reason in *errore).
    bool LeggiAtletaCartella(DatiCartellaDocumenti& d, AnagraficaAtleta& atleta, QString* errore) const;
    // The record's folder, with its final "/", whether it exists or not (nothing is created); empty when the record
    // has no number, year or athlete yet.
    QString CartellaSenzaCrearla(QString* errore = nullptr) const;
    // Copies one file, asking before it replaces one of the same name; false when not copied.
    bool CopiaConConferma(const QString& file, const QString& cartella);
    void SelezionaFile(const QString& nome);

    std::function<DatiCartellaDocumenti()> m_dati;
    QTableWidget* ASG_Documenti = nullptr;
    QList<QIcon> IL_TipiFile;
};

// The question before a document is replaced by one of the same name (also asked by the scan).
bool ConfermaSostituzione(const QString& percorso);
