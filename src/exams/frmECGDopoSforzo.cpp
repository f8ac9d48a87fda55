/*
 * Builds the window of the ECG after exertion on top of the shared exam window. The constructor
 * places the trace and recovery measures in the inherited detail area and puts them in the tab
 * chain. Leaving the beat count fills the read-only index box and proposes a class in the IRI
 * list. PreparaControlli fills the IRI and mode lists after the shared lists. CaricaDati shows the
 * index of the loaded count beside the stored class.
 */
#include "exams/frmECGDopoSforzo.h"

#include "data/Utilita.h"
#include "exams/Esami.h"
#include "exams/IRI.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_ECGDopoSforzo::TF_ECGDopoSforzo(QWidget* parent) : TF_EsameGenerico(parent)
{
    setObjectName(QStringLiteral("TF_ECGDopoSforzo"));
    setWindowTitle(QStringLiteral("ECG Dopo Sforzo"));
    QWidget* area = AreaDettaglio();

    // In the order of the test: the trace at peak, the recovery, then pressure and mode.
    auto* gbTracciato = new QGroupBox(QStringLiteral("Tracciato"), area);
    // NuovaMisura creates each edit in the detail area with the given object name and the text
    // "0"; the name is the control name the detail table's declaration refers to.
    MLE_FreqMassima = NuovaMisura(QStringLiteral("MLE_FreqMassima"));
    MLE_PQ = NuovaMisura(QStringLiteral("MLE_PQ"));
    MLE_QT = NuovaMisura(QStringLiteral("MLE_QT"));
    MLE_QRS = NuovaMisura(QStringLiteral("MLE_QRS"));
    auto* gT = new QGridLayout(gbTracciato);
    AggiungiRiga(gT, 0, 0, QStringLiteral("Frequenza massima"), MLE_FreqMassima, QStringLiteral("bpm"));
    AggiungiRiga(gT, 1, 0, QStringLiteral("PQ"), MLE_PQ, QStringLiteral("ms"));
    AggiungiRiga(gT, 2, 0, QStringLiteral("QT"), MLE_QT, QStringLiteral("ms"));
    AggiungiRiga(gT, 3, 0, QStringLiteral("QRS"), MLE_QRS, QStringLiteral("ms"));
    gT->setColumnStretch(3, 1);

    auto* gbRecupero = new QGroupBox(QStringLiteral("Recupero"), area);
    MLE_FC6090 = NuovaMisura(QStringLiteral("MLE_FC6090"));
    // A plain line edit, not a measure: it gets no starting "0" and sits in the recovery box. It
    // only shows the computed index.
    MLE_ValIRINumero = new QLineEdit(gbRecupero);
    MLE_ValIRINumero->setObjectName(QStringLiteral("MLE_ValIRINumero"));
    MLE_ValIRINumero->setReadOnly(true);
    MLE_ValIRINumero->setFocusPolicy(Qt::NoFocus); // computed: the Tab key skips it
    MLCB_ValIri = new TML_ComboBox(gbRecupero);
    MLCB_ValIri->setObjectName(QStringLiteral("MLCB_ValIri"));
    // Wide enough for 14 characters, so the longest class names fit.
    MLCB_ValIri->setMinimumContentsLength(14);
    MLE_PrArtDopoSforzo = NuovaMisura(QStringLiteral("MLE_PrArtDopoSforzo"));
    MLCB_Modalita = new TML_ComboBox(gbRecupero);
    MLCB_Modalita->setObjectName(QStringLiteral("MLCB_Modalita"));
    MLCB_Modalita->setMinimumContentsLength(20);
    auto* valutazione = new QHBoxLayout;
    valutazione->addWidget(MLE_ValIRINumero);
    valutazione->addWidget(MLCB_ValIri, 1);
    auto* gR = new QGridLayout(gbRecupero);
    AggiungiRiga(gR, 0, 0, QStringLiteral("FC (60\"-90\")"), MLE_FC6090, QStringLiteral("battiti"));
    auto* lValutazione = new QLabel(QStringLiteral("Valutazione IRI"), gbRecupero);
    lValutazione->setBuddy(MLCB_ValIri);
    gR->addWidget(lValutazione, 1, 0);
    gR->addLayout(valutazione, 1, 1, 1, 2);
    // The line break in the label keeps the first column narrow.
    AggiungiRiga(gR, 2, 0, QStringLiteral("Pr. arteriosa\ndopo sforzo"), MLE_PrArtDopoSforzo, QStringLiteral("mmHg"));
    AggiungiRiga(gR, 3, 0, QStringLiteral("Modalità"), MLCB_Modalita);
    gR->setColumnStretch(3, 1);

    // One width cap for every numeric box, the computed index included, so the column lines up.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{MLE_FreqMassima, MLE_PQ, MLE_QT, MLE_QRS, MLE_FC6090,
                                                          MLE_ValIRINumero, MLE_PrArtDopoSforzo})
        e->setMaximumWidth(80);

    auto* colonna = new QVBoxLayout(area);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(gbTracciato);
    colonna->addWidget(gbRecupero);

    // The index follows the count only when the user leaves the field, not on every keystroke.
    connect(MLE_FC6090, &TML_Edit::uscita, this, &TF_ECGDopoSforzo::MLE_FC6090Exit);
    // The base chain runs date, outcome, exam type and its button, then these controls, then note,
    // Salva and Annulla. The index box is left out, matching its NoFocus policy.
    OrdinaTab({MLE_FreqMassima, MLE_PQ, MLE_QT, MLE_QRS, MLE_FC6090, MLCB_ValIri, MLE_PrArtDopoSforzo, MLCB_Modalita});
    resize(540, 560);
}

void TF_ECGDopoSforzo::MLE_FC6090Exit()
{
    // Traced: a count of 50 gives 360000 / 550 = 654 tenths, shown as "65,4", and class 3 because
    // 50 is below 55. A count of 0 shows "0", unlike CaricaDati, which leaves the box empty.
    const int battiti = StrToIntZero(MLE_FC6090->text());
    MLE_ValIRINumero->setText(IRIInTesto(CalcolaIRI(battiti)));
    // Only the class is proposed here; the doctor can still choose another one.
    SelezionaIdCombo(MLCB_ValIri, ClasseIRI(battiti));
}

void TF_ECGDopoSforzo::PreparaControlli()
{
    // The base fills the outcome list and hides the exam-type controls for this kind. Apri calls
    // this before CaricaDati, so both lists are filled by the time the stored values are shown.
    TF_EsameGenerico::PreparaControlli();
    CaricaComboValutazioneIRI(MLCB_ValIri);
    CaricaComboModalita(MLCB_Modalita);
}

void TF_ECGDopoSforzo::CaricaDati()
{
    // This loads the ESAMI and detail rows only in editing state. Otherwise the count keeps
    // NuovaMisura's "0" and the index box stays empty.
    TF_EsameGenerico::CaricaDati();
    // The index of the stored count, beside the stored class (which stays as it was chosen); none without a
    // count.
    const int battiti = StrToIntZero(MLE_FC6090->text());
    // ClasseIRI is deliberately not called here, so loading never overwrites the class saved with
    // the exam.
    MLE_ValIRINumero->setText(battiti > 0 ? IRIInTesto(CalcolaIRI(battiti)) : QString());
}

bool ApriECGDopoSforzo(int idEsame, TTipoStatoRecord stato)
{
    // The dialog lives on the stack for the modal run. tesaEcgDopoSforzo selects the detail table
    // and the window title.
    TF_ECGDopoSforzo finestra(QApplication::activeWindow());
    return finestra.Apri(idEsame, stato, tesaEcgDopoSforzo);
}
