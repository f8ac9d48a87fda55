#pragma once

// Driving the record windows offscreen, as the user does.
#include "data/Utilita.h"
#include "records/GestioneCartella.h"
#include "support/DatabaseDiProva.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

// Runs the action on the record editor once it is open and modal. A window the action leaves open is cancelled
// (and *lasciataAperta set), so that a failing check never hangs the test.
inline void QuandoSiApre(std::function<void(TF_GestioneCartella*)> azione, bool* eseguita,
                         bool* lasciataAperta = nullptr)
{
    *eseguita = false;
    auto tentativi = std::make_shared<int>(0);
    auto prova = std::make_shared<std::function<void()>>();
    // The attempt refers to itself weakly: each queued call holds it, and it is freed after the last one.
    std::weak_ptr<std::function<void()>> stessa = prova;
    *prova = [=] {
        QPointer<TF_GestioneCartella> f = qobject_cast<TF_GestioneCartella*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible()) {
            auto p = stessa.lock();
            if (p && ++*tentativi < 500)
                QTimer::singleShot(10, [p] { (*p)(); });
            return;
        }
        azione(f);
        *eseguita = true;
        if (f && f->isVisible()) {
            if (lasciataAperta)
                *lasciataAperta = true;
            f->reject();
        }
    };
    QTimer::singleShot(0, [prova] { (*prova)(); });
}

// While it lives, cancels every modal window but the record editor as soon as it opens: an exam window opened
// from the editor's exam tab is closed as the user closes it without saving.
class AnnullaFinestreEsame
{
public:
    AnnullaFinestreEsame()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || qobject_cast<TF_GestioneCartella*>(w))
                return;
            ++m_annullate;
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        });
        m_timer.start();
    }
    int annullate() const { return m_annullate; }

private:
    QTimer m_timer;
    int m_annullate = 0;
};

// Chooses an item through the combo's own list, as a click in the dropped-down list does: the list closes and
// the combo reports the choice.
inline bool Scegli(QComboBox* combo, int indice)
{
    if (!combo || indice < 0 || indice >= combo->count())
        return false;
    combo->showPopup();
    QAbstractItemView* lista = combo->view();
    lista->setCurrentIndex(combo->model()->index(indice, combo->modelColumn()));
    QTest::keyClick(lista, Qt::Key_Return);
    return combo->currentIndex() == indice;
}

inline bool ScegliId(QComboBox* combo, int id)
{
    return combo && Scegli(combo, combo->findData(id));
}

inline bool ScegliTesto(QComboBox* combo, const QString& testo)
{
    return combo && Scegli(combo, combo->findText(testo, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The registries a record refers to: two athletes (a man and a woman), three sports, two doctors, a club, an ASL,
// and the default texts of the settings.
inline bool PreparaArchivio(DatabaseDiProva& db)
{
    const QStringList righe = {
        QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA) VALUES (1, 'ROSSI', 'MARIO', "
                       "'Maschile', '01/07/1990')"),
        QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA) VALUES (2, 'BIANCHI', "
                       "'ANNA', 'Femminile', '05/20/1995')"),
        QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA, MESIVALIDITA, COSTODEFAULT, ESAMISTRING) VALUES "
                       "(1, 'CALCIO', 'B1', 12, 50, 'ECGRiposo;Spirometria;VisitaMedica')"),
        QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA, MESIVALIDITA, COSTODEFAULT, ESAMISTRING) VALUES "
                       "(2, 'SCACCHI', 'A1', 24, 25, '')"),
        QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA, MESIVALIDITA, COSTODEFAULT, ESAMISTRING) VALUES "
                       "(3, 'TENNIS', 'B3', 6, 45, 'VisitaMedica;')"),
        QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (1, 'Dott. Verdi')"),
        QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (2, 'Dott. Neri')"),
        QStringLiteral("INSERT INTO SOCIETA (ID, RAGIONESOCIALE) VALUES (1, 'A.S.D. PADOVA')"),
        QStringLiteral("INSERT INTO ASL (ID, DESCRIZIONE) VALUES (1, 'ASL 6')"),
        QStringLiteral("UPDATE SETTINGS SET DEF_CRTANAMNESIFAMILIARE = 'Negativa', DEF_CRTTERAPIEINATTO = 'Nessuna', "
                       "DEF_VMARTI = 'Nella norma'"),
    };
    for (const QString& r : righe) {
        if (!db.esegui(r)) {
            qWarning("%s: %s", qPrintable(r), qPrintable(db.errore()));
            return false;
        }
    }
    return true;
}

// A saved record of the current year with today's date, no exams.
inline QString InsertCartellaSalvata(int numero, int anno, const QString& idoneita, const QString& pagamento)
{
    return QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, PRIMAVISITA, "
                          "ATLETA_ID, SPORT_ID, DOTTORE_ID, IDONEITASTRING, STATOPAGAMENTOSTRING) VALUES (%1, %2, %3, "
                          "12, 50, 1, 1, 1, 1, %4, %5)")
        .arg(numero)
        .arg(anno)
        .arg(DataSQL(QDate::currentDate()), QuotaSQL(idoneita), QuotaSQL(pagamento));
}
