#pragma once

#include <QString>

// The search of the registry lists: a pattern on the first column of the rows already loaded, in which "*" stands
// for any run of characters and "?" for exactly one. Case-sensitive: names are stored and typed in upper case.
class TFiltroElenco
{
public:
    TFiltroElenco() = default;
    // The pattern "*" + testo + "*"; with spaziComeJolly every blank of the text becomes "?" (a blank typed in a
    // name then also stands for the apostrophe or the hyphen the name may have there). An empty text filters
    // nothing.
    static TFiltroElenco DaRicerca(const QString& testo, bool spaziComeJolly);

    bool attivo() const { return !m_modello.isEmpty(); }
    const QString& modello() const { return m_modello; }
    // Whether the text matches the whole pattern.
    bool corrisponde(const QString& testo) const;
    // The rows matching this filter are a subset of those matching `altro` (the text was typed further).
    bool restringe(const TFiltroElenco& altro) const;

private:
    QString m_modello;
    QString m_ricerca;
    bool m_spaziComeJolly = false;
};
