/*
 * Adds a value to a base table. The window asks for one required description and saves it with the
 * table kind taken from _tipoTabBase and with ISDEFAULT set to 0. ApriTabellaBase creates the
 * window on the stack, sets the kind and runs it.
 */
#include "registries/frmTabellaBase.h"

#include "data/Query.h"
#include "registries/Registri.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TF_TabellaBase::TF_TabellaBase(QWidget* parent)
    : TF_SchedaRegistro(u"TF_TabellaBase"_s, u"Tabella Base"_s, TabellaBaseValori(), parent)
{
    QWidget* a = AreaCampi();
    auto* g = new QGridLayout(a);
    MLE_Descrizione = Controllo<TML_Edit>(a, u"MLE_Descrizione"_s);
    AggiungiCampo(g, 0, 0, u"Descrizione"_s, MLE_Descrizione);
    g->setColumnStretch(1, 1);
    g->setRowStretch(1, 1);
    OrdinaTab({MLE_Descrizione});
    resize(420, 110);
}

QStringList TF_TabellaBase::MotiviRifiuto() const
{
    QStringList motivi;
    if (MLE_Descrizione->text().isEmpty())
        motivi << u"Descrizione non valorizzata."_s;
    return motivi;
}

TValoriCampi TF_TabellaBase::ValoriDaSalvare() const
{
    TValoriCampi valori = TF_SchedaRegistro::ValoriDaSalvare();
    // The kind is stored as its enum's integer value.
    valori.insert(u"TIPOTABELLAID"_s, static_cast<int>(_tipoTabBase));
    valori.insert(u"ISDEFAULT"_s, 0);
    return valori;
}

bool ApriTabellaBase(TTipoStatoRecord stato, TTipoTabellaTase tipo, int& id, QWidget* parent)
{
    TF_TabellaBase finestra(parent ? parent : QApplication::activeWindow());
    // The kind must be set before Apri, because ValoriDaSalvare reads it when saving; if left
    // unset, the stored kind would be ttbaNull.
    finestra._tipoTabBase = tipo;
    return finestra.Apri(stato, id);
}
