/*
 * Maps each exam table's form controls to database columns as static TTabellaCampi descriptions,
 * each built on first use. It also reads and saves an exam together with its detail row.
 * TabellaDettaglioEsame picks the detail table for an exam type. LeggiEsame and
 * LeggiDettaglioEsame read one row into TValoriCampi through the table's leggi. SalvaEsame checks
 * the version of the ESAMI row, then updates the detail row and the ESAMI row inside one
 * transaction.
 */
#include "exams/DatiEsami.h"

#include "data/Notifica.h"
#include "data/Query.h"
#include "data/Transazione.h"

using namespace Qt::StringLiterals;

namespace {
// The ID-only key clause used by the version read, the version check and both updates, so they all
// address the same row. Detail rows are keyed by the exam's own id as well.
QString DoveId(int idEsame)
{
    return ClausolaChiave({{u"ID"_s, idEsame}});
}

// A measure's edit: a number typed with the comma, stored with its decimals, "0" when zero.
TCampo Misura(const QString& controllo, const QString& colonna, const QString& etichetta, int dimensione = 0)
{
    // Members not named in the designated initializer keep TCampo's defaults; for example decimali
    // is left as is, and the spirometry lambda then overrides it.
    return {.controllo = controllo,
            .colonna = colonna,
            .etichetta = etichetta,
            .tipo = tcDecimale,
            .dimensione = dimensione,
            .filtro = tfcDecimali};
}

// A whole number's edit ("0" when zero).
TCampo Intero(const QString& controllo, const QString& colonna, const QString& etichetta,
              TFiltroCampo filtro = tfcInteri, int dimensione = 0)
{
    // The filter is a parameter because the ECG tables build PQ with tfcNessuno, while every other
    // integer uses tfcInteri.
    return {.controllo = controllo,
            .colonna = colonna,
            .etichetta = etichetta,
            .tipo = tcIntero,
            .dimensione = dimensione,
            .filtro = filtro};
}

TCampo Memo(const QString& controllo, const QString& colonna, const QString& etichetta)
{
    // A free-text field with no dimensione given, so it keeps TCampo's default.
    return {.controllo = controllo, .colonna = colonna, .etichetta = etichetta, .tipo = tcTesto};
}
} // namespace

const TTabellaCampi& TabellaEsame()
{
    // The result is written to ESITO_ID from the combo's id but read from ESITO. LeggiEsame's
    // query aliases the joined TABELLABASE description as ESITO, so reading gives the text while
    // saving stores the id. The exam type is stored as the combo's text in DESCRIZIONE, which has
    // room for 100 characters.
    static const TTabellaCampi t(
        u"ESAMI"_s,
        {{.controllo = u"MLDTE_DataEsame"_s, .colonna = u"DATAESAME"_s, .etichetta = u"Data esame"_s, .tipo = tcData},
         Memo(u"MLM_Note"_s, u"NOTE"_s, u"Note"_s),
         {.controllo = u"MLCB_Esito"_s,
          .colonna = u"ESITO_ID"_s,
          .etichetta = u"Esito"_s,
          .tipo = tcIdCombo,
          .colonnaLettura = u"ESITO"_s},
         {.controllo = u"MLCB_TipoEsame"_s,
          .colonna = u"DESCRIZIONE"_s,
          .etichetta = u"Tipo esame"_s,
          .tipo = tcTestoCombo,
          .dimensione = 100}});
    return t;
}

const TTabellaCampi& TabellaVisitaMedica()
{
    // Senso cromatico and udito are stored as TABELLABASE ids (the types 6 and 7 that
    // CaricaComboSensoCromatico and CaricaComboUdito load). Trofismo and acuità visiva are stored
    // as the combo's text.
    static const TTabellaCampi t(
        u"ESAMIVISITEMEDICHE"_s,
        {{.controllo = u"MLCB_SensoCromatico"_s,
          .colonna = u"SENSOCROMATICO_ID"_s,
          .etichetta = u"Senso crom."_s,
          .tipo = tcIdCombo},
         {.controllo = u"MLCB_Udito"_s, .colonna = u"UDITO_ID"_s, .etichetta = u"Udito"_s, .tipo = tcIdCombo},
         {.controllo = u"MLCB_Trofismo"_s,
          .colonna = u"TROFISMOSTRING"_s,
          .etichetta = u"Trofismo"_s,
          .tipo = tcTestoCombo},
         // The weight is stored with its decimals (72,5 kg), so its field takes the comma and room for it.
         Misura(u"MLE_Peso"_s, u"PESO"_s, u"Peso"_s, 5),
         Intero(u"MLE_Statura"_s, u"STATURA"_s, u"Statura (cm)"_s, tfcInteri, 3),
         Intero(u"MLE_CirconferenzaAddominale"_s, u"CIRCOFERENZAADDOME"_s, u"Circonferenza addominale"_s, tfcInteri, 3),
         Memo(u"MLM_AppLocomotore"_s, u"APPARATOLOCOMOTORE"_s, u"App.\nlocomotore"_s),
         Memo(u"MLM_AppRespTor"_s, u"APPARATORESPIRATORIOTORACE"_s, u"App.\nrespiratorio\ntorace"_s),
         Memo(u"MLM_AppCardio"_s, u"APPARATOCARDIOCIRCOLATORIO"_s, u"App.\ncardiocircol."_s),
         Memo(u"MLM_OrgGenAdd"_s, u"ORGANIGENITALIADDOME"_s, u"Organi\ngenitali\ne addome"_s),
         Memo(u"MLM_Arti"_s, u"ARTI"_s, u"Arti"_s),
         {.controllo = u"MLE_PressRip"_s,
          .colonna = u"PRESSIONERIPOSO"_s,
          .etichetta = u"Pressione a riposo"_s,
          .tipo = tcTesto,
          .dimensione = 30},
         {.controllo = u"MLCB_AcuVis"_s,
          .colonna = u"ACUITAVISIVASTRING"_s,
          .etichetta = u"Acuità visiva"_s,
          .tipo = tcTestoCombo},
         Intero(u"MLE_AVNatDx"_s, u"ACUITAVISIVANATURALEOCCHIODX"_s, u"A.V. nat. dx"_s, tfcInteri, 2),
         Intero(u"MLE_AVNatSx"_s, u"ACUITAVISIVANATURALEOCCHIOSX"_s, u"nat. sx"_s, tfcInteri, 2),
         Intero(u"MLE_AVCorDx"_s, u"ACUITAVISIVACORRETTAOCCHIODX"_s, u"cor. dx"_s, tfcInteri, 2),
         Intero(u"MLE_AVCorSx"_s, u"ACUITAVISIVACORRETTAOCCHIOSX"_s, u"cor. sx"_s, tfcInteri, 2)});
    return t;
}

const TTabellaCampi& TabellaSpirometria()
{
    // Shown with two decimals; this statement has one blank after SET.
    auto misura = [](const QString& controllo, const QString& colonna, const QString& etichetta) {
        // Starts from the plain measure and only raises the shown decimals to 2.
        TCampo c = Misura(controllo, colonna, etichetta);
        c.decimali = 2;
        return c;
    };
    // The spirography is stored through Liste::Spirografia, the same list that
    // CaricaComboSpirografia loads into the combo by position.
    static const TTabellaCampi t(
        u"ESAMISPIROMETRIA"_s,
        {misura(u"MLE_PEF"_s, u"PICCOFLUSSOESPIRATORIO"_s, u"Picco flusso espiratorio (PEF)"_s),
         misura(u"MLE_FVC"_s, u"CAPACITAVITALEFORZATA"_s, u"Capacità vitale forzata (FVC)"_s),
         misura(u"MLE_FEV1"_s, u"VOLUMEESPIRATORIOMAX"_s, u"Volume espiratorio max (FEV1)"_s),
         misura(u"MLE_FEV1_FVC"_s, u"INDICETIFFENAU"_s, u"Indice tiffenau (FEV1/FVC)"_s),
         misura(u"MLE_MVV"_s, u"VENTILAZIONEVOLANTARIAMAX"_s, u"Ventilazione volontaria max (MVV)"_s),
         {.controllo = u"MLCB_Spirografia"_s,
          .colonna = u"SPIROGRAFIASTRING"_s,
          .etichetta = u"Spirografia"_s,
          .tipo = tcCodiceCombo,
          .lista = &Liste::Spirografia()}},
        u" "_s);
    return t;
}

const TTabellaCampi& TabellaECGRiposo()
{
    // The controls MLE_PQ, MLE_QT and MLE_QRS have the same names, columns and filters here as in
    // TabellaECGDopoSforzo, so a form using them maps the same way in both tables.
    static const TTabellaCampi t(u"ESAMIECGRIPOSO"_s,
                                 {Intero(u"MLE_FreqMedia"_s, u"FREQUENZAMEDIA"_s, u"Frequenza media"_s),
                                  Intero(u"MLE_PQ"_s, u"PQ"_s, u"PQ"_s, tfcNessuno),
                                  Intero(u"MLE_QT"_s, u"QT"_s, u"QT"_s), Intero(u"MLE_QRS"_s, u"QRS"_s, u"QRS"_s)});
    return t;
}

const TTabellaCampi& TabellaECGDopoSforzo()
{
    // Valutazione IRI and Modalità are read and written through Liste::ValutazioneIRI and
    // Liste::Modalita. These are the lists that CaricaComboValutazioneIRI and CaricaComboModalita
    // load.
    static const TTabellaCampi t(
        u"ESAMIECGSOTTOSFORZO"_s,
        {Intero(u"MLE_FreqMassima"_s, u"FREQUENZAMASSIMA"_s, u"Frequenza massima"_s),
         Intero(u"MLE_PQ"_s, u"PQ"_s, u"PQ"_s, tfcNessuno),
         Intero(u"MLE_QT"_s, u"QT"_s, u"QT"_s),
         Intero(u"MLE_QRS"_s, u"QRS"_s, u"QRS"_s),
         Intero(u"MLE_FC6090"_s, u"FC6090"_s, u"FC (60\"-90\")"_s),
         {.controllo = u"MLCB_ValIri"_s,
          .colonna = u"VALUTAZIONEIRISTRING"_s,
          .etichetta = u"Valutazione IRI"_s,
          .tipo = tcCodiceCombo,
          .lista = &Liste::ValutazioneIRI()},
         Intero(u"MLE_PrArtDopoSforzo"_s, u"PRESSIONEARTERIOSADOPOSFORZO"_s, u"Pr. arteriosa\ndopo sforzo"_s),
         {.controllo = u"MLCB_Modalita"_s,
          .colonna = u"MODALITASTRING"_s,
          .etichetta = u"Modalità"_s,
          .tipo = tcCodiceCombo,
          .lista = &Liste::Modalita()}});
    return t;
}

const TTabellaCampi& TabellaEcocardiogramma()
{
    // Room for the decimals ("123,45"); only digits and the comma can be typed, so a point never turns into 0.
    constexpr int Lunghezza = 6;
    auto m = [](const QString& controllo, const QString& colonna, const QString& etichetta) {
        return Misura(controllo, colonna, etichetta, Lunghezza);
    };
    // Every field goes through m, so all 27 measures get the same length of 6 and the decimal
    // filter.
    static const TTabellaCampi t(
        u"ESAMIECOCARDIOGRAMMI"_s,
        {m(u"MLE_SupCor"_s, u"SUPERFICIECORPOREA"_s, u"Superficie corporea (mq)"_s),
         m(u"MLE_VSX_DTD"_s, u"VENTSXDIAMETROTD"_s, u"Vent. SX - Diametro T.D. (cm)"_s),
         m(u"MLE_VSX_DTS"_s, u"VENTSXDIAMETROTS"_s, u"Vent. SX - Diametro T.S. (cm)"_s),
         m(u"MLE_VSX_SSIV_TD"_s, u"VENTSXSPESSORESIVTD"_s, u"Vent. SX - Spessore S.I.V. - T.D. (cm)"_s),
         m(u"MLE_VSX_SSIV_TS"_s, u"VENTSXSPESSORESIVTS"_s, u"Vent. SX - Spessore S.I.V. - T.S. (cm)"_s),
         m(u"MLE_VSX_SPP_TD"_s, u"VENTSXSPESSOREPPTD"_s, u"Vent. SX - Spessore P.P. - T.D. (cm)"_s),
         m(u"MLE_VSX_SPP_TS"_s, u"VENTSXSPESSOREPPTS"_s, u"Vent. SX - Spessore P.P. - T.S. (cm)"_s),
         m(u"MLE_VSX_FE"_s, u"VENTSXFEELLISSESP"_s, u"Vent. SX - F.E. (ellisse s.p.) (cm)"_s),
         m(u"MLE_VSX_DTD_SC"_s, u"VENTSXDIAMETROTDDIVSUPC"_s, u"Vent. SX - Diam. T.D. / Sup.C. (cm)"_s),
         m(u"MLE_VSX_FA"_s, u"VENTSXFRAZACCORCIAMENTO"_s, u"Vent. SX - Fraz. Accorciamento (%)"_s),
         m(u"MLE_VSX_FSTD_R"_s, u"VENTSXSPESSTDDIVRAGGIO"_s, u"Vent. SX - Spess. T.D. / raggio (cm)"_s),
         m(u"MLE_VSX_SIV_PP"_s, u"VENTSXSIVDIVPP"_s, u"Vent. SX - S.I.V. / P.P. (cm)"_s),
         m(u"MLE_VSX_Insp_SIV"_s, u"VENTSXINSPESSIMENTOSIV"_s, u"Vent. SX - Inspessimento S.I.V. (cm)"_s),
         m(u"MLE_VSX_Insp_PP"_s, u"VENTSXINSPESSIMENTOPP"_s, u"Vent. SX - Inspessimento P.P. (cm)"_s),
         m(u"MLE_VSX_Vol_TD"_s, u"VENTSXVOLUMETD"_s, u"Vent. SX - Volume T.D. (ml)"_s),
         m(u"MLE_VSX_Vol_TS"_s, u"VENTSXVOLUMETS"_s, u"Vent. SX - Volume T.S. (ml)"_s),
         m(u"MLE_VSX_Gitt_Sist"_s, u"VENTSXGITTATASISTOLICA"_s, u"Vent. SX - Gittata sistolica (ml)"_s),
         m(u"MLE_VSX_Massa_Mioc"_s, u"VENTSXMASSAMIOC"_s, u"Vent. SX - Massa mioc."_s),
         m(u"MLE_VSX_Massa_Vol"_s, u"VENTSXMASSADIVVOLUME"_s, u"Vent. SX - Massa / Volume (ml)"_s),
         m(u"MLE_AtrioSX_Dim_AP"_s, u"ATRIOSXDIMENSIONEAP"_s, u"Atrio SX - Dimensione A.P. (ml)"_s),
         m(u"MLE_Aorta_Diam"_s, u"AORTADIAMETRO"_s, u"Aorta - Diametro"_s),
         m(u"MLE_Aorta_Ape_Cusp"_s, u"AORTAAPERTURACUSPIDI"_s, u"Aorta - Apertura cuspidi"_s),
         m(u"MLE_Aorta_AtrioSX_Aorta"_s, u"AORTAATRIOSXDIVAORTA"_s, u"Aorta - Atrio SX / Aorta"_s),
         m(u"MLE_Doppler_Aorta"_s, u"DOPPLERAORTA"_s, u"Doppler - Aorta"_s),
         m(u"MLE_Doppler_Mitrale"_s, u"DOPPLERMITRALE"_s, u"Doppler - Mitrale"_s),
         m(u"MLE_Doppler_Tricuspide"_s, u"DOPPLERTRICUSPIDE"_s, u"Doppler - Tricuspide"_s),
         m(u"MLE_Doppler_Polmonare"_s, u"DOPPLERPOLMONARE"_s, u"Doppler - Polmonare"_s)});
    return t;
}

const TTabellaCampi& TabellaEsameUrine()
{
    // 1 sample handed in, 0 not, -2 not said; NULL reads as 0.
    static const TTabellaCampi t(u"ESAMIURINE"_s, {{.controllo = u"MLCB_CampioneConsegnato"_s,
                                                    .colonna = u"CAMPIONECONSEGNATO"_s,
                                                    .etichetta = u"Campione consegnato"_s,
                                                    .tipo = tcSiNoCombo}});
    return t;
}

const TTabellaCampi* TabellaDettaglioEsame(TTipoEsame tipo)
{
    // Any other type returns nullptr. SalvaEsame accepts a null detail table and then updates only
    // the ESAMI row.
    switch (tipo) {
    case tesaVisitaMedica:
        return &TabellaVisitaMedica();
    case tesaSpirometria:
        return &TabellaSpirometria();
    case tesaEcgRiposo:
        return &TabellaECGRiposo();
    case tesaEcgDopoSforzo:
        return &TabellaECGDopoSforzo();
    case tesaEcocardiogramma:
        return &TabellaEcocardiogramma();
    case tesaEsameUrine:
        return &TabellaEsameUrine();
    default:
        return nullptr;
    }
}

bool LeggiEsame(int idEsame, TValoriCampi& valori)
{
    SqlQuery q;
    // The outcome's description comes from TABELLABASE rows of type 9, the type CaricaComboEsito
    // loads. The LEFT OUTER join still returns an exam that has no outcome or whose id matches no
    // row. When no row is read, valori is left untouched.
    if (!LeggiRigaUnica(q, u"SELECT ESAMI.DESCRIZIONE, ESAMI.DATAESAME, TABELLABASE.DESCRIZIONE AS ESITO, ESAMI.NOTE "
                           "FROM ESAMI LEFT OUTER JOIN TABELLABASE ON ESAMI.ESITO_ID = TABELLABASE.ID AND "
                           "TABELLABASE.TIPOTABELLAID = "_s +
                               QString::number(9) + u" WHERE ESAMI.ID = "_s + QString::number(idEsame)))
        return false;
    valori = TabellaEsame().leggi(q);
    return true;
}

bool LeggiDettaglioEsame(const TTabellaCampi& tabella, int idEsame, TValoriCampi& valori)
{
    const QString& t = tabella.tabella();
    SqlQuery q;
    // The columns are qualified with the table name, and the whole row is handed to leggi, which
    // picks out the columns that the table describes.
    if (!LeggiRigaUnica(q, u"SELECT "_s + t + u".* FROM "_s + t + u" WHERE "_s + t + u".ID = "_s +
                               QString::number(idEsame)))
        return false;
    valori = tabella.leggi(q);
    return true;
}

int LeggiVersioneEsame(int idEsame)
{
    QString errore;
    // A failure is known only from errore being set. It is shown here, and the number
    // LeggiVersione returned is passed on regardless.
    const int versione = LeggiVersione(u"ESAMI"_s, DoveId(idEsame), &errore);
    if (!errore.isEmpty())
        MostraErroreDatabase(errore);
    return versione;
}

TIstruzioneSql SqlAggiornaEsame(int idEsame, const TValoriCampi& valori)
{
    return TabellaEsame().update(valori, DoveId(idEsame));
}

TIstruzioneSql SqlAggiornaDettaglio(const TTabellaCampi& tabella, int idEsame, const TValoriCampi& valori)
{
    return tabella.update(valori, DoveId(idEsame));
}

TEsitoSalvaEsame SalvaEsame(int idEsame, int versione, const TValoriCampi& esame, const TTabellaCampi* dettaglio,
                            const TValoriCampi& valoriDettaglio, QString* errore)
{
    // Stores the reason only when the caller passed errore, and always gives tseErrore.
    auto fallito = [errore](const QString& testo) {
        if (errore)
            *errore = testo;
        return tseErrore;
    };
    // Any return before conferma() leaves the transaction unconfirmed, so neither update is
    // committed.
    TransazioneSql transazione;
    if (!transazione.avviata())
        return fallito(transazione.errore());
    QString motivo;
    // The version is checked before anything is written. If the exam changed or was deleted after
    // the caller read versione, nothing is updated and the caller learns which case it was.
    switch (ControllaVersione(u"ESAMI"_s, DoveId(idEsame), versione, &motivo)) {
    case tevInvariata:
        break;
    case tevModificata:
        return tseModificato;
    case tevCancellata:
        return tseCancellato;
    case tevErrore:
        return fallito(motivo);
    }
    SqlQuery q;
    // The detail row is updated first. When no detail row has that id (0 rows affected), the save
    // stops with tseDettaglioMancante before ESAMI is touched.
    if (dettaglio) {
        const TIstruzioneSql u = SqlAggiornaDettaglio(*dettaglio, idEsame, valoriDettaglio);
        if (!q.esegui(u.sql, u.valori))
            return fallito(q.errore());
        if (q.query().numRowsAffected() < 1)
            return tseDettaglioMancante;
    }
    const TIstruzioneSql u = SqlAggiornaEsame(idEsame, esame);
    SqlQuery qEsame;
    if (!qEsame.esegui(u.sql, u.valori))
        return fallito(qEsame.errore());
    // A row deleted between the version check and this update affects 0 rows, which is reported as
    // tseCancellato.
    if (qEsame.query().numRowsAffected() < 1)
        return tseCancellato;
    // Both updates are committed together only here; if the commit fails, the reason is returned
    // as an error.
    if (!transazione.conferma())
        return fallito(transazione.errore());
    return tseSalvato;
}
