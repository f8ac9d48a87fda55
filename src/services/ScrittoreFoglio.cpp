/*
 * Parses cell names such as "H21" into zero-based indices and chooses the concrete sheet writer.
 * The by-name writes convert the name and forward to the virtual writes by index; a name that does
 * not parse writes nothing.
 */
#include "services/ScrittoreFoglio.h"

#include "services/ScrittoreLibreOffice.h"
#include "services/ScrittoreXlsx.h"

bool TScrittoreFoglio::scriviTesto(const QString& cella, const QString& testo)
{
    int c = 0;
    int r = 0;
    if (!CellaInIndici(cella, c, r))
        return false;
    scriviTesto(c, r, testo);
    return true;
}

bool TScrittoreFoglio::scriviNumero(const QString& cella, double numero)
{
    int c = 0;
    int r = 0;
    if (!CellaInIndici(cella, c, r))
        return false;
    scriviNumero(c, r, numero);
    return true;
}

bool TScrittoreFoglio::CellaInIndici(const QString& cella, int& colonna, int& riga)
{
    // toLatin1 turns characters outside Latin-1 into "?", which is neither a letter nor a digit,
    // so such names fail.
    return CellaInIndici(cella.toLatin1(), colonna, riga);
}

bool TScrittoreFoglio::CellaInIndici(const QByteArray& cella, int& colonna, int& riga)
{
    qsizetype i = 0;
    int c = 0;
    // Only capital letters, at most three (up to column ZZZ), counted in bijective base 26: "H"
    // gives 8, "AA" gives 1·26+1 = 27. "ABCD1" stops after three letters and then fails because
    // "D1" is not a number.
    while (i < cella.size() && cella.at(i) >= 'A' && cella.at(i) <= 'Z' && i < 3) {
        c = c * 26 + (cella.at(i) - 'A' + 1);
        ++i;
    }
    // No letters, or letters with no digits after them ("H"), are not a cell.
    if (i == 0 || i >= cella.size())
        return false;
    bool ok = false;
    const int r = cella.mid(i).toInt(&ok);
    // The sign check rejects "H+5" and "H-5"; row 0 is rejected too. "H21" gives column 8 − 1 = 7
    // and row 20.
    if (!ok || r < 1 || cella.at(i) == '+' || cella.at(i) == '-')
        return false;
    colonna = c - 1;
    riga = r - 1;
    return true;
}

std::unique_ptr<TScrittoreFoglio> CreaScrittoreFoglio(bool utilizzaApplicazione, const TAnnullamento* annullamento)
{
    // Only the application writer can be stopped by a cancel request; the direct writer does not
    // receive it.
    if (utilizzaApplicazione)
        return std::make_unique<TScrittoreLibreOffice>(annullamento);
    return std::make_unique<TScrittoreXlsx>();
}
