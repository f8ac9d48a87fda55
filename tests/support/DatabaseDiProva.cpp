/*
 * Builds the database each test works on. PreparaAmbienteDiProva prepares the application and the
 * message seam, and registers the engine shutdown for when the program ends. Modello finds or
 * creates the model file, named after the content of the embedded resources. Each DatabaseDiProva
 * copies that file into its own temporary folder, points the program's connection at the copy and
 * opens it, then closes it when destroyed. esegui, valore and righe run through the program's
 * default query and keep its last error.
 */
#include "support/DatabaseDiProva.h"

#include "data/CreazioneDatabase.h"
#include "data/Query.h"
#include "data/dmErgalon.h"
#include "shell/Applicazione.h"
#include "shell/Impostazioni.h"
#include "shell/MLMessage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>
#include <ibase.h>

namespace {
// The name key is the first 12 hex digits of a SHA-1 over the five resources, read in this fixed
// order, so any change to their content gives a new model file.
QString ImprontaRisorse()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const char* r : {":/ergalon/schema.sql", ":/ergalon/comuni.csv", ":/ergalon/comuni-storici.csv",
                          ":/ergalon/nazioni.csv", ":/ergalon/tabellabase.csv"}) {
        QFile f(QString::fromLatin1(r));
        f.open(QIODevice::ReadOnly);
        h.addData(f.readAll());
    }
    return QString::fromLatin1(h.result().toHex().left(12));
}
} // namespace

namespace {
// The embedded engine stops its threads when the test program ends, and then waits for them: the leak check of
// the sanitizer build, which runs last, must not find them half-stopped.
void ArrestaMotore()
{
    fb_shutdown(0, fb_shutrsn_app_stopped);
}
} // namespace

void PreparaAmbienteDiProva()
{
    InizializzaApplicazione();
    TestMessaggi::attiva();
    // Post routines run when the application object is destroyed, after the tests.
    qAddPostRoutine(ArrestaMotore);
}

QString DatabaseDiProva::Modello(QString* errore)
{
    // For example, a build folder of models plus "/modello-" plus the 12-digit key plus ".fdb".
    const QString modello = QStringLiteral(ERGALON_CARTELLA_MODELLI) + QStringLiteral("/modello-") + ImprontaRisorse() +
                            QStringLiteral(".fdb");
    if (QFile::exists(modello))
        return modello;
    // Made under a private name and renamed, so that test programs running side by side never see half a file.
    const QString temporaneo = modello + u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString e;
    if (!CreaDatabase(temporaneo, QString::fromLatin1(TXMLImpostazioni::UtenteDefault),
                      QString::fromLatin1(TXMLImpostazioni::PasswordDefault), &e)) {
        if (errore)
            *errore = e;
        return QString();
    }
    if (!QFile::rename(temporaneo, modello))
        QFile::remove(temporaneo); // another test program made it first
    return modello;
}

DatabaseDiProva::DatabaseDiProva()
{
    const QString modello = Modello(&m_errore);
    if (modello.isEmpty()) {
        qWarning("Database modello non creato: %s", qPrintable(m_errore));
        return;
    }
    m_percorso = m_dir.filePath(QStringLiteral("Ergalon.fdb"));
    if (!QFile::copy(modello, m_percorso)) {
        m_errore = QStringLiteral("copia del modello non riuscita");
        return;
    }
    // The copy is made readable and writable by the owner, whatever permissions it took from the
    // model file.
    QFile::setPermissions(m_percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    DataModule().preparaConnessione({m_percorso, QString::fromLatin1(TXMLImpostazioni::UtenteDefault),
                                     QString::fromLatin1(TXMLImpostazioni::PasswordDefault)});
    // Only this step sets m_valido, so any earlier return leaves it false with the reason in
    // m_errore.
    m_valido = DataModule().apri(&m_errore);
}

DatabaseDiProva::~DatabaseDiProva()
{
    // Runs whether or not the open succeeded.
    DataModule().chiudi();
}

bool DatabaseDiProva::esegui(const QString& sql)
{
    SqlQuery q;
    const bool ok = q.esegui(sql);
    m_errore = q.errore();
    return ok;
}

QVariant DatabaseDiProva::valore(const QString& sql)
{
    SqlQuery q;
    if (!q.apri(sql)) {
        m_errore = q.errore();
        qWarning("%s: %s", qPrintable(sql), qPrintable(m_errore));
        return QVariant();
    }
    // With no row the result is an invalid QVariant, and m_errore keeps its previous value.
    return q.next() ? q.variante(0) : QVariant();
}

QList<QVariantList> DatabaseDiProva::righe(const QString& sql)
{
    QList<QVariantList> risultato;
    SqlQuery q;
    if (!q.apri(sql)) {
        m_errore = q.errore();
        qWarning("%s: %s", qPrintable(sql), qPrintable(m_errore));
        return risultato;
    }
    // The column count is read once from the result's record, so every row holds exactly that many
    // values.
    const int colonne = q.query().record().count();
    while (q.next()) {
        QVariantList riga;
        for (int i = 0; i < colonne; ++i)
            riga << q.variante(i);
        risultato << riga;
    }
    return risultato;
}
