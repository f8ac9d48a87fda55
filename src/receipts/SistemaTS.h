#pragma once

#include "receipts/Ricevute.h"

#include <QList>
#include <QString>
#include <QStringList>

// The yearly sending of a doctor's receipts to the national health-expense system (Sistema Tessera Sanitaria):
// which receipts go (new ones "I", those changed since they were sent "V", those cancelled since "C"), which cannot
// and why, and the files: a ZIP holding one XML file each, at most LimiteFileTS bytes of XML per file (more
// receipts are split over more files), named
//     730_<doctor's tax code>_<year>_<yyyyMMddhhmmss>_<part>.zip
// (the XML inside has the same name ending in .xml). Each receipt remembers the file it went in, so a run repeated
// for the same year sends nothing twice.

constexpr qint64 LimiteFileTS = 5 * 1024 * 1024;

struct TDocumentoTS
{
    TRicevuta ricevuta;
    QChar operazione; // I, V, C
    QString cfCittadino;
    QString impronta; // digest of what is sent, kept to tell a later change
};

struct TEsclusaTS
{
    TRicevuta ricevuta;
    QString motivo;
};

struct TInvioTS
{
    int anno = 0;
    int dottoreId = 0;
    QString dottore;
    QString cfMedico;
    TImpostazioniRicevute impostazioni;
    QList<TDocumentoTS> documenti;
    QList<TEsclusaTS> escluse;
    int giaInviate = 0; // receipts whose data were sent and are unchanged
};

// A tax code of a person: 16 characters with the right check letter.
bool CodiceFiscaleValido(const QString& cf);

// The receipts of the doctor issued in the year, sorted into those to send and those that cannot be sent. False
// with the reason on a database error.
bool PreparaInvioTS(int anno, int dottoreId, TInvioTS& invio, QString* errore);

struct TEsitoInvioTS
{
    QStringList file;   // the ZIPs written (full paths)
    QStringList errori; // the faults found by the layout's checker (nothing is then written)
    int documenti = 0;
};

// Writes the files into cartella and marks the receipts sent, in one transaction: when the checker finds faults,
// or the writing or the marking fails, nothing is written nor marked. False with the reason (the checker's faults
// in esito.errori).
bool EsportaSistemaTS(const TInvioTS& invio, const QString& cartella, TEsitoInvioTS& esito, QString* errore,
                      qint64 limite = LimiteFileTS);

// The XML of one file (the layout's order and formats) from its documents' XML, and of one document with its
// citizen's tax code already encrypted (left out on opposition).
QByteArray XmlSistemaTS(const TInvioTS& invio, const QList<QByteArray>& documenti, const QString& cfProprietario);
QByteArray XmlDocumentoTS(const TInvioTS& invio, const TDocumentoTS& d, const QString& cfCifrato);

// The warning of the start when the encryption certificate has expired (or expires within 30 days); empty when
// there is nothing to say (no certificate chosen yet included).
QString AvvisoCertificatoTS();
