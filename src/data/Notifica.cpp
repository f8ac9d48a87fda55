/*
 * Routes database error texts to one installable display function, or to the Qt warning log while
 * none is set. A flag lets an unreachable-archive message, or a message equal to the data module's
 * opening error, through only once until ArchivioDiNuovoRaggiungibile clears it. Both the display
 * and the flag are function-local statics shared by every caller.
 */
#include "data/Notifica.h"

#include "data/dmErgalon.h"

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
    // A lost connection, or one that cannot be opened again: every statement of the moment fails the same way.
    const QString apertura = DataModule().erroreApertura();
    if (testo.startsWith(QStringLiteral("L'archivio non è raggiungibile.")) ||
        (!apertura.isEmpty() && testo == apertura)) {
        // Repeats are dropped, not logged. Any other error passes through whatever the flag says.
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
