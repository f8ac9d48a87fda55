#pragma once

#include <QByteArray>
#include <QStringList>

// The layout of the file of receipts' data for the national health-expense system, as a table: for each element,
// its parent, its place among the parent's children (the table's order), how many times it may appear and the form
// of its text. The checker reads a file against it and the rules that tie elements together (dates, opposition,
// VAT); a file is written only when it finds nothing.
struct TRegolaTracciato
{
    const char* padre;
    const char* elemento;
    int minimo;
    int massimo;         // -1: no limit
    const char* formato; // the text's form (a full match); nullptr for an element with children
};
const QList<TRegolaTracciato>& RegoleTracciato();

// Every fault of the file against the layout, one line each ("documentoSpesa 3, dataPagamento: ..."); empty when
// the file follows it.
QStringList ControllaTracciato(const QByteArray& xml);
