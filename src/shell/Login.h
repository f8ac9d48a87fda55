#pragma once

#include <QDialog>

class TML_Edit;
class QLabel;

// The login window: checks a user name and password against UTENTI. When UTENTI is empty it offers to create
// the first administrator account, since otherwise nobody could ever enter.
class TF_Login : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Login(QWidget* parent = nullptr);

    void B_OKClick();
    void B_AnnullaClick();
    // Opens the first-administrator window when UTENTI has no row; true when an account was created.
    bool ControllaPrimoAccesso();

    TML_Edit* MLE_User = nullptr;
    TML_Edit* MLE_Password = nullptr;
    QLabel* L_Versione = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    bool m_primoAccessoControllato = false;
};

// "Versione 1.0.0 Build 1 del dd/mm/yyyy": the compiled-in version and the executable's last-modified date.
QString GetVersione();

// Asks name, password and confirmation of the first administrator and stores the account.
class TF_PrimoAmministratore : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PrimoAmministratore(QWidget* parent = nullptr);

    void PSB_SalvaClick();

    TML_Edit* MLE_User = nullptr;
    TML_Edit* MLE_Password = nullptr;
    TML_Edit* MLE_Conferma = nullptr;
};

// Number of rows of UTENTI; -1 when the table cannot be read (the error is shown).
int NumeroUtenti();
// Inserts an account with its password hashed. False with the database's message.
bool InserisciUtente(const QString& nome, const QString& password, bool amministratore, QString* errore);
