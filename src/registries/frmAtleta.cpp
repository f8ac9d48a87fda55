#include "registries/frmAtleta.h"

#include "data/Query.h"
#include "documents/Documenti.h"
#include "registries/Atleti.h"
#include "registries/CodiceFiscale.h"
#include "registries/CompletamentoComune.h"
#include "registries/Comuni.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"
#include "shell/ML_CheckBox.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Edit.h"
#include "shell/ML_Memo.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
TML_ComboBox* Combo(QWidget* parent, const QString& nome, bool maiuscolo)
{
    auto* c = Controllo<TML_ComboBox>(parent, nome);
    if (maiuscolo && c->lineEdit())
        Maiuscolo(c->lineEdit());
    return c;
}

// The item with the text, compared without regard to case; none selected when no item has it.
void SelezionaSenzaMaiuscole(QComboBox* combo, const QString& testo)
{
    if (!testo.isEmpty())
        combo->setCurrentIndex(combo->findText(testo, Qt::MatchFixedString));
}
} // namespace

TF_Atleta::TF_Atleta(QWidget* parent) : TF_SchedaRegistro(u"TF_Atleta"_s, u"Atleta"_s, TabellaAtleti(), parent)
{
    auto* pagine = new QTabWidget(AreaCampi());
    auto* scheda = PannelloBianco(pagine);
    scheda->setObjectName(u"TS_DatiAtleta"_s);
    pagine->addTab(scheda, u"Dati atleta"_s);
    auto* area = new QVBoxLayout(AreaCampi());
    area->addWidget(pagine);

    QWidget* a = scheda;
    MLE_Cognome = Controllo<TML_Edit>(a, u"MLE_Cognome"_s);
    MLE_Nome = Controllo<TML_Edit>(a, u"MLE_Nome"_s);
    MLCB_Sesso = Combo(a, u"MLCB_Sesso"_s, false);
    MLDTE_DataNascita = CampoData(a, u"MLDTE_DataNascita"_s);
    MLE_ComNas = Controllo<TML_Edit>(a, u"MLE_ComNas"_s);
    MLE_PrvNas = Controllo<TML_Edit>(a, u"MLE_PrvNas"_s);
    MLCB_NazNas = Combo(a, u"MLCB_NazNas"_s, true);
    MLE_CodFis = Controllo<TML_Edit>(a, u"MLE_CodFis"_s);
    PBB_CalcolaCF = Controllo<QToolButton>(a, u"PBB_CalcolaCF"_s);
    PBB_CalcolaCF->setText(u"CF"_s);
    PBB_CalcolaCF->setToolTip(u"Calcola il Codice Fiscale"_s);
    L_NotaCodFis = Controllo<QLabel>(a, u"L_NotaCodFis"_s);
    L_NotaCodFis->setStyleSheet(u"color: #b00000;"_s);
    L_NotaCodFis->setWordWrap(true);
    MLE_ComRes = Controllo<TML_Edit>(a, u"MLE_ComRes"_s);
    MLE_PrvRes = Controllo<TML_Edit>(a, u"MLE_PrvRes"_s);
    MLE_CapRes = Controllo<TML_Edit>(a, u"MLE_CapRes"_s);
    auto* indirizzo = Controllo<TML_Edit>(a, u"MLE_IndRes"_s);
    MLCB_TipDoc = Combo(a, u"MLCB_TipDoc"_s, false);
    auto* numeroDocumento = Controllo<TML_Edit>(a, u"MLE_NumDoc"_s);
    auto* telefono = Controllo<TML_Edit>(a, u"MLE_Telefono"_s);
    auto* cellulare = Controllo<TML_Edit>(a, u"MLE_Cellulare"_s);
    auto* email = Controllo<TML_Edit>(a, u"MLE_Email"_s);
    auto* disabile = Controllo<TML_CheckBox>(a, u"MLChB_Disabile"_s);
    disabile->setText(u"Disabile"_s);
    MLCB_Asl = Combo(a, u"MLCB_Asl"_s, true);
    auto* note = Controllo<TML_Memo>(a, u"MLM_Note"_s);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note->setTabChangesFocus(true);
    for (TML_Edit* corto : {MLE_PrvNas, MLE_PrvRes})
        corto->setMaximumWidth(50);
    MLE_CapRes->setMaximumWidth(70);

    auto* codiceFiscale = new QHBoxLayout;
    codiceFiscale->setContentsMargins(0, 0, 0, 0);
    codiceFiscale->addWidget(MLE_CodFis, 1);
    codiceFiscale->addWidget(PBB_CalcolaCF);
    auto* cf = new QWidget(a);
    cf->setLayout(codiceFiscale);

    auto* g = new QGridLayout(a);
    AggiungiCampo(g, 0, 0, u"Cognome"_s, MLE_Cognome, 3);
    AggiungiCampo(g, 1, 0, u"Nome"_s, MLE_Nome, 3);
    AggiungiCampo(g, 2, 0, u"Sesso"_s, MLCB_Sesso);
    AggiungiCampo(g, 2, 2, u"Data nascita"_s, MLDTE_DataNascita);
    AggiungiCampo(g, 3, 0, u"Nato a"_s, MLE_ComNas);
    AggiungiCampo(g, 3, 2, u"Provincia"_s, MLE_PrvNas);
    AggiungiCampo(g, 4, 0, u"Naz. Nascita"_s, MLCB_NazNas, 3);
    AggiungiCampo(g, 5, 0, u"Cod. Fiscale"_s, cf);
    g->addWidget(L_NotaCodFis, 5, 2, 1, 2);
    AggiungiCampo(g, 6, 0, u"Res. a"_s, MLE_ComRes);
    AggiungiCampo(g, 6, 2, u"Provincia"_s, MLE_PrvRes);
    AggiungiCampo(g, 7, 0, u"CAP"_s, MLE_CapRes);
    AggiungiCampo(g, 8, 0, u"Indirizzo"_s, indirizzo, 3);
    AggiungiCampo(g, 9, 0, u"Documento"_s, MLCB_TipDoc);
    AggiungiCampo(g, 9, 2, u"Numero"_s, numeroDocumento);
    AggiungiCampo(g, 10, 0, u"Telefono"_s, telefono);
    AggiungiCampo(g, 10, 2, u"Cellulare"_s, cellulare);
    AggiungiCampo(g, 11, 0, u"Email"_s, email, 3);
    g->addWidget(disabile, 12, 1);
    AggiungiCampo(g, 13, 0, u"Asl"_s, MLCB_Asl, 3);
    AggiungiCampo(g, 14, 0, u"Note"_s, note, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(14, 1);

    // The towns offered while typing; a birth place may be a town that no longer exists.
    auto* nascita = new TCompletamentoComune(MLE_ComNas, MLE_PrvNas, nullptr, true);
    // A town chosen from the list is not looked up again on leaving: its nation is set here.
    connect(nascita, &TCompletamentoComune::scelto, this, [this] {
        NazioneDelComune();
        AggiornaNotaCodiceFiscale();
    });
    new TCompletamentoComune(MLE_ComRes, MLE_PrvRes, MLE_CapRes, false);
    connect(MLE_ComNas, &TML_Edit::uscita, this, &TF_Atleta::MLE_ComNasExit);
    connect(MLE_ComRes, &TML_Edit::uscita, this, &TF_Atleta::MLE_ComResExit);
    connect(PBB_CalcolaCF, &QToolButton::clicked, this, &TF_Atleta::PBB_CalcolaCFClick);
    connect(MLE_CodFis, &QLineEdit::textChanged, this, &TF_Atleta::AggiornaNotaCodiceFiscale);
    for (TML_Edit* dato : {MLE_Cognome, MLE_Nome, MLE_PrvNas})
        connect(dato, &TML_Edit::uscita, this, &TF_Atleta::AggiornaNotaCodiceFiscale);
    connect(MLCB_Sesso, &QComboBox::currentTextChanged, this, &TF_Atleta::AggiornaNotaCodiceFiscale);
    connect(MLDTE_DataNascita, &TML_DTEdit::uscita, this, &TF_Atleta::AggiornaNotaCodiceFiscale);

    OrdinaTab(
        {MLE_Cognome,   MLE_Nome,   MLCB_Sesso, MLDTE_DataNascita, MLE_ComNas, MLE_PrvNas,  MLCB_NazNas,     MLE_CodFis,
         PBB_CalcolaCF, MLE_ComRes, MLE_PrvRes, MLE_CapRes,        indirizzo,  MLCB_TipDoc, numeroDocumento, telefono,
         cellulare,     email,      disabile,   MLCB_Asl,          note});
    resize(620, 560);
}

void TF_Atleta::CaricaListe()
{
    CaricaComboSesso(MLCB_Sesso);
    CaricaComboDocumento(MLCB_TipDoc);
    CaricaComboAsl(MLCB_Asl);
    CaricaComboNazioni(MLCB_NazNas);
}

void TF_Atleta::MostraRiga(const SqlQuery& q)
{
    TF_SchedaRegistro::MostraRiga(q);
    // Sex and nation are matched without regard to case; the province only goes with a town.
    SelezionaSenzaMaiuscole(MLCB_Sesso, q.testo(u"SESSOSTRING"_s));
    SelezionaSenzaMaiuscole(MLCB_NazNas, q.testo(u"NAZIONENASCITA"_s));
    // A nation the list does not have stays as written (the field takes free text): shown empty, a save would
    // write nothing over it.
    if (const QString nazione = q.testo(u"NAZIONENASCITA"_s); MLCB_NazNas->currentIndex() < 0 && !nazione.isEmpty())
        MLCB_NazNas->setEditText(nazione);
    if (MLE_ComNas->text().isEmpty())
        MLE_PrvNas->clear();
    AggiornaNotaCodiceFiscale();
}

QStringList TF_Atleta::MotiviRifiuto() const
{
    QStringList motivi;
    if (MLE_Cognome->text().isEmpty())
        motivi << u"Cognome non valorizzato."_s;
    if (MLE_Nome->text().isEmpty())
        motivi << u"Nome non valorizzato."_s;
    if (!MLDTE_DataNascita->DataValue().isValid())
        motivi << u"Data nascita non valorizzata."_s;
    return motivi;
}

void TF_Atleta::DopoInserimento()
{
    const QString radice = PathDocumentiImpostato();
    // Without a documents root there is no tree to add the folder to; the print run asks for it when needed.
    if (radice.isEmpty())
        return;
    QString percorso, errore;
    if (!CreaCartellaAtleta(radice, MLE_Cognome->text(), MLE_Nome->text(), MLDTE_DataNascita->DataValue(), percorso,
                            &errore))
        MostraMessaggio(u"L'atleta è stato salvato, ma la sua cartella dei documenti non è stata creata: "_s + errore,
                        {IDB_OK}, tmsgInformazione);
}

void TF_Atleta::MLE_ComNasExit()
{
    // Only a town typed since it was loaded or looked up is looked up: a stored birth abroad (province EE, its
    // nation) or a province chosen among towns of the same name stays as it is.
    // No town, no province.
    if (MLE_ComNas->text().isEmpty())
        MLE_PrvNas->clear();
    if (!MLE_ComNas->isModified())
        return;
    MLE_ComNas->setModified(false);
    const std::optional<Comune> c = TrovaComune(MLE_ComNas->text(), MLE_PrvNas->text(), true);
    if (c) {
        MLE_ComNas->setText(c->nome);
        MLE_PrvNas->setText(c->provincia);
    } else {
        MLE_PrvNas->clear();
    }
    NazioneDelComune();
    AggiornaNotaCodiceFiscale();
}

void TF_Atleta::NazioneDelComune()
{
    if (MLE_ComNas->text().isEmpty())
        return;
    const int italia = MLCB_NazNas->findText(u"ITALIA"_s, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (italia >= 0)
        MLCB_NazNas->setCurrentIndex(italia);
}

void TF_Atleta::MLE_ComResExit()
{
    // Only a town typed since it was loaded or looked up: the stored postcode of a town with several stays.
    if (!MLE_ComRes->isModified())
        return;
    MLE_ComRes->setModified(false);
    const std::optional<Comune> c = TrovaComune(MLE_ComRes->text(), MLE_PrvRes->text(), false);
    if (c)
        MLE_ComRes->setText(c->nome);
    MLE_PrvRes->setText(c ? c->provincia : QString());
    MLE_CapRes->setText(c ? CapDaMostrare(c->cap, MLE_CapRes->text()) : QString());
}

void TF_Atleta::PBB_CalcolaCFClick()
{
    QString mancanti;
    if (MLE_Cognome->text().isEmpty())
        mancanti += u"COGNOME\r\n"_s;
    if (MLE_Nome->text().isEmpty())
        mancanti += u"NOME\r\n"_s;
    if (MLCB_Sesso->currentText().isEmpty())
        mancanti += u"SESSO\r\n"_s;
    if (MLE_ComNas->text().isEmpty())
        mancanti += u"COMUNE NASCITA\r\n"_s;
    if (!MLDTE_DataNascita->DataValue().isValid())
        mancanti += u"DATA NASCITA\r\n"_s;
    const QString catastale = CercaCodiceBelfiore(MLE_ComNas->text(), MLE_PrvNas->text(), MLCB_NazNas->currentText());
    const QString codice = CalcolaCodiceFiscale(MLE_Nome->text(), MLE_Cognome->text(), MLCB_Sesso->currentText(),
                                                MLE_CodFis->text(), MLDTE_DataNascita->DataValue(), catastale);
    // A town written but not resolved to one code: the part of the code it gives is what is missing.
    if (catastale.isEmpty() && !MLE_ComNas->text().isEmpty() && codice.mid(11, 4) == u"****"_s)
        mancanti += MotivoComuneNonRisolto();
    if (!mancanti.isEmpty()) {
        // A code with placeholders would be saved, and printed on certificates and receipts, as it is: the field
        // keeps what it held and the message says what to complete.
        MostraMessaggio(
            u"ATTENZIONE! I seguenti campi per il calcolo del codice fiscale non sono impostati:\r\n\r\n"_s + mancanti,
            {IDB_OK}, tmsgInformazione);
        if (codice.contains(u'*'))
            return;
    }
    MLE_CodFis->setText(codice);
}

QString TF_Atleta::MotivoComuneNonRisolto() const
{
    const QList<Comune> comuni = TrovaComuni(MLE_ComNas->text(), MLE_PrvNas->text(), true);
    if (comuni.size() > 1)
        return u"PROVINCIA NASCITA (più comuni si chiamano "_s + MLE_ComNas->text() + u": indicare la provincia)\r\n"_s;
    if (!MLE_PrvNas->text().isEmpty() && !TrovaComuni(MLE_ComNas->text(), QString(), true).isEmpty())
        return u"PROVINCIA NASCITA (il comune "_s + MLE_ComNas->text() + u" non è in provincia di "_s +
               MLE_PrvNas->text() + u")\r\n"_s;
    return u"COMUNE NASCITA ("_s + MLE_ComNas->text() +
           u" non è tra i comuni italiani: per una nascita all'estero indicare la nazione)\r\n"_s;
}

bool TF_Atleta::ConfermaSalvataggio()
{
    const QString difetto = DifettoCodiceFiscale(MLE_CodFis->text());
    if (difetto.isEmpty())
        return true;
    // "No" comes first: a wrong code would print on certificates and receipts.
    return MostraMessaggio(u"Il codice fiscale "_s + MLE_CodFis->text().trimmed() + u" non è valido: "_s + difetto +
                               u"\r\nSarebbe stampato così su certificati e ricevute.\r\nSalvare comunque?"_s,
                           {IDB_NO, IDB_SI}, tmsgDomanda) == IDB_SI;
}

void TF_Atleta::AggiornaNotaCodiceFiscale()
{
    QString nota;
    if (!MLE_CodFis->text().trimmed().isEmpty()) {
        // Computed without the field's own town part, so that a code is compared with the data only.
        QString errore;
        const QString catastale =
            CercaCodiceBelfiore(MLE_ComNas->text(), MLE_PrvNas->text(), MLCB_NazNas->currentText(), &errore);
        nota = NotaCodiceFiscale(MLE_CodFis->text(),
                                 CalcolaCodiceFiscale(MLE_Nome->text(), MLE_Cognome->text(), MLCB_Sesso->currentText(),
                                                      QString(), MLDTE_DataNascita->DataValue(), catastale));
    }
    L_NotaCodFis->setText(nota);
}

bool ApriAtleta(TTipoStatoRecord stato, int& id, QWidget* parent)
{
    return ApriScheda<TF_Atleta>(stato, id, parent ? parent : QApplication::activeWindow());
}
