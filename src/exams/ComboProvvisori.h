/*
 * Inline helpers that fill exam combos and read or select the integer kept as each item's data.
 * Base-table combos list the TABELLABASE rows of one type, sorted by description, each carrying
 * its ID. Coded lists carry each item's position in the list. The yes/no combo starts with a blank
 * item.
 */
#pragma once
// Stand-ins for the combo fillers until they are merged; removed then.
#include "data/Costanti.h"
#include "data/Query.h"

#include <QComboBox>

inline int GetIdCombo(const QComboBox* c)
{
    // With no selection the result is 0, the same value toInt gives for an item whose data is not
    // an integer.
    return c->currentIndex() < 0 ? 0 : c->itemData(c->currentIndex()).toInt();
}
inline void SelezionaIdCombo(QComboBox* c, int id)
{
    // findData returns -1 for an id the combo does not hold, which clears the selection;
    // GetIdCombo then reads 0.
    c->setCurrentIndex(c->findData(id));
}
inline void CaricaTabellaBaseProvv(QComboBox* c, int tipo)
{
    c->clear();
    SqlQuery q;
    q.apri(QStringLiteral("SELECT * FROM TABELLABASE WHERE TIPOTABELLAID = ") + QString::number(tipo) +
           QStringLiteral(" ORDER BY DESCRIZIONE"));
    while (q.next())
        c->addItem(q.testo(QStringLiteral("DESCRIZIONE")), q.intero(QStringLiteral("ID")));
}
inline void CaricaListaProvv(QComboBox* c, const ListaCodificata& l)
{
    // Each item's data is its index in l.mostrati. The combo is not cleared first, so a second
    // call appends the list again.
    for (int i = 0; i < l.mostrati.size(); ++i)
        c->addItem(l.mostrati.at(i), i);
}
inline void CaricaComboEsito(QComboBox* c)
{
    CaricaTabellaBaseProvv(c, 9);
}
inline void CaricaComboEsamiIntegrativi(QComboBox* c)
{
    CaricaTabellaBaseProvv(c, 11);
}
inline void CaricaComboSensoCromatico(QComboBox* c)
{
    CaricaTabellaBaseProvv(c, 6);
}
inline void CaricaComboUdito(QComboBox* c)
{
    CaricaTabellaBaseProvv(c, 7);
}
inline void CaricaComboTrofismo(QComboBox* c)
{
    CaricaListaProvv(c, Liste::Trofismo());
}
inline void CaricaComboAcuitaVisiva(QComboBox* c)
{
    CaricaListaProvv(c, Liste::AcuitaVisiva());
}
inline void CaricaComboSpirografia(QComboBox* c)
{
    CaricaListaProvv(c, Liste::Spirografia());
}
inline void CaricaComboValutazioneIRI(QComboBox* c)
{
    CaricaListaProvv(c, Liste::ValutazioneIRI());
}
inline void CaricaComboModalita(QComboBox* c)
{
    CaricaListaProvv(c, Liste::Modalita());
}
inline void CaricaComboSiNo(QComboBox* c)
{
    c->clear();
    // -2 marks the blank item, which keeps 0 free for "No" and 1 for "Sì".
    c->addItem(QString(), -2);
    c->addItem(QStringLiteral("No"), 0);
    c->addItem(QStringLiteral("Sì"), 1);
}
