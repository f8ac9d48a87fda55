#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

// A fresh database for one test: a copy of a model database made once (by the program's own creation routine)
// and kept in the build tree, keyed by the content of the schema and the reference data.
// The program's connection points at the copy while the object lives.
class DatabaseDiProva
{
public:
    DatabaseDiProva();
    ~DatabaseDiProva();
    DatabaseDiProva(const DatabaseDiProva&) = delete;
    DatabaseDiProva& operator=(const DatabaseDiProva&) = delete;

    bool valido() const { return m_valido; }
    QString percorso() const { return m_percorso; }
    QString cartella() const { return m_dir.path(); }

    // Runs a statement; false with the database's message in errore().
    bool esegui(const QString& sql);
    // The first column of the first row; invalid when there is no row.
    QVariant valore(const QString& sql);
    // Every row, each as its columns' values (text blobs decoded).
    QList<QVariantList> righe(const QString& sql);
    int conta(const QString& sql) { return valore(sql).toInt(); }
    QString errore() const { return m_errore; }

    // The model file (made on first use).
    static QString Modello(QString* errore = nullptr);

private:
    QTemporaryDir m_dir;
    QString m_percorso;
    QString m_errore;
    bool m_valido = false;
};

// Like QVERIFY, printing the database's message when a statement fails.
#define QVERIFY_SQL(db, sql)                                                                                           \
    do {                                                                                                               \
        if (!(db).esegui(sql))                                                                                         \
            QFAIL(qPrintable(QStringLiteral("%1\n%2").arg(QString(sql), (db).errore())));                              \
    } while (false)

// Every test program calls this first (resources, Italian conventions, message seam on).
void PreparaAmbienteDiProva();
