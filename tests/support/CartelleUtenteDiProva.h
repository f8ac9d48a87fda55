#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Points the user's configuration and data folders (XDG_CONFIG_HOME, XDG_DATA_HOME) at base/config and
// base/dati while it lives, so that the program's ~/.config/Ergalon and ~/.local/share/Ergalon lie there; the
// folders are not created. The previous values come back at the end.
class CartelleUtenteDiProva
{
public:
    explicit CartelleUtenteDiProva(const QString& base)
        : m_config(Leggi("XDG_CONFIG_HOME")), m_dati(Leggi("XDG_DATA_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (base + QStringLiteral("/dati")).toLocal8Bit());
    }
    ~CartelleUtenteDiProva()
    {
        Ripristina("XDG_CONFIG_HOME", m_config);
        Ripristina("XDG_DATA_HOME", m_dati);
    }
    CartelleUtenteDiProva(const CartelleUtenteDiProva&) = delete;
    CartelleUtenteDiProva& operator=(const CartelleUtenteDiProva&) = delete;

private:
    // Null when the variable is not set.
    static QByteArray Leggi(const char* nome) { return qEnvironmentVariableIsSet(nome) ? qgetenv(nome) : QByteArray(); }
    static void Ripristina(const char* nome, const QByteArray& valore)
    {
        if (valore.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valore);
    }

    QByteArray m_config;
    QByteArray m_dati;
};
