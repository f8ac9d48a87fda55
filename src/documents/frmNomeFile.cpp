/*
 * Asks the user for a new document's name in a modal dialog. The constructor lays out a white
 * panel with a labelled edit of at most 50 characters and the Salva and Annulla buttons.
 * ChiediNomeFile fills the edit with the starting name, runs the dialog and reads the trimmed text
 * back into that name.
 */
#include "documents/frmNomeFile.h"

#include "shell/ControlliFinestra.h"
#include "shell/ML_Edit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_NomeFile::TF_NomeFile(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_NomeFile"));
    setWindowTitle(QStringLiteral("Nome documento"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    QWidget* pannello = PannelloBianco(this);
    auto* etichetta = new QLabel(QStringLiteral("Nome documento"), pannello);
    etichetta->setFont(Verdana8());
    MLE_NomeDocumento = Controllo<TML_Edit>(pannello, "MLE_NomeDocumento");
    MLE_NomeDocumento->setMaxLength(50);
    etichetta->setBuddy(MLE_NomeDocumento);
    PSB_Salva = Bottone(pannello, "PSB_Salva", QStringLiteral("&Salva"), QStyle::SP_DialogSaveButton);
    PSB_Annulla = Bottone(pannello, "PSB_Annulla", QStringLiteral("&Annulla"), QStyle::SP_DialogCancelButton);
    PSB_Salva->setDefault(true);
    connect(PSB_Salva, &QPushButton::clicked, this, &QDialog::accept);
    connect(PSB_Annulla, &QPushButton::clicked, this, &QDialog::reject);
    // Salva is enabled only while the text holds something besides blanks. Salva is also the
    // default button, so Enter cannot accept an empty name or one made only of spaces.
    const auto abilita = [this] { PSB_Salva->setEnabled(!MLE_NomeDocumento->text().trimmed().isEmpty()); };
    connect(MLE_NomeDocumento, &QLineEdit::textChanged, this, abilita);
    // Run once at construction so that the dialog starts with Salva disabled. Later edits,
    // including the setText in ChiediNomeFile, re-run it through textChanged.
    abilita();

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(PSB_Salva);
    bottoni->addWidget(PSB_Annulla);
    auto* v = new QVBoxLayout(pannello);
    v->addWidget(etichetta);
    v->addWidget(MLE_NomeDocumento);
    v->addStretch();
    v->addLayout(bottoni);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pannello);
    resize(457, 159);
}

bool ChiediNomeFile(QString& nome, QWidget* parent)
{
    TF_NomeFile finestra(parent);
    finestra.MLE_NomeDocumento->setText(nome);
    if (finestra.exec() != QDialog::Accepted)
        return false;
    // The edit keeps any blanks typed around the name, so they are trimmed here. A confirmed
    // dialog therefore never yields an empty nome.
    nome = finestra.MLE_NomeDocumento->text().trimmed();
    return !nome.isEmpty();
}
