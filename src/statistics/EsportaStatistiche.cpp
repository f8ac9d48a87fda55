#include "statistics/EsportaStatistiche.h"

#include "data/Query.h"
#include "data/Utilita.h"
#include "services/ScrittoreXlsx.h"

namespace {
// A date as "dd/mm/yyyy" (as DataInTesto writes it), put together digit by digit straight into the cell: the list
// writes two dates a row, and the date's own formatting reads its format text on every call.
void ScriviDataElenco(TScrittoreFoglio& foglio, int colonna, int riga, const QDate& data)
{
    int anno = 0;
    int mese = 0;
    int giorno = 0;
    data.getDate(&anno, &mese, &giorno);
    // The year must have exactly four digits for the ten-character buffer below. Invalid dates and
    // years outside 1000–9999 go through DataInTesto instead.
    if (!data.isValid() || anno < 1000 || anno > 9999) {
        foglio.scriviTesto(colonna, riga, DataInTesto(data));
        return;
    }
    // Each field is split into decimal digits. For example, 5 March 2024 gives '0','5' / '0','3' /
    // '2','0','2','4', which reads "05/03/2024".
    const char16_t testo[10] = {
        char16_t(u'0' + giorno / 10), char16_t(u'0' + giorno % 10),     u'/',
        char16_t(u'0' + mese / 10),   char16_t(u'0' + mese % 10),       u'/',
        char16_t(u'0' + anno / 1000), char16_t(u'0' + anno / 100 % 10), char16_t(u'0' + anno / 10 % 10),
        char16_t(u'0' + anno % 10)};
    foglio.scriviTesto(colonna, riga, QStringView(testo, 10));
}
} // namespace

bool ScriviStatistica(TScrittoreFoglio& foglio, const QString& fileLavoro, const ContatoriStatistica& contatori,
                      const IntestazioneStatistica& intestazione, QString* errore)
{
    if (!foglio.apri(fileLavoro, errore))
        return false;
    // The cell addresses of the heading texts depend on which table is being written.
    const LayoutStatistica layout = Layout(contatori.tabella);
    foglio.scriviTesto(layout.cellaTrimestre, intestazione.trimestre);
    foglio.scriviTesto(layout.cellaAnno, QStringLiteral("Anno ") + intestazione.anno);
    foglio.scriviTesto(layout.cellaDipartimento,
                       intestazione.asl.isEmpty()
                           ? QStringLiteral("DIPARTIMENTO DI SANITA' PUBBLICA - TUTTE LE AUSL")
                           : QStringLiteral("DIPARTIMENTO DI SANITA' PUBBLICA - AUSL DI ") + intestazione.asl);
    foglio.scriviTesto(layout.cellaNota, NotaStatistica(contatori.tabella, intestazione.asl));
    // Every combination is written, zeros included, so the writes number NumeroGruppi ×
    // NumeroIdoneita × NumeroSessi × NumeroFasce.
    for (int g = 0; g < NumeroGruppi(contatori.tabella); ++g)
        for (int v = 0; v < NumeroIdoneita; ++v)
            for (int s = 0; s < NumeroSessi; ++s)
                for (int a = 0; a < NumeroFasce; ++a)
                    foglio.scriviNumero(CellaContatore(contatori.tabella, v, s, a, g), contatori.valore(v, s, a, g));
    foglio.scriviTesto(layout.cellaData, QStringLiteral("Data ") + DataInTesto(intestazione.data));
    foglio.scriviTesto(layout.cellaResponsabile,
                       QStringLiteral("Il Responsabile del Centro di riferimento ") + intestazione.responsabile);
    // The extra sheet holds the run's summary in its first row, then a blank row, then the column
    // headings, followed by one row per excluded record.
    QList<QStringList> escluse = {
        {RiepilogoStatistica(contatori)},
        {},
        {QStringLiteral("Numero"), QStringLiteral("Anno"), QStringLiteral("Atleta"), QStringLiteral("Motivo")}};
    for (const CartellaEsclusa& c : contatori.escluse)
        escluse << QStringList{QString::number(c.numero), QString::number(c.anno), c.atleta, c.motivo};
    foglio.aggiungiFoglio(QStringLiteral("Cartelle non contate"), escluse);
    return foglio.salva(errore);
}

bool ScriviStatisticaFile(const QString& fileLavoro, const ContatoriStatistica& contatori,
                          const IntestazioneStatistica& intestazione, QString* errore)
{
    TScrittoreXlsx foglio;
    return ScriviStatistica(foglio, fileLavoro, contatori, intestazione, errore);
}

TEsitoStatistica EsportaElencoCartelle(const FiltroCartelle& filtro, const QString& fileLavoro, int& righe,
                                       QString& errore, const AvanzamentoStatistica& avanzamento)
{
    TScrittoreXlsx foglio;
    return EsportaElencoCartelle(foglio, filtro, fileLavoro, righe, errore, avanzamento);
}

TEsitoStatistica EsportaElencoCartelle(TScrittoreFoglio& foglio, const FiltroCartelle& filtro,
                                       const QString& fileLavoro, int& righe, QString& errore,
                                       const AvanzamentoStatistica& avanzamento)
{
    // Both outputs are reset first, so an early failure leaves the caller with 0 rows and only the
    // new error text.
    righe = 0;
    errore.clear();
    if (!foglio.apri(fileLavoro, &errore))
        return tstaErrore;
    SqlQuery q;
    if (!q.apriSequenziale(ComponiQueryCartelle(filtro))) {
        errore = q.errore();
        return tstaErrore;
    }
    // Column positions are looked up once by name, so the loop reads by index.
    const int cNumero = q.indice(QStringLiteral("NUMERO"));
    const int cAnno = q.indice(QStringLiteral("ANNO"));
    const int cVisita = q.indice(QStringLiteral("DATAVISITA"));
    const int cDottore = q.indice(QStringLiteral("DOTTORE"));
    const int cCognome = q.indice(QStringLiteral("COGNOME"));
    const int cNome = q.indice(QStringLiteral("NOME"));
    const int cNascita = q.indice(QStringLiteral("DATANASCITA"));
    const int cSesso = q.indice(QStringLiteral("SESSO"));
    const int cSocieta = q.indice(QStringLiteral("SOCIETA"));
    const int cSport = q.indice(QStringLiteral("SPORT"));
    QString nominativo; // one buffer for every row's "surname name"
    while (q.next()) {
        // Rows are zero-based: the first record has righe = 0 and goes to r = 2, and the 256th
        // record goes to r = 257.
        const int r = 2 + righe; // row 3 of the sheet
        ++righe;
        foglio.scriviNumero(0, r, q.intero(cNumero));
        foglio.scriviNumero(1, r, q.intero(cAnno));
        ScriviDataElenco(foglio, 2, r, q.data(cVisita));
        foglio.scriviTesto(3, r, q.testo(cDottore));
        // resize(0) keeps the buffer's capacity, so building the name does not reallocate on every
        // row.
        nominativo.resize(0);
        nominativo.append(q.testo(cCognome)).append(u' ').append(q.testo(cNome));
        foglio.scriviTesto(4, r, nominativo);
        ScriviDataElenco(foglio, 5, r, q.data(cNascita));
        foglio.scriviTesto(6, r, q.testo(cSesso));
        foglio.scriviTesto(7, r, q.testo(cSocieta));
        foglio.scriviTesto(8, r, q.testo(cSport));
        // The callback is asked only at 256, 512, … rows. A false answer returns tstaAnnullata
        // before salva, so nothing is saved.
        if (avanzamento && righe % 256 == 0 && !avanzamento(righe))
            return tstaAnnullata;
    }
    // next() also stops on a read failure; fallita tells that case apart from the end of the rows.
    if (q.fallita()) {
        errore = q.errore();
        return tstaErrore;
    }
    // With no rows, salva is never called, so the work file stays as it was after apri.
    if (righe == 0)
        return tstaNessunaCartella;
    // A last progress call reports the total and can still cancel before the save.
    if (avanzamento && !avanzamento(righe))
        return tstaAnnullata;
    // Numbers in A and B, texts in C to I (the dates too: kept as written, never read as dates).
    foglio.impostaFormato(0, 2, 1, righe + 1, QStringLiteral("0"));
    // The formats cover zero-based rows 2 to righe + 1. For example, 10 records give sheet rows 3
    // to 12.
    foglio.impostaFormato(2, 2, 8, righe + 1, QStringLiteral("@"));
    // When the save fails, the writer tells whether it was stopped on request or failed.
    if (foglio.salva(&errore))
        return tstaCompletata;
    return foglio.annullato() ? tstaAnnullata : tstaErrore;
}
