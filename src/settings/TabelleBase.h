#pragma once

#include "data/Costanti.h"

#include <QWidget>

class QPushButton;
class QTableWidget;
class TML_ComboBox;

// The tab "Tabelle base" of the settings window: the values of the chosen kind, its default (ticked in the grid,
// written when another kind is chosen and by SalvaDefault when the settings window closes), new values and the
// deletion of those nothing refers to.
class TTabTabelleBase : public QWidget
{
    Q_OBJECT
public:
    explicit TTabTabelleBase(QWidget* parent = nullptr);

    // The kind of the selected item; ttbaNull when none.
    TTipoTabellaTase TipoTabellaCorrente() const;
    // Writes the ticks of the kind shown in the grid; false (the reason shown) when they could not be written.
    bool SalvaDefault();

    void MLCB_TipoTabellaBaseCloseUp();
    void PSB_NuovoTabBasClick();
    void PSB_EliminaTabBasClick();

private:
    void CasellaCambiata(int riga, int colonna);
    void AggiornaBottoni();
    void CaricaGriglia();

    TML_ComboBox* MLCB_TipoTabellaBase = nullptr;
    QTableWidget* ASG_TabelleBase = nullptr;
    QPushButton* PSB_NuovoTabBas = nullptr;
    QPushButton* PSB_EliminaTabBas = nullptr;
    // The kind whose values the grid shows.
    TTipoTabellaTase _tipoTabOld = ttbaNull;
};
