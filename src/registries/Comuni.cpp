/*
 * Reads the COMUNI and COMUNISTORICI tables into one in-memory index and answers name lookups and
 * typing completions from it. IndiceComuni fills the index through Leggi, and each row passes
 * through Indice::aggiungi. That step works out the row's spelling key, compact key and word list,
 * and files the row's position into three multi-hashes and two vectors. ordina then sorts the
 * vectors for prefix search. TrovaComuni tries the hashes in turn through Scegli, TrovaComune and
 * CercaComune narrow the result to a single town, and ComuniSuggeriti ranks prefix matches found
 * in the sorted vectors.
 */
#include "registries/Comuni.h"

#include "data/Notifica.h"
#include "data/Query.h"
#include "data/dmErgalon.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

QString Comune::descrizione() const
{
    // A row with an empty SIGLAPROVINCIA shows as the bare name, with no empty brackets.
    return provincia.isEmpty() ? nome : nome + QStringLiteral(" (") + provincia + u')';
}

namespace {

// The base letter of an accented one (À → A), with whether an accent was dropped.
QChar LetteraBase(QChar c, bool* accentata)
{
    *accentata = false;
    // An ASCII character has no accent to drop, so it skips the normalisation.
    if (c.unicode() < 0x80)
        return c;
    // Canonical decomposition splits È into E followed by a combining grave accent. Only an ASCII
    // letter in first place counts as the base, so any other character comes back unchanged with
    // accentata false.
    const QString scomposta = QString(c).normalized(QString::NormalizationForm_D);
    if (scomposta.size() > 1 && scomposta.at(0).unicode() < 0x80 && scomposta.at(0).isLetter()) {
        *accentata = true;
        return scomposta.at(0);
    }
    return c;
}

bool Apostrofo(QChar c)
{
    // Straight apostrophe, right single quotation mark, backtick and acute accent all count as the
    // same apostrophe.
    return c == u'\'' || c == u'\u2019' || c == u'`' || c == u'\u00B4';
}

// Letters and digits of the name, upper case and without accents; anything else separates words.
QStringList Parole(const QString& nome)
{
    QStringList parole;
    QString corrente;
    // The name is upper-cased first, so the words never depend on case: "Sant'Angelo" gives SANT
    // and ANGELO.
    for (const QChar c : nome.toUpper()) {
        bool accentata;
        const QChar b = LetteraBase(c, &accentata);
        if (b.isLetterOrNumber()) {
            corrente += b;
        } else if (!corrente.isEmpty()) {
            parole << corrente;
            corrente.clear();
        }
    }
    // The loop only ends a word at a separator, so the last word is added here.
    if (!corrente.isEmpty())
        parole << corrente;
    return parole;
}

// One table row together with its keys, worked out once when the index is built so that matching
// never recomputes them.
struct Voce
{
    Comune comune;
    QString grafia;
    QString compatta;
    QStringList parole;
};

// Both tables in memory, with the maps of the three ways a name is matched and the sorted keys of the completion.
struct Indice
{
    // The int stored in every map and vector is a position in voci. COMUNI is read before
    // COMUNISTORICI, so a lower position always means a current town, or the same kind of town
    // earlier in the SELECT order.
    std::vector<Voce> voci; // current towns first
    QMultiHash<QString, int> perNome, perGrafia, perCompatta;
    std::vector<std::pair<QString, int>> compatte; // sorted, for the prefixes
    std::vector<std::pair<QString, int>> parole;   // every word of every name, sorted

    void aggiungi(Comune c)
    {
        // The size before push_back is the position the new row will take.
        const int i = static_cast<int>(voci.size());
        Voce v{std::move(c), {}, {}, {}};
        v.grafia = ChiaveGrafia(v.comune.nome);
        v.compatta = ChiaveCompatta(v.comune.nome);
        v.parole = Parole(v.comune.nome);
        perNome.insert(v.comune.nome, i);
        perGrafia.insert(v.grafia, i);
        perCompatta.insert(v.compatta, i);
        // The two vectors stay unsorted until ordina runs, which must happen after the last
        // aggiungi and before any prefix search.
        compatte.emplace_back(v.compatta, i);
        for (const QString& p : std::as_const(v.parole))
            parole.emplace_back(p, i);
        voci.push_back(std::move(v));
    }

    void ordina()
    {
        std::sort(compatte.begin(), compatte.end());
        std::sort(parole.begin(), parole.end());
    }
};

bool Leggi(Indice& indice, const QString& sql, bool storici, QString* errore)
{
    SqlQuery q;
    if (!q.apriSequenziale(sql)) {
        *errore = q.errore();
        return false;
    }
    // Column positions are looked up once by name rather than per row.
    const int nome = q.indice(QStringLiteral("NOME"));
    const int provincia = q.indice(QStringLiteral("SIGLAPROVINCIA"));
    const int cap = q.indice(QStringLiteral("CAP"));
    const int codice = q.indice(QStringLiteral("CODICEBELFIORE"));
    while (q.next())
        indice.aggiungi(
            {q.testo(nome), q.testo(provincia), storici ? QString() : q.testo(cap), q.testo(codice), storici});
    // A read that fails partway counts as a failure, even though some rows were already added to
    // this index.
    if (q.fallita()) {
        *errore = q.errore();
        return false;
    }
    return true;
}

// The index of the open archive, read on first use after each opening of the connection (the reference tables
// never change while the program runs). A failed read is not kept: the next lookup tries again.
const Indice* IndiceComuni(QString* errore)
{
    // Cache state shared by every lookup: the index, plus the connection generation and database
    // name it was read under.
    static std::unique_ptr<Indice> indice;
    static int generazione = -1;
    static QString database;
    TDataModuleErgalon& modulo = DataModule();
    // The cached index is reused only while the connection is open and both its generation and its
    // database name still match.
    if (indice && modulo.aperta() && generazione == modulo.generazione() && database == modulo.parametri().database)
        return indice.get();
    // A fresh index is filled so that a failed read never publishes a half-filled one. On failure
    // the old cache is dropped too, and the next call reads again.
    auto nuovo = std::make_unique<Indice>();
    QString e;
    if (!Leggi(*nuovo, QStringLiteral("SELECT NOME, SIGLAPROVINCIA, CAP, CODICEBELFIORE FROM COMUNI ORDER BY NOME"),
               false, &e) ||
        !Leggi(*nuovo,
               QStringLiteral(
                   "SELECT NOME, SIGLAPROVINCIA, CODICEBELFIORE FROM COMUNISTORICI ORDER BY NOME, SIGLAPROVINCIA"),
               true, &e)) {
        indice.reset();
        if (errore)
            *errore = e;
        else
            MostraErroreDatabase(e);
        return nullptr;
    }
    // Sorted before it is published, since ComuniSuggeriti searches the vectors with lower_bound.
    nuovo->ordina();
    indice = std::move(nuovo);
    generazione = modulo.generazione();
    database = modulo.parametri().database;
    return indice.get();
}

// The towns of one kind (current or former) that a map gives for the key, of the province when one is given.
QList<Comune> Scegli(const Indice& indice, const QMultiHash<QString, int>& mappa, const QString& chiave,
                     const QString& provincia, bool storici)
{
    // QMultiHash gives values in no set order. Sorting positions restores the table order: current
    // towns first, then by NOME as the SELECT ordered them.
    QList<int> posizioni = mappa.values(chiave);
    std::sort(posizioni.begin(), posizioni.end());
    QList<Comune> trovati;
    QSet<QString> visti;
    for (const int i : std::as_const(posizioni)) {
        const Comune& c = indice.voci[i].comune;
        if (c.storico != storici || (!provincia.isEmpty() && c.provincia != provincia))
            continue;
        // The former-town list repeats some rows: one town per name, province and code.
        const QString chiaveRiga = c.nome + u';' + c.provincia + u';' + c.codiceBelfiore;
        if (visti.contains(chiaveRiga))
            continue;
        visti.insert(chiaveRiga);
        trovati << c;
    }
    return trovati;
}

} // namespace

// "Paternò" becomes PATERNO', and "Reggio nell' Emilia" ends as REGGIO NELL'EMILIA once blanks are
// collapsed and the ones touching an apostrophe are removed.
QString ChiaveGrafia(const QString& nome)
{
    QString grafia;
    for (const QChar c : nome.toUpper()) {
        bool accentata;
        const QChar b = LetteraBase(c, &accentata);
        // The accent test comes before the apostrophe test, so Ò always gives O'.
        if (accentata)
            grafia += QString(b) + u'\'';
        else if (Apostrofo(c))
            grafia += u'\'';
        else if (c == u'-' || c == u'\u2013' || c.isSpace())
            grafia += u' ';
        else
            grafia += c;
    }
    // simplified trims the ends and collapses runs of blanks before the blanks beside an
    // apostrophe are removed.
    grafia = grafia.simplified();
    grafia.replace(QStringLiteral(" '"), QStringLiteral("'"));
    grafia.replace(QStringLiteral("' "), QStringLiteral("'"));
    return grafia;
}

QString ChiaveCompatta(const QString& nome)
{
    return Parole(nome).join(QString());
}

QList<Comune> TrovaComuni(const QString& nome, const QString& provincia, bool storici, QString* errore)
{
    if (errore)
        errore->clear();
    // Only trimmed: the perNome match stays exact, including case.
    const QString esatto = nome.trimmed();
    if (esatto.isEmpty())
        return {};
    const Indice* indice = IndiceComuni(errore);
    if (!indice)
        return {};
    const QString grafia = ChiaveGrafia(esatto);
    const QString compatta = ChiaveCompatta(esatto);
    // Current towns are tried first, and former towns only when storici is set and no current town
    // matched.
    for (const bool tipo : {false, true}) {
        if (tipo && !storici)
            break;
        // Exact, then spelling, then compact. The first key that matches returns at once, so a
        // looser key never adds towns to a stricter match.
        for (const auto& [mappa, chiave] : {std::pair{&indice->perNome, esatto}, std::pair{&indice->perGrafia, grafia},
                                            std::pair{&indice->perCompatta, compatta}}) {
            const QList<Comune> trovati = Scegli(*indice, *mappa, chiave, provincia, tipo);
            if (!trovati.isEmpty())
                return trovati;
        }
    }
    return {};
}

std::optional<Comune> TrovaComune(const QString& nome, const QString& provinciaPreferita, bool storici, QString* errore)
{
    QString e;
    // The preferred province decides only when it holds exactly one town of that name. Otherwise
    // the search runs over the whole country.
    if (!provinciaPreferita.trimmed().isEmpty()) {
        const QList<Comune> nellaProvincia = TrovaComuni(nome, provinciaPreferita.trimmed(), storici, &e);
        if (nellaProvincia.size() == 1)
            return nellaProvincia.constFirst();
    }
    // If the search within the province already failed on a read, the second search is skipped and
    // the error is reported.
    const QList<Comune> trovati = e.isEmpty() ? TrovaComuni(nome, QString(), storici, &e) : QList<Comune>();
    if (!e.isEmpty()) {
        if (errore)
            *errore = e;
        else
            MostraErroreDatabase(e);
        return std::nullopt;
    }
    if (errore)
        errore->clear();
    // Two or more towns with the name make it ambiguous, and nothing is returned.
    if (trovati.size() == 1)
        return trovati.constFirst();
    return std::nullopt;
}

bool CercaComune(const QString& nome, QString& provincia, QString& cap, QString* errore)
{
    // Only current towns are searched. On no match, provincia and cap keep the caller's values.
    const std::optional<Comune> c = TrovaComune(nome, provincia, false, errore);
    if (!c)
        return false;
    provincia = c->provincia;
    cap = c->cap;
    return true;
}

bool CapMultipli(const QString& capComune)
{
    // 00118 and 20121 both have 1 as the third digit and end in 18 or 21, so both return true.
    // 27100 ends in 00 and returns false.
    return capComune.size() == 5 && capComune.at(2) == u'1' &&
           (capComune.endsWith(QLatin1String("18")) || capComune.endsWith(QLatin1String("21")));
}

QString CapDaMostrare(const QString& capComune, const QString& capAttuale)
{
    if (!CapMultipli(capComune))
        return capComune;
    // For capComune 00118, a shown 00153 shares 001 and is kept. For capComune 20121 the same
    // 00153 does not match, and the empty string comes back.
    return capAttuale.size() == 5 && capAttuale.left(3) == capComune.left(3) ? capAttuale : QString();
}

QList<Comune> ComuniSuggeriti(const QString& testo, bool storici, int massimo, QString* errore)
{
    if (errore)
        errore->clear();
    // Typed text is split into words exactly as names are, so "reggio emilia" gives REGGIO and
    // EMILIA.
    const QStringList parole = Parole(testo);
    if (parole.isEmpty())
        return {};
    const Indice* indice = IndiceComuni(errore);
    if (!indice)
        return {};
    const QString compatta = parole.join(QString());

    // Rank of each town found: 0 same letters, 1 beginning with the letters, 2 words beginning with the words.
    QHash<int, int> rango;
    auto inizio = [](const auto& chiavi, const QString& prefisso) {
        // Positions are never negative, so -1 places the search before the first pair that has the
        // prefix as its key.
        return std::lower_bound(chiavi.begin(), chiavi.end(), std::pair<QString, int>{prefisso, -1});
    };
    for (auto it = inizio(indice->compatte, compatta); it != indice->compatte.end() && it->first.startsWith(compatta);
         ++it)
        rango.insert(it->second, it->first.size() == compatta.size() ? 0 : 1);
    // Candidates are the towns with any word beginning with the first typed word. A town already
    // ranked 0 or 1 keeps that rank.
    for (auto it = inizio(indice->parole, parole.constFirst());
         it != indice->parole.end() && it->first.startsWith(parole.constFirst()); ++it) {
        if (rango.contains(it->second))
            continue;
        // The words typed must begin words of the name in the same order.
        const QStringList& nomi = indice->voci[it->second].parole;
        qsizetype j = 0;
        bool tutte = true;
        for (const QString& p : parole) {
            // Each typed word must start a later word of the name. For REGGIO NELL'EMILIA the
            // words are REGGIO, NELL and EMILIA: REGGIO matches the first, then NELL is skipped
            // and EMILIA matches.
            while (j < nomi.size() && !nomi.at(j).startsWith(p))
                ++j;
            if (j == nomi.size()) {
                tutte = false;
                break;
            }
            ++j;
        }
        if (tutte)
            rango.insert(it->second, 2);
    }

    std::vector<int> scelti;
    scelti.reserve(rango.size());
    for (auto it = rango.cbegin(); it != rango.cend(); ++it)
        if (storici || !indice->voci[it.key()].comune.storico)
            scelti.push_back(it.key());
    auto ordine = [&](int a, int b) {
        const Comune& ca = indice->voci[a].comune;
        const Comune& cb = indice->voci[b].comune;
        // Ordered by rank, then current before former (false sorts first), name, province, and
        // finally position so that the order is total.
        return std::tuple(rango.value(a), ca.storico, ca.nome, ca.provincia, a) <
               std::tuple(rango.value(b), cb.storico, cb.nome, cb.provincia, b);
    };
    const auto fine = scelti.begin() + std::min<qsizetype>(massimo, static_cast<qsizetype>(scelti.size()));
    // Only the first massimo entries are sorted; the rest stay unordered.
    std::partial_sort(scelti.begin(), fine, scelti.end(), ordine);
    QList<Comune> risultato;
    QSet<QString> visti;
    // Duplicate rows are dropped after the cut, so fewer than massimo towns can come back.
    for (auto it = scelti.begin(); it != fine; ++it) {
        const Comune& c = indice->voci[*it].comune;
        const QString chiaveRiga = c.nome + u';' + c.provincia + u';' + c.codiceBelfiore;
        if (!visti.contains(chiaveRiga)) {
            visti.insert(chiaveRiga);
            risultato << c;
        }
    }
    return risultato;
}
