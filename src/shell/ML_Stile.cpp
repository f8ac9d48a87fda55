#include "shell/ML_Stile.h"

#include <QPalette>
#include <QWidget>

void ApplicaStileFuoco(QWidget* controllo, bool fuoco)
{
    QPalette p = controllo->palette();
    p.setColor(QPalette::Base, fuoco ? ColoreFuoco : QColor(Qt::white));
    controllo->setPalette(p);
    QFont f = controllo->font();
    f.setBold(fuoco);
    controllo->setFont(f);
}
