/*
 * Names the statistics' and records list's template workbooks and installs any missing ones into
 * the templates folder. It also resolves the work folder and prepares a work copy from a template,
 * all inside the user's data folder. Preparing a copy always installs all three templates first.
 */
#include "statistics/FileStatistiche.h"

#include "services/FileLavoro.h"
#include "services/FileRiservati.h"
#include "shell/Impostazioni.h"

QString NomeModelloStatistica(const QString& lettera)
{
    // For example, "B" gives "StatisticaTrimestraleTabellaB.xlsx".
    return QStringLiteral("StatisticaTrimestraleTabella") + lettera + QStringLiteral(".xlsx");
}

QString NomeModelloElenco()
{
    return QStringLiteral("ElencoCartelle.xlsx");
}

bool InstallaModelliStatistiche(const QString& cartellaModelli, QString* errore)
{
    return InstallaModelliFoglio(
        cartellaModelli,
        {NomeModelloStatistica(QStringLiteral("A")), NomeModelloStatistica(QStringLiteral("B")), NomeModelloElenco()},
        errore);
}

QString CartellaLavoro(QString* errore)
{
    return CartellaLavoroIn(CartellaDati(), errore);
}

QString PreparaLavoroDaModello(const QString& cartellaModelli, const QString& nomeModello, QString* errore,
                               bool altriFormati)
{
    // All the statistics' templates at once, so that the practice finds them to edit after its first export.
    if (!InstallaModelliStatistiche(IncludiBarraFinale(cartellaModelli), errore))
        return QString();
    // An install failure has already returned an empty QString. Otherwise the general overload
    // does the copy in CartellaDati(), given the templates folder as received.
    return PreparaLavoroDaModello(cartellaModelli, nomeModello, CartellaDati(), errore, altriFormati);
}
