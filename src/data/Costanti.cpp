/*
 * Holds the program's fixed lists. Each is built once, on the first call, as a function-local
 * static and is returned by reference for the rest of the run. A ListaCodificata pairs the texts
 * shown (mostrati) with the codes stored (codici) position by position. Lists made by SoloMostrati
 * store the shown text itself. The others have separate codes, with "Nullo" or "Nessuno" as the
 * code of the empty first entry. The lookup helpers translate between the two sides by position,
 * and the payment and fitness helpers also read older stored codes.
 */
#include "data/Costanti.h"

#include <array>

// Pairs each base-table kind with its caption; ttbaNull comes first, with an empty caption.
const QList<TipoTabellaBase>& TipiTabellaBase()
{
    static const QList<TipoTabellaBase> tipi = {
        {ttbaNull, QString()},
        {ttbaGruppoSanguigno, QStringLiteral("Gruppo sanguigno")},
        {ttbaMenarca, QStringLiteral("Menarca")},
        {ttbaCicloMestruale, QStringLiteral("Ciclo mestruale")},
        {ttbaFumo, QStringLiteral("Fumo")},
        {ttbaAlcol, QStringLiteral("Alcol")},
        {ttbaSensoCromatico, QStringLiteral("Senso cromatico")},
        {ttbaUdito, QStringLiteral("Udito")},
        {ttbaTipoEsito, QStringLiteral("Esito esame")},
        {ttbaTipoLavoro, QStringLiteral("Attività svolta")},
        {ttbaEsamiGenerici, QStringLiteral("Esami integrativi")},
        {ttbaLivello, QStringLiteral("Livello (Anamnesi sportiva)")},
        {ttbaDaQuantoTempo, QStringLiteral("Da quanto tempo (Anamnesi sportiva)")},
        {ttbaNrVolteSettimana, QStringLiteral("Frequenza settimanale (Anamnesi sportiva)")},
        {ttbaDurata, QStringLiteral("Durata in ore (Anamnesi sportiva)")},
    };
    return tipi;
}

namespace {
// The order of the entries must follow TTipoEsame. DatiEsame indexes the array by the enum value,
// and TipoEsameDaDescrizione casts a position back to the enum. The array's size is
// NumeroTipiEsame, so more entries than that do not compile.
const std::array<DatiTipoEsame, NumeroTipiEsame>& TabellaEsami()
{
    static const std::array<DatiTipoEsame, NumeroTipiEsame> esami = {{
        {QStringLiteral("Audiometria"), QStringLiteral("Audiometria"), QString()},
        {QStringLiteral("ECG Riposo"), QStringLiteral("ECGRiposo"), QStringLiteral("ESAMIECGRIPOSO")},
        {QStringLiteral("ECG dopo Sforzo"), QStringLiteral("ECGDopoSforzo"), QStringLiteral("ESAMIECGSOTTOSFORZO")},
        {QStringLiteral("Ecocardiogramma"), QStringLiteral("Ecocardiogramma"), QStringLiteral("ESAMIECOCARDIOGRAMMI")},
        {QStringLiteral("EEG Prima Visita"), QStringLiteral("EEGPrimaVisita"), QStringLiteral("ESAMIEEGPRIMEVISITE")},
        {QStringLiteral("Esame neurologico"), QStringLiteral("EsameNeurologico"), QStringLiteral("ESAMINEUROLOGICI")},
        {QStringLiteral("Esame oculistico"), QStringLiteral("EsameOculistico"), QStringLiteral("ESAMIOCULISTICI")},
        {QStringLiteral("Esame Otorinolangoiatrico"), QStringLiteral("EsameOtorinolaringoiatrico"),
         QStringLiteral("ESAMIOTORINOLARINGOIATRICI")},
        {QStringLiteral("Esame urine"), QStringLiteral("EsameUrine"), QStringLiteral("ESAMIURINE")},
        {QStringLiteral("Spirometria"), QStringLiteral("Spirometria"), QStringLiteral("ESAMISPIROMETRIA")},
        {QStringLiteral("Visita medica"), QStringLiteral("VisitaMedica"), QStringLiteral("ESAMIVISITEMEDICHE")},
        {QStringLiteral("Esame generico"), QStringLiteral("Esamegenerico"), QString()},
    }};
    return esami;
}

// Code and shown text are the same list, so a field using it stores exactly the text the user
// sees.
ListaCodificata SoloMostrati(const QStringList& testi)
{
    return {testi, testi};
}
} // namespace

const DatiTipoEsame& DatiEsame(TTipoEsame tipo)
{
    // at() throws std::out_of_range for a value outside 0 to NumeroTipiEsame - 1.
    return TabellaEsami().at(static_cast<size_t>(tipo));
}

QString DescrizioneDaCodiceEsame(const QString& codice)
{
    return DescrizioneDaCodice(Liste::TipoEsame(), codice);
}

TTipoEsame TipoEsameDaDescrizione(const QString& descrizione)
{
    // Example: "Spirometria" is at position 9, so it gives the enum value 9. An unknown
    // description falls back to tesaEsameGenerico.
    const int i = Liste::TipoEsame().mostrati.indexOf(descrizione);
    return i < 0 ? tesaEsameGenerico : static_cast<TTipoEsame>(i);
}

namespace Liste {
const ListaCodificata& Idoneita()
{
    // Codes equal the shown texts; DescrizioneIdoneita reads the older stored "Nullo" as the empty
    // entry.
    static const ListaCodificata l =
        SoloMostrati({QString(), QStringLiteral("Idoneo"), QStringLiteral("Sospeso"), QStringLiteral("Non Idoneo")});
    return l;
}
const ListaCodificata& StatoPagamento()
{
    // Codes equal the shown texts; DescrizioneStatoPagamento and CodiciStatoPagamento deal with
    // the older stored codes.
    static const ListaCodificata l =
        SoloMostrati({QString(), QStringLiteral("Pagato"), QStringLiteral("Non pagato"),
                      QStringLiteral("Pagato società"), QStringLiteral("Da pagare società")});
    return l;
}
const ListaCodificata& Sesso()
{
    static const ListaCodificata l = SoloMostrati({QString(), QStringLiteral("Maschile"), QStringLiteral("Femminile")});
    return l;
}
const ListaCodificata& Trofismo()
{
    static const ListaCodificata l =
        SoloMostrati({QString(), QStringLiteral("Scarso"), QStringLiteral("Normale"), QStringLiteral("Abbondante")});
    return l;
}
const ListaCodificata& AcuitaVisiva()
{
    static const ListaCodificata l = SoloMostrati({QString(), QStringLiteral("Normale"), QStringLiteral("Corretto")});
    return l;
}
const ListaCodificata& TabellaSport()
{
    static const ListaCodificata l = SoloMostrati(
        {QString(), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("B1"),
         QStringLiteral("B2"), QStringLiteral("B3"), QStringLiteral("B4"), QStringLiteral("B5"), QStringLiteral("B6")});
    return l;
}
const ListaCodificata& Trimestre()
{
    static const ListaCodificata l =
        SoloMostrati({QString(), QStringLiteral("I Trimestre"), QStringLiteral("II Trimestre"),
                      QStringLiteral("III Trimestre"), QStringLiteral("IV Trimestre")});
    return l;
}
const ListaCodificata& Documento()
{
    // Shown and stored forms differ in spacing and accents ("Carta Identità" is stored as
    // "CartaIdentita"), so this list is used through the code lookups.
    static const ListaCodificata l = {
        {QString(), QStringLiteral("Carta Identità"), QStringLiteral("Patente")},
        {QStringLiteral("Nullo"), QStringLiteral("CartaIdentita"), QStringLiteral("Patente")}};
    return l;
}
const ListaCodificata& Spirografia()
{
    static const ListaCodificata l = {
        {QString(), QStringLiteral("Normale"), QStringLiteral("Insufficienza ventilatoria ostruttiva"),
         QStringLiteral("Insufficienza ventilatoria restrittiva"), QStringLiteral("Insufficienza ventilatoria mista"),
         QStringLiteral("Soggetto non collaborante")},
        {QStringLiteral("Nullo"), QStringLiteral("Normale"), QStringLiteral("InsufficienzaVentilatoriaOstruttiva"),
         QStringLiteral("InsufficienzaVentilatoriaRestrittiva"), QStringLiteral("InsufficienzaVentilatoriaMista"),
         QStringLiteral("SoggettoNonCollaborante")}};
    return l;
}
const ListaCodificata& ValutazioneIRI()
{
    static const ListaCodificata l = {{QString(), QStringLiteral("Insufficiente"), QStringLiteral("Sufficiente"),
                                       QStringLiteral("Discreto"), QStringLiteral("Buono"), QStringLiteral("Ottimo")},
                                      {QStringLiteral("Nullo"), QStringLiteral("Insufficiente"),
                                       QStringLiteral("Sufficiente"), QStringLiteral("Discreto"),
                                       QStringLiteral("Buono"), QStringLiteral("Ottimo")}};
    return l;
}
const ListaCodificata& Modalita()
{
    static const ListaCodificata l = {
        {QString(), QStringLiteral("Step Test"), QStringLiteral("Ciclo Ergometro"), QStringLiteral("Tapis Roulant"),
         QStringLiteral("Test Soglia Anaerobica"), QStringLiteral("Lattacimedia"), QStringLiteral("VO2Max")},
        {QStringLiteral("Nullo"), QStringLiteral("StepTest"), QStringLiteral("Cicloergometro"),
         QStringLiteral("TapisRoulant"), QStringLiteral("TestSogliaAnaerobica"), QStringLiteral("Lattacimedia"),
         QStringLiteral("VO2Max")}};
    return l;
}
const ListaCodificata& SportStatistiche()
{
    // Every code but the first starts with "A_" or "B_", the prefix the schema upgrade reads to
    // give a sport its table. The empty entry's code is "Nessuno", not "Nullo".
    static const ListaCodificata l = {
        {QString(), QStringLiteral("A - Altri sport individuali"), QStringLiteral("A - Altri sport squadra"),
         QStringLiteral("A - Automobilismo"), QStringLiteral("A - Bocce"), QStringLiteral("A - Golf"),
         QStringLiteral("A - Motociclismo"), QStringLiteral("B - Altri sport individuali"),
         QStringLiteral("B - Altri sport squadra"), QStringLiteral("B - Atletica leggera"),
         QStringLiteral("B - Calcio"), QStringLiteral("B - Ciclismo"), QStringLiteral("B - Nuoto"),
         QStringLiteral("B - Pallacanestro"), QStringLiteral("B - Pallavolo"), QStringLiteral("B - Tennis")},
        {QStringLiteral("Nessuno"), QStringLiteral("A_AltriSportIndividuali"), QStringLiteral("A_AltriSportSquadra"),
         QStringLiteral("A_Automobilismo"), QStringLiteral("A_Bocce"), QStringLiteral("A_Golf"),
         QStringLiteral("A_Motociclismo"), QStringLiteral("B_AltriSportIndividuali"),
         QStringLiteral("B_AltriSportSquadra"), QStringLiteral("B_AtleticaLeggera"), QStringLiteral("B_Calcio"),
         QStringLiteral("B_Ciclismo"), QStringLiteral("B_Nuoto"), QStringLiteral("B_Pallacanestro"),
         QStringLiteral("B_Pallavolo"), QStringLiteral("B_Tennis")}};
    return l;
}
const ListaCodificata& TipoEsame()
{
    // Built from TabellaEsami in its order, so a position in this list is also the TTipoEsame
    // value; the lambda runs only once.
    static const ListaCodificata l = [] {
        ListaCodificata lista;
        for (const DatiTipoEsame& d : TabellaEsami()) {
            lista.mostrati << d.descrizione;
            lista.codici << d.codice;
        }
        return lista;
    }();
    return l;
}
} // namespace Liste

int PosizioneDaDescrizione(const ListaCodificata& lista, const QString& mostrato)
{
    // Unknown text gives 0, the empty first entry of these lists.
    const int i = lista.mostrati.indexOf(mostrato);
    return i < 0 ? 0 : i;
}

QString DescrizioneDaCodice(const ListaCodificata& lista, const QString& codice)
{
    // An unknown code gives an empty text.
    const int i = lista.codici.indexOf(codice);
    return i < 0 ? QString() : lista.mostrati.at(i);
}

QString CodiceDaDescrizione(const ListaCodificata& lista, const QString& mostrato)
{
    // An unknown shown text gives the first code: "Nullo" for Spirografia, and the empty text for
    // a SoloMostrati list.
    return lista.codici.at(PosizioneDaDescrizione(lista, mostrato));
}

QString DescrizioneStatoPagamento(const QString& memorizzato)
{
    // Older stored codes map to the current shown text, e.g. "PagaSocietà" gives "Da pagare
    // società". Current codes equal their text and pass through unchanged.
    if (memorizzato == QStringLiteral("Nullo"))
        return QString();
    if (memorizzato == QStringLiteral("NonPagato"))
        return QStringLiteral("Non pagato");
    if (memorizzato == QStringLiteral("PagaSocietà"))
        return QStringLiteral("Da pagare società");
    if (memorizzato == QStringLiteral("PagatoSocietà"))
        return QStringLiteral("Pagato società");
    return memorizzato;
}

QStringList CodiciStatoPagamento(const QString& mostrato)
{
    // Every stored form that shows as mostrato: the text itself plus each older code mapping to
    // it. "Non pagato" gives {"Non pagato", "NonPagato"}, while "Pagato" gives only {"Pagato"}.
    // The literals are decoded as UTF-8, so the "à" compares equal to the QString literals.
    QStringList codici = {mostrato};
    for (const char* vecchio : {"NonPagato", "PagaSocietà", "PagatoSocietà"}) {
        const QString codice = QString::fromUtf8(vecchio);
        if (DescrizioneStatoPagamento(codice) == mostrato)
            codici << codice;
    }
    return codici;
}

QString DescrizioneIdoneita(const QString& memorizzato)
{
    // "Nullo", "Sospeso" and "Idoneo" are the older codes; only "Nullo" reads differently.
    if (memorizzato == QStringLiteral("Nullo"))
        return QString();
    return memorizzato;
}
