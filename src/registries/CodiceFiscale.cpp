#include "registries/CodiceFiscale.h"

#include "data/Notifica.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "registries/Comuni.h"

#include <QSet>

namespace {
// January is A ... December is T.
constexpr char16_t LettereMesi[] = u"ABCDEHLMPRST";

// Latin-1 letters from U+00C0 to U+00FF folded to A-Z; '.' marks a character that is dropped (Æ, Ð, ×, Ø, Þ, ß ...).
constexpr char LatinoPiegato[] = "AAAAAA.CEEEEIIII.NOOOOO..UUUUY.."
                                 "AAAAAA.CEEEEIIII.NOOOOO..UUUUY.Y";

bool Vocale(QChar c)
{
    return c == u'A' || c == u'E' || c == u'I' || c == u'O' || c == u'U';
}

QString Consonanti(const QString& lettere)
{
    QString r;
    for (const QChar c : lettere)
        if (!Vocale(c))
            r += c;
    return r;
}

QString Vocali(const QString& lettere)
{
    QString r;
    for (const QChar c : lettere)
        if (Vocale(c))
            r += c;
    return r;
}

// Values of a character at the odd positions (1st, 3rd ... 15th) of the code.
int ValoreDispari(QChar c)
{
    static constexpr int perCifra[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
    static constexpr int perLettera[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                           20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return perLettera[u - u'A'];
    if (u >= u'0' && u <= u'9')
        return perCifra[u - u'0'];
    return u == u' ' ? 2 : 0;
}

// Values of a character at the even positions (2nd, 4th ... 14th).
int ValorePari(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    return u == u' ' ? 10 : 0;
}

// The check character of the first fifteen positions; a missing position counts 0, and so does "*".
QChar CarattereDiControllo(const QString& codice)
{
    int somma = 0;
    for (qsizetype i = 0; i < 15 && i < codice.size(); ++i)
        somma += (i % 2 == 0) ? ValoreDispari(codice.at(i)) : ValorePari(codice.at(i));
    return QChar(u'A' + somma % 26);
}

// Reads the code of the only row the statement returns; leaves codice alone when there are none or several.
bool CodiceDaRigaUnica(const QString& sql, QString& codice, QString* errore)
{
    SqlQuery q;
    if (!q.apri(sql)) {
        if (errore)
            *errore = q.errore();
        else
            MostraErroreDatabase(q.errore());
        return false;
    }
    const int righe = q.numeroRighe();
    if (q.fallita()) {
        if (errore)
            *errore = q.errore();
        else
            MostraErroreDatabase(q.errore());
        return false;
    }
    if (righe == 1 && q.next())
        codice = q.testo(QStringLiteral("CODICEBELFIORE"));
    return true;
}
} // namespace

QString CercaCodiceBelfiore(const QString& comune, const QString& provincia, const QString& nazione, QString* errore)
{
    if (errore)
        errore->clear();
    QString codice;
    if (!comune.isEmpty()) {
        QString e;
        const QList<Comune> trovati = TrovaComuni(comune, provincia.trimmed(), true, &e);
        if (!e.isEmpty()) {
            if (errore)
                *errore = e;
            else
                MostraErroreDatabase(e);
            return QString();
        }
        // Six Italian towns share their name with another one: the name alone cannot tell which, so no code.
        QSet<QString> codici;
        for (const Comune& c : trovati)
            codici.insert(c.codiceBelfiore);
        if (codici.size() == 1)
            codice = *codici.cbegin();
    }
    if (codice.isEmpty() && !nazione.isEmpty() && nazione != QLatin1String("ITALIA") &&
        !CodiceDaRigaUnica(QStringLiteral("SELECT * FROM NAZIONI WHERE NOME = ") + QuotaSQL(nazione), codice, errore))
        return QString();
    return codice;
}

QString NormalizzaLettere(const QString& testo)
{
    QString r;
    r.reserve(testo.size());
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            r += c;
        else if (u >= u'a' && u <= u'z')
            r += QChar(u - u'a' + u'A');
        else if (u >= 0xC0 && u <= 0xFF && LatinoPiegato[u - 0xC0] != '.')
            r += QLatin1Char(LatinoPiegato[u - 0xC0]);
    }
    return r;
}

QString CalcolaCodiceFiscale(const QString& nome, const QString& cognome, const QString& sesso,
                             const QString& codiceAttuale, const QDate& dataNascita, const QString& codiceCatastale)
{
    const QString xxx = QStringLiteral("XXX");

    const QString lettereCognome = NormalizzaLettere(cognome);
    QString codice = (Consonanti(lettereCognome) + Vocali(lettereCognome) + xxx).left(3);

    const QString lettereNome = NormalizzaLettere(nome);
    const QString consonantiNome = Consonanti(lettereNome);
    if (consonantiNome.size() >= 4)
        codice += QString(consonantiNome.at(0)) + consonantiNome.at(2) + consonantiNome.at(3);
    else
        codice += (consonantiNome + Vocali(lettereNome) + xxx).left(3);

    if (dataNascita.isValid()) {
        codice += QStringLiteral("%1").arg(dataNascita.year() % 100, 2, 10, QLatin1Char('0'));
        codice += QChar(LettereMesi[dataNascita.month() - 1]);
        const QChar s = sesso.isEmpty() ? QChar() : sesso.at(0).toUpper();
        if (s == u'M')
            codice += QStringLiteral("%1").arg(dataNascita.day(), 2, 10, QLatin1Char('0'));
        else if (s == u'F')
            codice += QString::number(dataNascita.day() + 40);
        else
            codice += QStringLiteral("**");
    } else {
        codice += QStringLiteral("*****");
    }

    // Without a code from the tables, the town part of a code typed or computed earlier is kept.
    const QString comunePrecedente = codiceAttuale.mid(11, 4);
    if (!codiceCatastale.trimmed().isEmpty())
        codice += codiceCatastale;
    else if (comunePrecedente != QLatin1String("****") && !comunePrecedente.trimmed().isEmpty())
        codice += comunePrecedente;
    else
        codice += QStringLiteral("****");

    codice += CarattereDiControllo(codice);
    return codice;
}

namespace {
// The positions (from 0) where a homocode puts a letter in place of a digit, and the letters for 0 ... 9.
constexpr int PosizioniOmocodia[] = {6, 7, 9, 10, 12, 13, 14};
constexpr char16_t LettereOmocodia[] = u"LMNPQRSTUV";

bool Lettera(QChar c)
{
    return c >= u'A' && c <= u'Z';
}
} // namespace

QString NotaCodiceFiscale(const QString& codice, const QString& calcolato)
{
    const QString cf = codice.trimmed().toUpper();
    if (cf.isEmpty())
        return QString();
    if (cf.size() != 16)
        return QStringLiteral("Il codice fiscale deve avere 16 caratteri.");
    // Letters where the rules put letters; digits, or a homocode's letters, elsewhere. Read back to digits.
    QString cifre = cf;
    for (int i = 0; i < 16; ++i) {
        const QChar c = cf.at(i);
        const bool numerica =
            std::find(std::begin(PosizioniOmocodia), std::end(PosizioniOmocodia), i) != std::end(PosizioniOmocodia);
        if (!numerica) {
            if (!Lettera(c))
                return QStringLiteral("Codice fiscale non valido.");
            continue;
        }
        if (c.isDigit() && c.unicode() < 0x80)
            continue;
        const char16_t* l = std::char_traits<char16_t>::find(LettereOmocodia, 10, c.unicode());
        if (!l)
            return QStringLiteral("Codice fiscale non valido.");
        cifre[i] = QChar(static_cast<char16_t>(u'0' + (l - LettereOmocodia)));
    }
    if (cf.at(15) != CarattereDiControllo(cf))
        return QStringLiteral("Carattere di controllo errato: atteso ") + CarattereDiControllo(cf) + u'.';
    // The check character is that of the code as written; the data are compared on the digits it stands for.
    for (int i = 0; i < 15 && i < calcolato.size(); ++i) {
        if (calcolato.at(i) != u'*' && calcolato.at(i) != cifre.at(i))
            return calcolato.contains(u'*') ? QStringLiteral("Non corrisponde ai dati anagrafici.")
                                            : QStringLiteral("Non corrisponde ai dati anagrafici (calcolato ") +
                                                  calcolato + QStringLiteral(").");
    }
    return QString();
}

QString DifettoCodiceFiscale(const QString& codice)
{
    // Compared with no data, the note says only what is wrong with the code's own form.
    return NotaCodiceFiscale(codice, QString());
}
