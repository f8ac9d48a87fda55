#pragma once

#include <QColor>

class QWidget;

// The shared look of the input controls: a focused field is light blue with a bold font.
inline const QColor ColoreFuoco(114, 196, 243);
void ApplicaStileFuoco(QWidget* controllo, bool fuoco);
