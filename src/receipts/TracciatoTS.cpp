/*
 * Checks a file of receipts' data against the layout table in a single streaming pass.
 * ControllaTracciato groups the table's rules by parent name, compiles each text form as a
 * full-match expression, then feeds each start, text and end event of a QXmlStreamReader to
 * Controllo, which keeps a stack of open elements. When an element opens, it is placed in its
 * parent's expected sequence and counted. When it closes, its text or its missing children are
 * checked, documentoSpesa and voceSpesa run their cross-field rules, and a leaf's text is handed
 * to the nearest enclosing documentoSpesa or voceSpesa. Every fault goes into one list, prefixed
 * with the element's path.
 */
#include "receipts/TracciatoTS.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {
// Only the shape of a date is checked here; whether dataEmissione and dataPagamento are real
// dates, and their lower bounds, is checked when documentoSpesa closes.
const char* const Data = "\\d{4}-\\d{2}-\\d{2}";
// RSA output in Base64: whole groups of four (172 characters for a 1024-bit key).
const char* const Cifrato = "(?:[A-Za-z0-9+/]{4})+(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?";

// One open element while the file is read (the file is read once, as a stream: a year's file is megabytes).
struct Aperto
{
    QString nome;
    // Path that prefixes this element's faults. It is empty for the root, so top-level children
    // start with their own name, and a repeatable element gets its ordinal, e.g. the third
    // documentoSpesa is "documentoSpesa 3".
    QString dove; // "documentoSpesa 3, idSpesa"
    // The rule that placed it among its parent's children; null for the root and for an element
    // not found there.
    const TRegolaTracciato* regola = nullptr;
    // Looked up by this element's name, so the same child list applies wherever a name appears
    // (numDocumentoFiscale under idSpesa or idRimborso). It stays empty for an element without a
    // rule, so each child of an unexpected element is reported as well.
    QList<const TRegolaTracciato*> previste; // its children's rules, in order
    qsizetype i = 0;                         // the rule its last child matched
    int volte = 0;                           // how many children matched it in a row
    // Per child name, how many children of that name have opened so far; gives the ordinal in the
    // children's paths.
    QHash<QString, int> numerati;
    // Accumulated over all character events, including the whitespace between children.
    QString testo;
    // Set when any child opens: a value element must have none, and only childless elements pass
    // their text upward.
    bool figli = false;
    QHash<QString, QString> valori; // documentoSpesa and voceSpesa: the values the rules between elements read
};

// State of one check: errori refers to the caller's list, regole maps a parent name to its rules
// in table order, forme holds each rule's anchored expression, and pila holds the open elements
// from the root down.
struct Controllo
{
    QStringList& errori;
    QHash<QString, QList<const TRegolaTracciato*>> regole;
    QHash<const TRegolaTracciato*, QRegularExpression> forme;
    QList<Aperto> pila;

    // Faults of the root's own children (a missing proprietario, say) have an empty path and are
    // written bare.
    void aggiungi(const QString& dove, const QString& testo)
    {
        errori << (dove.isEmpty() ? testo : dove + QStringLiteral(": ") + testo);
    }

    // Reports the expected children in [da, a_) whose minimum is above zero; optional ones are
    // passed over.
    void mancanti(const Aperto& a, qsizetype da, qsizetype a_)
    {
        for (qsizetype k = da; k < a_; ++k)
            if (a.previste[k]->minimo > 0)
                aggiungi(a.dove, QStringLiteral("manca l'elemento %1").arg(QLatin1String(a.previste[k]->elemento)));
    }

    // A child of the open element: in the table's order, within its count.
    void inizio(const QString& nome)
    {
        Aperto nuovo;
        nuovo.nome = nome;
        // The root has no parent to check against: it only takes its list of expected children.
        if (pila.isEmpty()) {
            nuovo.previste = regole.value(nome);
            pila << nuovo;
            return;
        }
        Aperto& padre = pila.last();
        padre.figli = true;
        // The search runs forward from the rule last matched, so a name that belongs earlier in
        // the table is reported as out of order, not taken as a repeat.
        qsizetype j = padre.i;
        while (j < padre.previste.size() && QLatin1String(padre.previste[j]->elemento) != nome)
            ++j;
        if (j == padre.previste.size()) {
            aggiungi(padre.dove, QStringLiteral("elemento %1 non previsto o fuori ordine").arg(nome));
        } else {
            // Moving to a later rule closes the current one. If it matched fewer times than its
            // minimum, it is reported, as are the required rules skipped in between. Example in
            // documentoSpesa: a first child dataPagamento gives j = 2 with volte 0, so idSpesa
            // (minimum 1) is reported and idRimborso (minimum 0) is not.
            if (j != padre.i) {
                if (padre.volte < padre.previste[padre.i]->minimo)
                    mancanti(padre, padre.i, padre.i + 1);
                mancanti(padre, padre.i + 1, j);
                padre.i = j;
                padre.volte = 0;
            }
            const TRegolaTracciato* r = padre.previste[j];
            // A massimo of -1 never triggers this fault.
            if (++padre.volte > r->massimo && r->massimo >= 0)
                aggiungi(padre.dove, QStringLiteral("l'elemento %1 compare più di %2 volte").arg(nome).arg(r->massimo));
            nuovo.regola = r;
            nuovo.previste = regole.value(nome);
        }
        // Counted even for an unexpected name; the ordinal shows in the path only when the rule
        // allows more than one.
        const int n = ++padre.numerati[nome];
        const bool ripetibile = nuovo.regola && nuovo.regola->massimo != 1;
        nuovo.dove = (padre.dove.isEmpty() ? QString() : padre.dove + QStringLiteral(", ")) + nome +
                     (ripetibile ? QStringLiteral(" %1").arg(n) : QString());
        pila << nuovo;
    }

    // The element closes: its text in its form, its last children counted, the rules between elements.
    void fine()
    {
        // Taken off the stack first, so the upward search below starts at the parent.
        Aperto a = pila.takeLast();
        // For a value element, children and text outside its form are separate faults; an empty
        // text is matched against the form like any other.
        if (a.regola && a.regola->formato) {
            if (a.figli)
                aggiungi(a.dove, QStringLiteral("deve contenere un valore, non elementi"));
            else if (!forme[a.regola].match(a.testo).hasMatch())
                aggiungi(a.dove, QStringLiteral("valore \"%1\" non nel formato previsto").arg(a.testo));
        } else if (!a.previste.isEmpty()) {
            // Whitespace between children does not count as text here.
            if (!a.figli && !a.testo.trimmed().isEmpty())
                aggiungi(a.dove, QStringLiteral("contiene un testo al posto degli elementi previsti"));
            // Closes the current rule the same way inizio does, then reports every required rule
            // after it; an element with no children at all reports all its required rules.
            if (a.i < a.previste.size()) {
                if (a.volte < a.previste[a.i]->minimo)
                    mancanti(a, a.i, a.i + 1);
                mancanti(a, a.i + 1, a.previste.size());
            }
        }
        // The cross-field rules run on the values gathered from the element's descendants.
        if (a.nome == QLatin1String("documentoSpesa"))
            documento(a);
        else if (a.nome == QLatin1String("voceSpesa"))
            voce(a);
        // The values the rules between elements read go up to the document (and the item's to the item).
        for (qsizetype k = pila.size() - 1; k >= 0; --k) {
            // Stops at the nearest documentoSpesa or voceSpesa. An item's fields therefore stay
            // with the item, while a field inside idSpesa (dataEmissione, pIva) climbs to its
            // document. Elements with children pass nothing, so the items' values never reach the
            // document.
            if (pila[k].nome == QLatin1String("documentoSpesa") || pila[k].nome == QLatin1String("voceSpesa")) {
                if (!a.figli)
                    pila[k].valori.insert(a.nome, a.testo);
                break;
            }
        }
    }

    void voce(const Aperto& v)
    {
        // Presence only: an element with an empty text still counts.
        const bool aliquota = v.valori.contains(QStringLiteral("aliquotaIVA"));
        const bool natura = v.valori.contains(QStringLiteral("naturaIVA"));
        if (aliquota == natura)
            aggiungi(v.dove, QStringLiteral("va indicato uno, e uno solo, tra aliquotaIVA e naturaIVA"));
        // A missing or unparsable importo gives 0, so it also lands here, besides the
        // missing-element fault.
        if (v.valori.value(QStringLiteral("importo")).toDouble() < 0.01)
            aggiungi(v.dove, QStringLiteral("importo inferiore a 0.01"));
    }

    void documento(const Aperto& d)
    {
        const auto valore = [&](const char* nome) { return d.valori.value(QLatin1String(nome)); };
        // A missing value gives an invalid date, which fails the bound checks below.
        const QDate emissione = QDate::fromString(valore("dataEmissione"), Qt::ISODate);
        const QDate pagamento = QDate::fromString(valore("dataPagamento"), Qt::ISODate);
        if (!emissione.isValid() || emissione < QDate(2014, 1, 1))
            aggiungi(d.dove, QStringLiteral("dataEmissione mancante, non valida o anteriore al 01/01/2014"));
        if (!pagamento.isValid() || pagamento < QDate(2015, 1, 1))
            aggiungi(d.dove, QStringLiteral("dataPagamento mancante, non valida o anteriore al 01/01/2015"));
        const bool anticipato = valore("flagPagamentoAnticipato") == QLatin1String("1");
        // The order rules apply only when both dates parsed. Example: emission 2024-03-10 with
        // payment 2024-03-05 needs flagPagamentoAnticipato 1; with the flag set, a payment on
        // 2024-03-10 or later is a fault.
        if (emissione.isValid() && pagamento.isValid()) {
            if (!anticipato && pagamento < emissione)
                aggiungi(d.dove,
                         QStringLiteral("dataPagamento anteriore a dataEmissione senza flagPagamentoAnticipato"));
            if (anticipato && pagamento >= emissione)
                aggiungi(d.dove, QStringLiteral("flagPagamentoAnticipato con un pagamento non anticipato"));
        }
        const bool opposizione = valore("flagOpposizione") == QLatin1String("1");
        // cfCittadino and opposition exclude each other, and one of the two must be present.
        const bool cittadino = d.valori.contains(QStringLiteral("cfCittadino"));
        if (opposizione && cittadino)
            aggiungi(d.dove, QStringLiteral("cfCittadino presente con flagOpposizione 1"));
        if (!opposizione && !cittadino)
            aggiungi(d.dove, QStringLiteral("cfCittadino mancante senza opposizione"));
        // idRimborso must appear exactly when flagOperazione is R.
        const bool rimborso = valore("flagOperazione") == QLatin1String("R");
        if (rimborso != d.valori.contains(QStringLiteral("idRimborso")))
            aggiungi(d.dove,
                     QStringLiteral("idRimborso va indicato solo, e sempre, per un rimborso (flagOperazione R)"));
    }
};
} // namespace

// Each parent's rows are in the order its children must appear in the file, and that order is what
// inizio walks. The list is a function-local static, so the rule pointers the checker keeps stay
// valid for the whole program run.
const QList<TRegolaTracciato>& RegoleTracciato()
{
    static const QList<TRegolaTracciato> regole = {
        {"precompilata", "opzionale1", 0, 1, ".{0,1000}"},
        {"precompilata", "opzionale2", 0, 1, ".{0,1000}"},
        {"precompilata", "opzionale3", 0, 1, ".{0,1000}"},
        {"precompilata", "proprietario", 1, 1, nullptr},
        {"precompilata", "documentoSpesa", 1, -1, nullptr},
        {"proprietario", "cfProprietario", 1, 1, Cifrato},
        {"documentoSpesa", "idSpesa", 1, 1, nullptr},
        {"documentoSpesa", "idRimborso", 0, 1, nullptr},
        {"documentoSpesa", "dataPagamento", 1, 1, Data},
        {"documentoSpesa", "flagPagamentoAnticipato", 0, 1, "1"},
        {"documentoSpesa", "flagOperazione", 1, 1, "[IVRC]"},
        {"documentoSpesa", "cfCittadino", 0, 1, Cifrato},
        {"documentoSpesa", "pagamentoTracciato", 1, 1, "SI|NO"},
        {"documentoSpesa", "tipoDocumento", 1, 1, "[FD]"},
        {"documentoSpesa", "flagOpposizione", 1, 1, "[01]"},
        {"documentoSpesa", "voceSpesa", 1, -1, nullptr},
        {"idSpesa", "pIva", 1, 1, "\\d{11}"},
        {"idSpesa", "dataEmissione", 1, 1, Data},
        {"idSpesa", "numDocumentoFiscale", 1, 1, nullptr},
        {"idRimborso", "pIva", 1, 1, "\\d{11}"},
        {"idRimborso", "dataEmissione", 1, 1, Data},
        {"idRimborso", "numDocumentoFiscale", 1, 1, nullptr},
        {"numDocumentoFiscale", "dispositivo", 1, 1, "[1-9]\\d{0,2}"},
        {"numDocumentoFiscale", "numDocumento", 1, 1, "[A-Za-z0-9_./\\\\-]{1,20}"},
        {"voceSpesa", "tipoSpesa", 1, 1, "TK|FC|FV|AS|AD|SR|CT|PI|IC|AA|SV|SP"},
        {"voceSpesa", "flagTipoSpesa", 0, 1, "[12]"},
        {"voceSpesa", "importo", 1, 1, "\\d{1,5}\\.\\d{2}"},
        {"voceSpesa", "aliquotaIVA", 0, 1, "\\d{1,2}\\.\\d{2}"},
        {"voceSpesa", "naturaIVA", 0, 1, "[A-Z0-9.]{2,10}"},
    };
    return regole;
}

QStringList ControllaTracciato(const QByteArray& xml)
{
    QStringList errori;
    // The declaration's bytes are compared exactly, so any other spelling is reported even when it
    // is valid XML; the rest of the check still runs.
    if (!xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        errori << QStringLiteral("il file non dichiara XML 1.0 in UTF-8");
    // errori is bound by reference, so every fault Controllo adds lands in the list returned.
    Controllo c{errori, {}, {}, {}};
    for (const TRegolaTracciato& r : RegoleTracciato()) {
        c.regole[QLatin1String(r.padre)] << &r;
        // \A and \z wrap the whole alternation, so a form such as "SI|NO" only accepts one whole
        // alternative and never a longer text starting with one.
        if (r.formato)
            c.forme.insert(&r, QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(QLatin1String(r.formato))));
    }
    QXmlStreamReader lettore(xml);
    bool radice = false;
    while (!lettore.atEnd()) {
        switch (lettore.readNext()) {
        case QXmlStreamReader::StartElement:
            // Only the first start element is checked as the root. A wrong root ends the check at
            // once, since none of the table would apply.
            if (!radice) {
                radice = true;
                if (lettore.name() != QLatin1String("precompilata") || !lettore.namespaceUri().isEmpty()) {
                    errori << QStringLiteral("l'elemento radice deve essere precompilata, senza namespace");
                    return errori;
                }
            }
            c.inizio(lettore.name().toString());
            break;
        case QXmlStreamReader::Characters:
            // Text is appended to the innermost open element; nothing is kept when no element is
            // open.
            if (!c.pila.isEmpty())
                c.pila.last().testo += lettore.text();
            break;
        case QXmlStreamReader::EndElement:
            c.fine();
            break;
        default:
            break;
        }
    }
    // The reader stops at its first XML error, so the faults already found in the part read are
    // kept, and this one is added last.
    if (lettore.hasError())
        errori << QStringLiteral("XML non valido alla riga %1, colonna %2: %3")
                      .arg(lettore.lineNumber())
                      .arg(lettore.columnNumber())
                      .arg(lettore.errorString());
    return errori;
}
