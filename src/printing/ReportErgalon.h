#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QPrinter;
class QWidget;

// The program's own report engine. A template (docs/modelli-di-stampa.md) is an XML file of pages holding named
// text and picture objects, lines and frames, placed in millimetres. Filling sets the text (or, for a picture, the
// image file) of the object of the same name; laying out lets text objects grow with their content, pushes what
// lies below them down and carries it onto further pages; the result is drawn with QPainter on a PDF (PDF/A-1b),
// on the preview or on a printer.

enum class TTipoOggettoModello
{
    Testo,
    Immagine,
    Linea,
    Riquadro
};

struct TOggettoModello
{
    TTipoOggettoModello tipo = TTipoOggettoModello::Testo;
    QString nome;
    QRectF rettangolo; // mm from the page's top left corner; for a line, its two ends
    QString testo;     // text objects: the text; pictures: the image file
    QFont carattere;
    Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignTop;
    bool cornice = false;
    double spessore = 0.25; // frame and line width, mm
    double rientro = 0.0;   // space between a frame and its text, mm
    bool cresce = false;    // a text object taller than its box grows and pushes the objects below
    QImage immagine;        // pictures: the image as loaded
    bool riempito = false;  // the text came from a bookmark (its braces are the user's, not places)
};

struct TPaginaModello
{
    QSizeF formato{210.0, 297.0};
    double margineAlto = 10.0; // where the objects carried onto a further page begin
    double margineBasso = 10.0;
    QList<TOggettoModello> oggetti;
};

class TModelloStampa
{
public:
    // Reads a template; false with the reason (file, line and column for a fault in the XML).
    bool Carica(const QString& percorso, QString* errore);
    bool CaricaDaTesto(const QByteArray& xml, const QString& cartella, QString* errore);

    QString titolo() const { return m_titolo; }
    const QList<TPaginaModello>& pagine() const { return m_pagine; }
    // The objects of a name (a name may stand on several pages, as the two copies of a receipt do not).
    QList<TOggettoModello*> oggetti(const QString& nome);

private:
    QString m_titolo;
    QString m_cartella;
    QList<TPaginaModello> m_pagine;
};

// One object as laid out on an output page: where it stands and, for a text split over pages, which lines.
struct TOggettoPosato
{
    const TOggettoModello* oggetto = nullptr;
    QRectF rettangolo; // mm
    int primaRiga = 0;
    int righe = -1; // -1: all
};

struct TPaginaPosata
{
    QSizeF formato;
    QList<TOggettoPosato> oggetti;
};

// One print job: a template filled from a bookmark list.
class TReportErgalon
{
public:
    // Loads the template and fills it from the list (name=value lines). ok() is false when the template could not
    // be loaded (GetErrore says why).
    TReportErgalon(const QString& percorsoModello, const QStringList& segnalibri);
    ~TReportErgalon();
    TReportErgalon(const TReportErgalon&) = delete;
    TReportErgalon& operator=(const TReportErgalon&) = delete;

    bool ok() const { return m_ok; }
    QString GetErrore() const { return m_errore; }

    // Each line to the objects of its name: a text object takes the value as its text, the picture "bkLogo" the
    // image of the file the value names; any other name or kind is left as designed. A later line for a name
    // overwrites an earlier one.
    void ApplicaSegnalibri(const QStringList& segnalibri);
    void ApplicaSegnalibro(const QString& valore, const QString& nome);
    // The names of the lines that no object of the template takes (their values are not printed), once each.
    QStringList SegnalibriSenzaPosto(const QStringList& segnalibri) const;
    // Values for the "{Nome}" places of the designed texts (the practice's header), never for filled values.
    void ImpostaSegnaposti(const QHash<QString, QString>& valori);

    // Writes the PDF (PDF/A-1b), replacing a file of the same name. False with the reason.
    bool SaveToPdf(const QString& percorso, QString* errore = nullptr);
    // The preview with its print button.
    void Show(QWidget* parent = nullptr);
    // Prints on the printer as it is set (copies included). False with the reason.
    bool Stampa(QPrinter& stampante, QString* errore = nullptr);

    // The output pages as laid out for a device (its resolution decides the text measures).
    QList<TPaginaPosata> Impagina(QPaintDevice* dispositivo) const;
    // Draws every page on a paged device, starting new pages as needed.
    bool Disegna(QPagedPaintDevice* dispositivo, QString* errore = nullptr) const;

private:
    QString TestoOggetto(const TOggettoModello& o) const;

    TModelloStampa m_modello;
    QHash<QString, QString> m_segnaposti;
    bool m_ok = false;
    QString m_errore;
};
