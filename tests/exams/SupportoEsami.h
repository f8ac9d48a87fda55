#pragma once

// Shared by the exam window tests: exams created as the record editor creates them, and the windows' controls
// driven as the user drives them (the windows themselves through FinestraModale).

#include "data/Costanti.h"
#include "data/Orologio.h"
#include "data/Settings.h"
#include "data/Utilita.h"
#include "exams/frmEsameGenerico.h"
#include "records/EsamiCartella.h"
#include "shell/MLMessage.h"
#include "support/Comandi.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ProvaEsami {

// The key of the outcome "Non patologico", as a new exam gets it.
inline int EsitoNonPatologico(DatabaseDiProva& db)
{
    return db.conta(QStringLiteral("SELECT ID FROM TABELLABASE WHERE DESCRIZIONE = 'Non patologico' AND "
                                   "TIPOTABELLAID = 9"));
}

inline int IdTabellaBase(DatabaseDiProva& db, int tipo, const QString& descrizione)
{
    return db.conta(QStringLiteral("SELECT ID FROM TABELLABASE WHERE TIPOTABELLAID = ") + QString::number(tipo) +
                    QStringLiteral(" AND DESCRIZIONE = ") + QuotaSQL(descrizione));
}

// An exam of record 1/2013 with its detail row, written with the statements of the record editor: dated today (the
// program's clock), outcome "Non patologico", empty note; the visit's findings from the settings' default texts.
inline bool CreaEsame(DatabaseDiProva& db, int id, TTipoEsame tipo, const QString& descrizione)
{
    // The record first, when there is none: an exam is never written without it.
    if (!db.esegui(QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) SELECT 1, "
                                  "2013, '01/01/2013', 12, 0 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM "
                                  "CARTELLE WHERE ANNO = 2013 AND NUMERO = 1)")))
        return false;
    if (!db.esegui(QStringLiteral("INSERT INTO ESAMI (ID, DESCRIZIONE, DATAESAME, NOTE, OBBLIGATORIO, "
                                  "CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (") +
                   QString::number(id) + QStringLiteral(", ") + QuotaSQL(descrizione) + QStringLiteral(", ") +
                   DataSQL(Orologio::Oggi()) + QStringLiteral(", '', 0, 1, 2013, ") +
                   QString::number(EsitoNonPatologico(db)) + u')'))
        return false;
    // The detail row exactly as the record editor writes it.
    TSettingsDefault testi;
    CaricaSettingsDefault(testi);
    const QString dettaglio = ComponiDettaglioEsame(tipo, id, testi);
    return dettaglio.isEmpty() || db.esegui(dettaglio);
}

inline bool CreaEsame(DatabaseDiProva& db, int id, TTipoEsame tipo)
{
    return CreaEsame(db, id, tipo, DatiEsame(tipo).descrizione);
}

template <typename T> T* Controllo(QWidget* finestra, const char* nome)
{
    T* c = finestra->findChild<T*>(QString::fromLatin1(nome));
    if (!c)
        qWarning("Controllo %s non trovato", nome);
    return c;
}

// Types into a field as the user does: the field takes the focus, its text is selected and typed over.
inline void Scrivi(QLineEdit* campo, const QString& testo)
{
    campo->setFocus();
    campo->selectAll();
    if (testo.isEmpty())
        QTest::keyClick(campo, Qt::Key_Delete);
    else
        QTest::keyClicks(campo, testo);
}

inline void Scrivi(QPlainTextEdit* memo, const QString& testo)
{
    memo->setFocus();
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::keyClicks(memo, testo);
}

// Chooses an item of a list with the arrow keys, as from the keyboard.
inline bool Scegli(QComboBox* combo, const QString& voce)
{
    return ScegliConFrecce(combo, voce);
}

inline void Clic(QWidget* finestra, const char* bottone)
{
    if (auto* b = Controllo<QAbstractButton>(finestra, bottone))
        QTest::mouseClick(b, Qt::LeftButton);
}

// The named controls the Tab key visits from the first one, as many as asked (a control's inner parts count as
// the control).
inline QStringList OrdineTab(QWidget* primo, int quanti)
{
    QStringList nomi;
    primo->setFocus();
    for (int i = 0; i < quanti; ++i) {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            break;
        QWidget* nominato = w;
        while (nominato && nominato->objectName().isEmpty())
            nominato = nominato->parentWidget();
        nomi << (nominato ? nominato->objectName() : QString());
        QTest::keyClick(w, Qt::Key_Tab);
    }
    return nomi;
}

} // namespace ProvaEsami
