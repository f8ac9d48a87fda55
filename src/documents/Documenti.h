#pragma once

#include "services/FileRiservati.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The documents folder tree: under the documents root, "Atleti/", one folder per athlete
// ("COGNOME NOME dd_MM_yyyy") and in it one folder per record ("numero anno"). Print output, imported files and
// scans lie in the record's folder.
//
// Names that come from the archive or from the keyboard (surname, name, a document's name) become one folder or
// file name through NomeSicuro: whatever they hold, the path stays under the documents root and the file system
// accepts it. The folders are created readable by their owner only: they hold patient data.

// Folder name of an athlete: surname + " " + name + " " + birth date as dd_MM_yyyy, made safe.
QString NomeCartellaAtleta(const QString& cognome, const QString& nome, const QDate& nascita);
// Folder name of a record: number + " " + year.
QString NomeCartellaVisita(int numero, int anno);
// The athletes folder of a documents root ("" when the root is empty), with its final "/".
QString CartellaAtleti(const QString& pathDocumenti);

// The athlete's folder path, with its final "/", after making sure that the athletes folder exists. Empty, with
// the reason in *errore, when the documents root is not set, the athlete has no surname and name or no valid
// birth date, or the athletes folder cannot be created.
QString PercorsoAtleta(const QString& pathDocumenti, const QString& cognome, const QString& nome, const QDate& nascita,
                       QString* errore = nullptr);
// PercorsoAtleta, then the athlete's folder created when missing. True, with its path, when it exists afterwards.
bool CreaCartellaAtleta(const QString& pathDocumenti, const QString& cognome, const QString& nome, const QDate& nascita,
                        QString& percorso, QString* errore = nullptr);
// CreaCartellaAtleta, then the record's folder created when missing. True, with its path (final "/"), when it
// exists afterwards. A number or year not above 0 is refused.
bool CreaCartellaVisita(const QString& pathDocumenti, const QString& cognome, const QString& nome, int numero,
                        QString& percorso, int anno, const QDate& nascita, QString* errore = nullptr);

// Surname, name and birth date of an athlete.
struct AnagraficaAtleta
{
    QString cognome;
    QString nome;
    QDate nascita;
    bool trovato = false;
};
// The athlete of that key; empty values (trovato false) when there is no such row. False, with the database's
// reason, when the statement fails.
bool LeggiAnagraficaAtleta(int idAtleta, AnagraficaAtleta& anagrafica, QString* errore = nullptr);

// The documents root of the settings (the central folder + "/Documenti"); empty when not set.
QString PathDocumentiImpostato();

// The names in the folder (files and sub-folders) that the documents grid lists, in name order: leaving out
// "Thumbs.db" (exactly so written), every name holding "~$" (an office program's lock file), hidden names and
// every name with no dot. Empty when the folder cannot be read.
QStringList ElencaFile(const QString& cartella);

// A file of the documents grid: its name, the description shown (the name up to its last dot) and the type (the
// text after the last dot, in capitals).
struct VoceDocumento
{
    QString file;
    QString descrizione;
    QString tipo;
};
VoceDocumento DescriviDocumento(const QString& file);

// The picture of a type in the documents grid: 0 text documents, 1 PDF, 2 spreadsheets, 3 pictures, 4 plain text,
// 6 OpenDocument text; -1 for any other type.
int IndiceIconaTipo(const QString& tipo);

// True when the file exists and another program holds it: it cannot be opened for reading and writing, or an
// office program keeps its lock file beside it. False when it does not exist or is free.
bool FileBloccato(const QString& percorso);

// True when a wait that began that many milliseconds ago has lasted long enough (more than five whole seconds).
bool TempoScaduto(qint64 millisecondiTrascorsi);

// Copies a file into the folder under the given name, as a private file of its owner. An existing file of that
// name is replaced only with sovrascrivi (after the user said so), and then whole or not at all. False with the
// reason in *errore.
bool CopiaDocumento(const QString& sorgente, const QString& cartella, const QString& nome, bool sovrascrivi,
                    QString* errore = nullptr);

// Splits a full file name at its last "/" into the folder (with the "/") and the name. True when both parts are
// non-empty.
bool DividiPercorso(const QString& completo, QString& cartella, QString& nome);
