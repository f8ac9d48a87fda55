#include "receipts/TracciatoTS.h"

#include <QDate>
#include <QDomDocument>
#include <QHash>
#include <QRegularExpression>

namespace {
const char* const Data = "\\d{4}-\\d{2}-\\d{2}";
// RSA output in Base64: whole groups of four (172 characters for a 1024-bit key).
const char* const Cifrato = "(?:[A-Za-z0-9+/]{4})+(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?";

QString Nome(const QDomElement& e)
{
    return e.tagName();
}

QList<QDomElement> Figli(const QDomElement& e)
{
    QList<QDomElement> figli;
    for (QDomElement f = e.firstChildElement(); !f.isNull(); f = f.nextSiblingElement())
        figli << f;
    return figli;
}

QString Testo(const QDomElement& padre, const char* nome)
{
    return padre.firstChildElement(QLatin1String(nome)).text();
}

struct Controllo
{
    QStringList& errori;
    QHash<QString, QList<const TRegolaTracciato*>> regole;
    QHash<const TRegolaTracciato*, QRegularExpression> forme;

    void aggiungi(const QString& dove, const QString& testo)
    {
        errori << (dove.isEmpty() ? testo : dove + QStringLiteral(": ") + testo);
    }

    // The children of e in the table's order, each within its count, and each text in its form.
    void elemento(const QDomElement& e, const QString& dove)
    {
        const QList<const TRegolaTracciato*> previste = regole.value(Nome(e));
        const QList<QDomElement> figli = Figli(e);
        if (previste.isEmpty())
            return;
        if (!e.firstChild().isNull() && figli.isEmpty() && !e.text().trimmed().isEmpty())
            aggiungi(dove, QStringLiteral("contiene un testo al posto degli elementi previsti"));
        qsizetype i = 0;
        int volte = 0;
        const auto chiudi = [&](const TRegolaTracciato* r) {
            if (volte < r->minimo)
                aggiungi(dove, QStringLiteral("manca l'elemento %1").arg(QLatin1String(r->elemento)));
        };
        QHash<QString, int> numerati;
        for (const QDomElement& f : figli) {
            const QString nome = Nome(f);
            qsizetype j = i;
            while (j < previste.size() && QLatin1String(previste[j]->elemento) != nome)
                ++j;
            if (j == previste.size()) {
                aggiungi(dove, QStringLiteral("elemento %1 non previsto o fuori ordine").arg(nome));
                continue;
            }
            if (j != i) {
                chiudi(previste[i]);
                for (qsizetype k = i + 1; k < j; ++k)
                    if (previste[k]->minimo > 0)
                        aggiungi(dove, QStringLiteral("manca l'elemento %1").arg(QLatin1String(previste[k]->elemento)));
                i = j;
                volte = 0;
            }
            const TRegolaTracciato* r = previste[i];
            ++volte;
            if (r->massimo >= 0 && volte > r->massimo)
                aggiungi(dove, QStringLiteral("l'elemento %1 compare più di %2 volte").arg(nome).arg(r->massimo));
            const int n = ++numerati[nome];
            const QString qui = (dove.isEmpty() ? QString() : dove + QStringLiteral(", ")) + nome +
                                (r->massimo != 1 ? QStringLiteral(" %1").arg(n) : QString());
            if (r->formato) {
                if (!Figli(f).isEmpty())
                    aggiungi(qui, QStringLiteral("deve contenere un valore, non elementi"));
                else if (!forme[r].match(f.text()).hasMatch())
                    aggiungi(qui, QStringLiteral("valore \"%1\" non nel formato previsto").arg(f.text()));
            } else {
                elemento(f, qui);
            }
        }
        if (i < previste.size()) {
            chiudi(previste[i]);
            for (qsizetype k = i + 1; k < previste.size(); ++k)
                if (previste[k]->minimo > 0)
                    aggiungi(dove, QStringLiteral("manca l'elemento %1").arg(QLatin1String(previste[k]->elemento)));
        }
    }

    // The rules that tie a document's elements together.
    void documento(const QDomElement& d, const QString& dove)
    {
        const QDomElement id = d.firstChildElement(QStringLiteral("idSpesa"));
        const QDate emissione = QDate::fromString(Testo(id, "dataEmissione"), Qt::ISODate);
        const QDate pagamento = QDate::fromString(Testo(d, "dataPagamento"), Qt::ISODate);
        if (!emissione.isValid() || emissione < QDate(2014, 1, 1))
            aggiungi(dove, QStringLiteral("dataEmissione mancante, non valida o anteriore al 01/01/2014"));
        if (!pagamento.isValid() || pagamento < QDate(2015, 1, 1))
            aggiungi(dove, QStringLiteral("dataPagamento mancante, non valida o anteriore al 01/01/2015"));
        const bool anticipato = Testo(d, "flagPagamentoAnticipato") == QLatin1String("1");
        if (emissione.isValid() && pagamento.isValid()) {
            if (!anticipato && pagamento < emissione)
                aggiungi(dove, QStringLiteral("dataPagamento anteriore a dataEmissione senza flagPagamentoAnticipato"));
            if (anticipato && pagamento >= emissione)
                aggiungi(dove, QStringLiteral("flagPagamentoAnticipato con un pagamento non anticipato"));
        }
        const bool opposizione = Testo(d, "flagOpposizione") == QLatin1String("1");
        const bool cittadino = !d.firstChildElement(QStringLiteral("cfCittadino")).isNull();
        if (opposizione && cittadino)
            aggiungi(dove, QStringLiteral("cfCittadino presente con flagOpposizione 1"));
        if (!opposizione && !cittadino)
            aggiungi(dove, QStringLiteral("cfCittadino mancante senza opposizione"));
        const bool rimborso = Testo(d, "flagOperazione") == QLatin1String("R");
        if (rimborso != !d.firstChildElement(QStringLiteral("idRimborso")).isNull())
            aggiungi(dove, QStringLiteral("idRimborso va indicato solo, e sempre, per un rimborso (flagOperazione R)"));
        int n = 0;
        for (QDomElement v = d.firstChildElement(QStringLiteral("voceSpesa")); !v.isNull();
             v = v.nextSiblingElement(QStringLiteral("voceSpesa"))) {
            const QString voce = dove + QStringLiteral(", voceSpesa %1").arg(++n);
            const bool aliquota = !v.firstChildElement(QStringLiteral("aliquotaIVA")).isNull();
            const bool natura = !v.firstChildElement(QStringLiteral("naturaIVA")).isNull();
            if (aliquota == natura)
                aggiungi(voce, QStringLiteral("va indicato uno, e uno solo, tra aliquotaIVA e naturaIVA"));
            if (Testo(v, "importo").toDouble() < 0.01)
                aggiungi(voce, QStringLiteral("importo inferiore a 0.01"));
        }
    }
};
} // namespace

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
    if (!xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        errori << QStringLiteral("il file non dichiara XML 1.0 in UTF-8");
    QDomDocument documento;
    QString messaggio;
    int riga = 0;
    int colonna = 0;
    if (!documento.setContent(xml, true, &messaggio, &riga, &colonna)) {
        errori << QStringLiteral("XML non valido alla riga %1, colonna %2: %3").arg(riga).arg(colonna).arg(messaggio);
        return errori;
    }
    const QDomElement radice = documento.documentElement();
    if (radice.tagName() != QLatin1String("precompilata") || !radice.namespaceURI().isEmpty()) {
        errori << QStringLiteral("l'elemento radice deve essere precompilata, senza namespace");
        return errori;
    }
    Controllo c{errori, {}, {}};
    for (const TRegolaTracciato& r : RegoleTracciato()) {
        c.regole[QLatin1String(r.padre)] << &r;
        if (r.formato)
            c.forme.insert(&r, QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(QLatin1String(r.formato))));
    }
    c.elemento(radice, QString());
    int n = 0;
    for (QDomElement d = radice.firstChildElement(QStringLiteral("documentoSpesa")); !d.isNull();
         d = d.nextSiblingElement(QStringLiteral("documentoSpesa")))
        c.documento(d, QStringLiteral("documentoSpesa %1").arg(++n));
    return errori;
}
