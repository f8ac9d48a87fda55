#include "data/Notifica.h"

#include <QtGlobal>

namespace {
std::function<void(const QString&)>& Visualizzatore()
{
    static std::function<void(const QString&)> v;
    return v;
}

bool& IrraggiungibileMostrato()
{
    static bool mostrato = false;
    return mostrato;
}
} // namespace

void ArchivioDiNuovoRaggiungibile()
{
    IrraggiungibileMostrato() = false;
}

void MostraErroreDatabase(const QString& testo)
{
    if (testo.startsWith(QStringLiteral("L'archivio non è raggiungibile."))) {
        if (IrraggiungibileMostrato())
            return;
        IrraggiungibileMostrato() = true;
    }
    if (Visualizzatore())
        Visualizzatore()(testo);
    else
        qWarning("%s", qPrintable(testo));
}

void ImpostaVisualizzatoreErrori(std::function<void(const QString&)> visualizzatore)
{
    Visualizzatore() = std::move(visualizzatore);
}

QString ErroriOccorsi(const QString& motivo)
{
    return QStringLiteral("Errori occorsi : ") + motivo;
}
