#include "data/Utilita.h"

#include "data/Chiavi.h"
#include "data/Query.h"
#include "data/dmErgalon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString QuotaSQL(const QString& testo)
{
    QString t = testo;
    t.remove(QChar(0)); // the client library would end the statement there
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString DataSQL(const QDate& data)
{
    if (!data.isValid())
        return QStringLiteral("NULL");
    return u'\'' + data.toString(QStringLiteral("MM/dd/yyyy")) + u'\'';
}

QString RealeSQL(double valore)
{
    if (valore == 0.0)
        return QStringLiteral("0");
    QString t = QString::number(valore, 'f', QLocale::FloatingPointShortest);
    t.replace(u',', u'.');
    return t;
}

int StrToIntZero(const QString& testo)
{
    bool ok = false;
    const int v = testo.trimmed().toInt(&ok);
    return ok ? v : 0;
}

double StrToFloatZero(const QString& testo)
{
    // The decimal separator is the comma; a point is not a separator here (and no thousands grouping is read),
    // so "12.50" is not a number, as it is not in an Italian field.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)$"));
    const QString t = testo.trimmed();
    if (!numero.match(t).hasMatch())
        return 0.0;
    QString c = t;
    c.replace(u',', u'.');
    bool ok = false;
    const double v = c.toDouble(&ok);
    return ok ? v : 0.0;
}

QString InteroInTesto(int valore)
{
    return valore == 0 ? QString() : QString::number(valore);
}

QString RealeInTesto(double valore)
{
    if (valore == 0.0)
        return QString();
    QString t = QString::number(valore, 'f', QLocale::FloatingPointShortest);
    t.replace(u'.', u',');
    return t;
}

int AnnoDaData(const QDate& data)
{
    return data.year();
}

bool IntToBool(int valore)
{
    return valore == 1;
}

int BoolToInt(bool valore)
{
    return valore ? 1 : 0;
}

QString BoolToSiNo(int valore)
{
    return IntToBool(valore) ? QStringLiteral("Sì") : QStringLiteral("No");
}

QString DataInTesto(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate TestoInData(const QString& testo)
{
    const QStringList parti = testo.trimmed().split(u'/');
    if (parti.size() != 3)
        return QDate();
    bool okG = false, okM = false, okA = false;
    const int g = parti[0].trimmed().toInt(&okG);
    const int m = parti[1].trimmed().toInt(&okM);
    const int a = parti[2].trimmed().toInt(&okA);
    if (!okG || !okM || !okA)
        return QDate();
    return QDate(a, m, g);
}

void AggiungiCondizione(const QString& frammento, QString& condizione)
{
    if (!condizione.isEmpty())
        condizione += QStringLiteral(" AND");
    condizione += u' ' + frammento;
}

QString ClausolaWhere(const QString& condizione)
{
    return condizione.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condizione;
}

int NuovoId(const QString& tabella, QString* errore)
{
    const QString sequenza = SequenzaChiave(tabella);
    if (sequenza.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("La tabella ") + tabella + QStringLiteral(" non ha una sequenza di chiavi.");
        return -1;
    }
    // A row written with a key of its own (imported data, an older version on another workstation) can lie ahead of
    // the sequence: the key is looked up by the primary index and, when taken, the sequence moves past the table
    // once.
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        SqlQuery q;
        if (!q.apri(QStringLiteral("SELECT NEXT VALUE FOR ") + sequenza + QStringLiteral(" FROM RDB$DATABASE")) ||
            !q.next()) {
            if (errore)
                *errore = q.errore();
            return -1;
        }
        const int id = q.intero(0);
        SqlQuery occupato;
        if (!occupato.apri(QStringLiteral("SELECT ID FROM ") + tabella.trimmed().toUpper() +
                           QStringLiteral(" WHERE ID = ") + QString::number(id))) {
            if (errore)
                *errore = occupato.errore();
            return -1;
        }
        if (!occupato.next()) {
            if (occupato.fallita()) {
                if (errore)
                    *errore = occupato.errore();
                return -1;
            }
            return id;
        }
        if (!AllineaSequenza(DataModule().dbErgalon(), tabella, errore))
            return -1;
    }
    if (errore)
        *errore = QStringLiteral("Nessuna chiave libera per la tabella ") + tabella + u'.';
    return -1;
}

QString ComuneConProvincia(const QString& comune, const QString& provincia)
{
    if (comune.isEmpty() || provincia.isEmpty())
        return comune;
    return comune + QStringLiteral(" (") + provincia + u')';
}

QDate DataScadenzaCertificato(const QDate& visita, int mesi)
{
    // QDate::addMonths keeps the day, or takes the target month's last day when it is shorter, as the engine's
    // DATEADD(MONTH ...) does for the list.
    return visita.isValid() ? visita.addMonths(mesi) : QDate();
}
