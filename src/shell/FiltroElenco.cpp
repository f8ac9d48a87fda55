#include "shell/FiltroElenco.h"

TFiltroElenco TFiltroElenco::DaRicerca(const QString& testo, bool spaziComeJolly)
{
    TFiltroElenco f;
    if (testo.isEmpty())
        return f;
    QString t = testo;
    if (spaziComeJolly)
        t.replace(u' ', u'?');
    f.m_modello = u'*' + t + u'*';
    f.m_ricerca = testo;
    f.m_spaziComeJolly = spaziComeJolly;
    return f;
}

bool TFiltroElenco::corrisponde(const QString& testo) const
{
    if (m_modello.isEmpty())
        return true;
    // Greedy match with one step back to the last "*": linear for the patterns a search box produces.
    const QChar* m = m_modello.constData();
    const qsizetype lm = m_modello.size();
    const QChar* t = testo.constData();
    const qsizetype lt = testo.size();
    qsizetype i = 0;
    qsizetype j = 0;
    qsizetype stella = -1;
    qsizetype ripresa = 0;
    while (i < lt) {
        if (j < lm && (m[j] == u'?' || (m[j] != u'*' && m[j] == t[i]))) {
            ++i;
            ++j;
        } else if (j < lm && m[j] == u'*') {
            stella = j++;
            ripresa = i;
        } else if (stella >= 0) {
            j = stella + 1;
            i = ++ripresa;
        } else {
            return false;
        }
    }
    while (j < lm && m[j] == u'*')
        ++j;
    return j == lm;
}

bool TFiltroElenco::restringe(const TFiltroElenco& altro) const
{
    // "*ab*" within "*a*": every row holding "ab" somewhere holds "a". Only a plain extension of the same search.
    if (!altro.attivo())
        return true;
    return attivo() && m_spaziComeJolly == altro.m_spaziComeJolly && m_ricerca.contains(altro.m_ricerca) &&
           !altro.m_ricerca.contains(u'*') && !m_ricerca.contains(u'*');
}
