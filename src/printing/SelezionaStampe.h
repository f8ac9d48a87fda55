#pragma once

#include "printing/Segnalibri.h"

#include <QDialog>
#include <QList>

class QTableWidget;

// One chosen template and its number of copies.
struct TObjSelezioneStampe
{
    TTipo_Prototipi prototipo = tproCartellaSanitaria;
    int nr_copie = 0;
};

// The print selection: the five documents with a check box and the number of copies. It proposes the clinical
// file and the certificate of the record's verdict; a certificate that contradicts it is the record editor's to
// check (with the other rules) before anything is printed.
class TF_SelezionaStampe : public QDialog
{
    Q_OBJECT
public:
    explicit TF_SelezionaStampe(QWidget* parent = nullptr, const QString& idoneita = QString());

    void CaricaStampe();
    // The checked rows from top to bottom; copies not written as a whole number count as 0.
    void LeggiSelezione(QList<TObjSelezioneStampe>& lista) const;

    QTableWidget* ASG_Stampe = nullptr;

public slots:
    void accept() override;

private:
    QString m_idoneita;
};

// Shows the selection for a record of the verdict (the text of its "Idoneità" field); true, with the chosen
// templates in lista, on "Conferma".
bool ScegliStampe(QList<TObjSelezioneStampe>& lista, QWidget* parent = nullptr, const QString& idoneita = QString());
