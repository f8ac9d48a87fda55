#pragma once

// Driving the record windows offscreen, as the user does.
#include "data/Orologio.h"
#include "data/Utilita.h"
#include "exams/frmEsameGenerico.h"
#include "records/GestioneCartella.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>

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
        .arg(DataSQL(Orologio::Oggi()), QuotaSQL(idoneita), QuotaSQL(pagamento));
}
