/*
 * Builds the modal print selection, fills one row per document in the order of TTipo_Prototipi,
 * and reads back the checked rows with their copies. ScegliStampe runs these steps in the needed
 * order: constructor, CaricaStampe, exec, then LeggiSelezione only after acceptance. A certificate
 * row is checked according to the record's verdict. The other rows take their default from the
 * document's prototype data, and every row's copies start from the print settings.
 */
#include "printing/SelezionaStampe.h"

#include "data/Settings.h"
#include "data/Utilita.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TF_SelezionaStampe::TF_SelezionaStampe(QWidget* parent, const QString& idoneita) : QDialog(parent), m_idoneita(idoneita)
{
    setObjectName(QStringLiteral("TF_SelezionaStampe"));
    setWindowTitle(QStringLiteral("Seleziona Stampe"));
    setModal(true);

    // The table starts with no rows because CaricaStampe adds them, so a dialog shown without it
    // offers nothing and LeggiSelezione returns an empty list.
    ASG_Stampe = new QTableWidget(0, 3, this);
    ASG_Stampe->setObjectName(QStringLiteral("ASG_Stampe"));
    ASG_Stampe->setHorizontalHeaderLabels(
        {QStringLiteral("Sel."), QStringLiteral("Descrizione"), QStringLiteral("Nr.Copie")});
    ASG_Stampe->verticalHeader()->hide();
    ASG_Stampe->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASG_Stampe->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing or double-clicking edits only cells whose item has ItemIsEditable, and CaricaStampe
    // gives that flag to the copies column alone.
    ASG_Stampe->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    ASG_Stampe->setColumnWidth(0, 34);
    ASG_Stampe->setColumnWidth(1, 272);
    ASG_Stampe->horizontalHeader()->setStretchLastSection(true);

    QPushButton* conferma = Bottone(this, "PSB_Conferma", QStringLiteral("&Conferma"), QStyle::SP_DialogOkButton);
    QPushButton* annulla = Bottone(this, "PSB_Annulla", QStringLiteral("&Annulla"), QStyle::SP_DialogCancelButton);
    connect(conferma, &QPushButton::clicked, this, &QDialog::accept);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(conferma);
    bottoni->addWidget(annulla);
    auto* v = new QVBoxLayout(this);
    v->addWidget(ASG_Stampe, 1);
    v->addLayout(bottoni);
    resize(393, 318);
}

void TF_SelezionaStampe::CaricaStampe()
{
    TSettingStampe impostazioni;
    CaricaSettingStampe(impostazioni);
    // The certificate of the verdict; none before the verdict or with the judgement suspended.
    TTipo_Prototipi certificato = tproCartellaSanitaria;
    const bool conCertificato = CertificatoDelGiudizio(m_idoneita, certificato);
    ASG_Stampe->setRowCount(NumeroPrototipi);
    for (int r = 0; r < NumeroPrototipi; ++r) {
        const TTipo_Prototipi tipo = TTipo_Prototipi(r);
        const DatiPrototipo& p = PrototipoStampa(tipo);
        // Certificates ignore the prototype's default, so only the one stating the verdict is
        // checked. With "Non Idoneo", certificato is tproNonIdoneitaAgonistica, so that row is
        // checked and the two fitness rows are not. With "Sospeso" or no verdict, all three stay
        // unchecked.
        const bool proposto =
            tipo == tproIdoneitaAgonistica || tipo == tproNonIdoneitaAgonistica || tipo == tproIdoneitaNonAgonistica
                ? conCertificato && tipo == certificato
                : p.selezionato;
        auto* scelta = new QTableWidgetItem;
        scelta->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        scelta->setCheckState(proposto ? Qt::Checked : Qt::Unchecked);
        auto* descrizione = new QTableWidgetItem(p.descrizione);
        descrizione->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The document's enum value travels with the row, so LeggiSelezione does not depend on the
        // row position.
        descrizione->setData(Qt::UserRole, r);
        // Every row starts from the same copies count in the settings, and the user may change it
        // row by row.
        auto* copie = new QTableWidgetItem(QString::number(impostazioni.NumeroCopie));
        copie->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        ASG_Stampe->setItem(r, 0, scelta);
        ASG_Stampe->setItem(r, 1, descrizione);
        ASG_Stampe->setItem(r, 2, copie);
    }
}

void TF_SelezionaStampe::LeggiSelezione(QList<TObjSelezioneStampe>& lista) const
{
    lista.clear();
    for (int r = 0; r < ASG_Stampe->rowCount(); ++r) {
        // Each row has its items here, because CaricaStampe fills all three columns of every row
        // it creates.
        if (ASG_Stampe->item(r, 0)->checkState() != Qt::Checked)
            continue;
        lista << TObjSelezioneStampe{TTipo_Prototipi(ASG_Stampe->item(r, 1)->data(Qt::UserRole).toInt()),
                                     StrToIntZero(ASG_Stampe->item(r, 2)->text())};
    }
}

void TF_SelezionaStampe::accept()
{
    // A certificate that contradicts the verdict is not refused here: the record editor lists it with the other
    // failed checks of the fitness rules, and the doctor decides.
    QDialog::accept();
}

bool ScegliStampe(QList<TObjSelezioneStampe>& lista, QWidget* parent, const QString& idoneita)
{
    TF_SelezionaStampe finestra(parent, idoneita);
    finestra.CaricaStampe();
    // Cancelling leaves lista untouched and returns false.
    if (finestra.exec() != QDialog::Accepted)
        return false;
    finestra.LeggiSelezione(lista);
    return true;
}
