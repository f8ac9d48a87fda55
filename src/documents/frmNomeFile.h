#pragma once

#include <QDialog>

class TML_Edit;
class QPushButton;

// The name of a new document (a scan).
class TF_NomeFile : public QDialog
{
    Q_OBJECT
public:
    explicit TF_NomeFile(QWidget* parent = nullptr);

    TML_Edit* MLE_NomeDocumento = nullptr;
    QPushButton* PSB_Salva = nullptr;
    QPushButton* PSB_Annulla = nullptr;
};

// Asks for a document's name, starting from nome. True when confirmed: nome is then the typed text without its
// surrounding blanks (never empty: "Salva" waits for a name).
bool ChiediNomeFile(QString& nome, QWidget* parent = nullptr);
