/*
 * Reads back files the program wrote. ParteZip and ValoreCella take parts out of a zip-packaged
 * workbook through LeggiParteZip. ValoreCella scans the first sheet's XML for one cell reference.
 * PdfLeggibili looks for the external pdftotext tool, and TestoDelPdf runs it.
 */
#include "support/LetturaDocumenti.h"

#include "services/ScrittoreXlsx.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

QByteArray ParteZip(const QString& file, const QString& parte)
{
    QByteArray b;
    QString errore;
    if (!LeggiParteZip(file, parte, b, &errore))
        qWarning("%s", qPrintable(errore));
    return b;
}

QString ValoreCella(const QString& file, const QString& cella)
{
    QByteArray foglio;
    if (!LeggiParteZip(file, QStringLiteral("xl/worksheets/sheet1.xml"), foglio))
        return QStringLiteral("<illeggibile>");
    QXmlStreamReader x(foglio);
    bool dentro = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c"))
            dentro = x.attributes().value(QLatin1String("r")) == cella;
        else if (dentro && x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t")))
            return x.readElementText();
    }
    return QString();
}

bool PdfLeggibili()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString TestoDelPdf(const QString& pdf, QString* errore)
{
    QProcess p;
    // With "-" as output, pdftotext writes the text to its standard output, read once it ends
    // within the 60-second wait.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (errore)
            *errore = p.errorString() + u' ' + QString::fromUtf8(p.readAllStandardError());
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}
