// Each action that writes several statements, ended by a crash before each of its statements in turn (and before
// its commit): the database then holds all of the action or nothing of it.
#include "data/Costanti.h"
#include "data/Query.h"
#include "data/dmErgalon.h"
#include "records/EsamiCartella.h"
#include "shell/Impostazioni.h"
#include "support/DatabaseDiProva.h"

#include <QProcess>
#include <QSqlRecord>
#include <memory>

namespace {
// What the actions can touch, as one text: the records, the exams and every detail table.
QString Contenuto(const QString& percorso)
{
    DataModule().preparaConnessione({percorso, QString::fromLatin1(TXMLImpostazioni::UtenteDefault),
                                     QString::fromLatin1(TXMLImpostazioni::PasswordDefault)});
    QString errore;
    if (!DataModule().apri(&errore))
        return QStringLiteral("non aperto: ") + errore;
    QStringList istruzioni = {
        QStringLiteral("SELECT ANNO, NUMERO FROM CARTELLE ORDER BY ANNO, NUMERO"),
        QStringLiteral("SELECT ID, CARTELLA_ANNO, CARTELLA_NUMERO, DESCRIZIONE FROM ESAMI ORDER BY ID")};
    for (int t = 0; t < NumeroTipiEsame; ++t) {
        const QString tabella = DatiEsame(static_cast<TTipoEsame>(t)).tabella;
        if (!tabella.isEmpty())
            istruzioni << QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(tabella);
    }
    QString contenuto;
    for (const QString& sql : istruzioni) {
        SqlQuery q;
        if (!q.apri(sql)) {
            contenuto += q.errore();
            continue;
        }
        const int colonne = q.query().record().count();
        while (q.next()) {
            for (int c = 0; c < colonne; ++c)
                contenuto += q.testo(c) + u' ';
            contenuto += u';';
        }
        contenuto += u'\n';
    }
    DataModule().chiudi();
    return contenuto;
}
} // namespace

class TestArresti : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tuttoONiente_data();
    void tuttoONiente();

private:
    std::unique_ptr<DatabaseDiProva> m_base;
    QTemporaryDir m_dir;
};

void TestArresti::initTestCase()
{
    PreparaAmbienteDiProva();
    // Record 1 of 2026 with three mandatory exams and one more, record 2 without exams, record 3 of 2025 with an
    // exam that no action may touch.
    m_base = std::make_unique<DatabaseDiProva>();
    DatabaseDiProva& db = *m_base;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, ESAMISTRING) VALUES (1, 'CALCIO', "
                                   "'ECGRiposo;Spirometria;VisitaMedica')"));
    for (const auto& [numero, anno] : {std::pair{1, 2026}, std::pair{2, 2026}, std::pair{3, 2025}})
        QVERIFY_SQL(db, QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, "
                                       "PRIMAVISITA) VALUES (%1, %2, '01/02/%2', 12, 0, 1)")
                            .arg(numero)
                            .arg(anno));
    QString errore;
    QVERIFY2(CreaEsamiObbligatori(1, 2026, 1, errore), qPrintable(errore));
    QVERIFY2(CreaEsameCartella(QStringLiteral("Audiometria"), false, 1, 2026, errore) > 0, qPrintable(errore));
    QVERIFY2(CreaEsameCartella(QStringLiteral("Spirometria"), false, 3, 2025, errore) > 0, qPrintable(errore));
    DataModule().chiudi();
}

void TestArresti::tuttoONiente_data()
{
    QTest::addColumn<QString>("azione");
    for (const char* a : {"nuova cartella", "esami obbligatori", "crea esame", "elimina esame", "elimina cartella",
                          "annulla nuova", "duplica cartella"})
        QTest::newRow(a) << QString::fromLatin1(a);
}

void TestArresti::tuttoONiente()
{
    QFETCH(QString, azione);
    int prova = 0;
    // Runs the child on a fresh copy of the base: its exit code, and the database's content afterwards.
    const auto esegui = [&](int istruzione, QString& contenuto) -> int {
        const QString copia = m_dir.filePath(QStringLiteral("prova%1.fdb").arg(++prova));
        if (!QFile::copy(m_base->percorso(), copia))
            return -1;
        QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QProcess figlio;
        figlio.start(QStringLiteral(FIGLIO_ARRESTI), {copia, azione, QString::number(istruzione)});
        if (!figlio.waitForFinished(120000) || figlio.exitStatus() != QProcess::NormalExit)
            return -1;
        contenuto = figlio.exitCode() == 0 || figlio.exitCode() == 9 ? Contenuto(copia)
                                                                     : QString::fromUtf8(figlio.readAllStandardError());
        QFile::remove(copia);
        return figlio.exitCode();
    };
    QString prima;
    QString dopo;
    QCOMPARE(esegui(-1, prima), 0);
    QVERIFY2(esegui(0, dopo) == 0, qPrintable(dopo));
    QVERIFY2(prima != dopo, "the action changed nothing");
    // Stopped before each statement in turn (the commit counts as one), until the action runs to its end: all
    // or nothing, and not all, since it was never committed.
    int istruzione = 1;
    for (;; ++istruzione) {
        QString contenuto;
        const int uscita = esegui(istruzione, contenuto);
        if (uscita == 0) {
            QCOMPARE(contenuto, dopo);
            break;
        }
        QVERIFY2(uscita == 9, qPrintable(contenuto));
        QVERIFY2(contenuto == prima, qPrintable(QStringLiteral("stopped before statement %1:\n%2\nexpected:\n%3")
                                                    .arg(istruzione)
                                                    .arg(contenuto, prima)));
    }
    QVERIFY(istruzione > 2); // several statements and the commit
}

QTEST_MAIN(TestArresti)
#include "tst_arresti.moc"
