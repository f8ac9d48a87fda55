#pragma once

// A stand-in for LibreOffice, set as the program the office routes start (ImpostaProgrammaLibreOffice) for as long
// as the object lives: a shell script that notes each start and its arguments, then either ends at once (with an
// exit code and a text on its error output) or waits for ever with a child process of its own, as LibreOffice's
// launcher waits for the office. With annullaQuandoAvviato() the progress window's "Annulla" is clicked as soon as
// the waiting stand-in has started, so a test stops a run in the middle without depending on timing.

#include "services/LibreOffice.h"
#include "shell/Dialog_CaricamentoInCorso.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class LibreOfficeFinto
{
public:
    enum Comportamento
    {
        Finisce,
        Attende
    };

    explicit LibreOfficeFinto(Comportamento comportamento, int codice = 0, const QString& erroreScritto = QString())
    {
        QString corpo = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1/argomenti'\necho x >> '%1/avvii'\n")
                            .arg(m_dir.path());
        if (comportamento == Finisce)
            corpo += QStringLiteral("echo '%1' >&2\nexit %2\n").arg(erroreScritto).arg(codice);
        else
            corpo += QStringLiteral("sleep 300 &\necho $! > '%1/figlio'\necho $$ > '%1/avviato.parziale'\n"
                                    "mv '%1/avviato.parziale' '%1/avviato'\nwait\n")
                         .arg(m_dir.path());
        QFile script(m_dir.filePath(QStringLiteral("soffice")));
        if (script.open(QIODevice::WriteOnly))
            script.write(corpo.toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString programma = script.fileName();
        ImpostaProgrammaLibreOffice([programma] { return programma; });
    }
    ~LibreOfficeFinto() { ImpostaProgrammaLibreOffice(nullptr); }
    LibreOfficeFinto(const LibreOfficeFinto&) = delete;
    LibreOfficeFinto& operator=(const LibreOfficeFinto&) = delete;

    bool avviato() const { return QFile::exists(m_dir.filePath(QStringLiteral("avviato"))); }
    int avvii() const { return int(Leggi(QStringLiteral("avvii")).count('\n')); }
    // Every argument of every start, one after the other.
    QStringList argomenti() const
    {
        QStringList l = QString::fromUtf8(Leggi(QStringLiteral("argomenti"))).split(u'\n');
        l.removeLast();
        return l;
    }

    // The stand-in and its child are gone (or only wait to be reaped).
    bool fermo() const
    {
        for (const char* nome : {"avviato", "figlio"}) {
            const QByteArray pid = Leggi(QLatin1String(nome)).trimmed();
            if (!pid.isEmpty() && Vivo(pid))
                return false;
        }
        return true;
    }

    void annullaQuandoAvviato()
    {
        m_clic.setInterval(10);
        QObject::connect(&m_clic, &QTimer::timeout, [this] {
            TDialogCaricamentoInCorso* f = FinestraCaricamento();
            if (!avviato() || !f || !f->PSB_Annulla->isVisible() || !f->PSB_Annulla->isEnabled())
                return;
            m_clic.stop();
            QTest::mouseClick(f->PSB_Annulla, Qt::LeftButton);
        });
        m_clic.start();
    }

private:
    QByteArray Leggi(const QString& nome) const
    {
        QFile f(m_dir.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static bool Vivo(const QByteArray& pid)
    {
        QFile stato(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/stat"));
        if (!stato.open(QIODevice::ReadOnly))
            return false;
        // "pid (name) state ...": a zombie has ended.
        const QByteArray riga = stato.readAll();
        const qsizetype fine = riga.lastIndexOf(')');
        return fine < 0 || riga.mid(fine + 2, 1) != "Z";
    }

    QTemporaryDir m_dir;
    QTimer m_clic;
};
