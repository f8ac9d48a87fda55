#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The receipt register: a receipt is issued once for a record, numbered within the year of its issue in the same
// transaction that writes it (two workstations never get the same number), never rewritten; a cancellation keeps
// it, marked with who and when, and a new one may then be issued. Amounts are in cents.

// The receipts' settings (IMPOSTAZIONIRICEVUTE row 1; the practice's VAT number is SETTINGS.STUDIOPARTITAIVA).
struct TImpostazioniRicevute
{
    qint64 sogliaBollo = 7747;           // the stamp duty is owed above this amount
    qint64 importoBollo = 200;           // the duty
    bool bolloAddebitato = true;         // added to the total (true) or absorbed by the practice
    QString autorizzazioneBolloVirtuale; // empty: a physical stamp, whose number is written on each receipt
    QString testoEsenzione;
    QString tipoSpesa = QStringLiteral("SR");
    QString naturaIva = QStringLiteral("N4");
    int dispositivo = 1;
    QByteArray certificato; // the national system's encryption certificate (PEM or DER), as loaded
    QString certificatoNome;
    QString partitaIva;
};
QString TestoEsenzionePredefinito();
bool LeggiImpostazioniRicevute(TImpostazioniRicevute& imp, QString* errore);
// The doctors with the tax code each sends with (the sender of the receipts they sign).
struct TDottoreRicevute
{
    int id = 0;
    QString nominativo;
    QString codiceFiscale;
};
bool LeggiDottoriRicevute(QList<TDottoreRicevute>& dottori, QString* errore);
// The settings and the doctors' tax codes, in one transaction.
bool SalvaImpostazioniRicevute(const TImpostazioniRicevute& imp, QString* errore,
                               const QList<TDottoreRicevute>& dottori = {});

// The payment means, in the order of the issue window's list; whether each is traceable (deductible).
const QStringList& MezziPagamento();
bool MezzoTracciato(const QString& mezzo);

// "80,00" or "80" to cents; false for a text that is not an amount with at most two decimals.
bool CentesimiDaTesto(const QString& testo, qint64& centesimi);
// 8000 to "80,00".
QString TestoDaCentesimi(qint64 centesimi);

// The duty of an amount: 0 and no text up to the threshold; above it the duty, the total (with the duty when it
// is added) and the line printed on the receipt.
struct TBollo
{
    qint64 bollo = 0;
    qint64 totale = 0;
    QString testo;
};
TBollo CalcolaBollo(qint64 importo, const TImpostazioniRicevute& imp, const QString& identificativo);

struct TNuovaRicevuta
{
    int cartellaAnno = 0;
    int cartellaNumero = 0;
    int versioneCartella = -1; // the record as the editor loaded it: a change from elsewhere stops the issue
    int dottoreId = 0;
    int atletaId = 0;
    int societaId = 0;
    bool pagaSocieta = false;
    QDate dataPagamento;
    QString mezzo;
    qint64 importo = 0;
    bool opposizione = false;
    QString identificativoBollo;
};

struct TRicevuta
{
    int id = 0;
    int anno = 0;
    int numero = 0;
    int cartellaAnno = 0;
    int cartellaNumero = 0;
    int dottoreId = 0;
    int atletaId = 0;
    int societaId = 0;
    bool pagaSocieta = false;
    QDate dataEmissione;
    QDate dataPagamento;
    QString mezzo;
    bool tracciato = false;
    qint64 importo = 0;
    qint64 bollo = 0;
    bool bolloAddebitato = false;
    qint64 totale = 0;
    QString identificativoBollo;
    bool opposizione = false;
    QString intestazione;
    QString motivazione;
    QString testoBollo;
    QString testoEsenzione;
    QDateTime emessaIl;
    QString emessaDa;
    bool annullata = false;
    QDateTime annullataIl;
    QString annullataDa;
    QString invioFile;
    QString invioOperazione;
    QString invioImpronta;

    // "12/2026"
    QString numeroTesto() const { return QStringLiteral("%1/%2").arg(numero).arg(anno); }
};

// Issues the receipt in one transaction: its number (the year's next), the texts it prints, and the record's
// amount and payment status, which follow it. *nuovaVersione is the record's change counter afterwards. False with
// the reason in *errore (nothing written): another active receipt for the record, the record changed or deleted
// elsewhere, a database error.
bool EmettiRicevuta(const TNuovaRicevuta& nuova, TRicevuta& emessa, int* nuovaVersione, QString* errore);
// Marks the receipt cancelled (who, when). False when it was already, or on a database error.
bool AnnullaRicevuta(int id, QString* errore);
// The record's receipt not cancelled; trovata false when there is none.
bool RicevutaAttivaCartella(int anno, int numero, TRicevuta& r, bool& trovata, QString* errore);
// Every receipt of the record, newest first (cancelled ones too).
bool RicevuteCartella(int anno, int numero, QList<TRicevuta>& elenco, QString* errore);
bool LeggiRicevuta(int id, TRicevuta& r, QString* errore);

// The bookmark lines of the printed receipt, from the stored receipt only: a reprint is the same document.
QStringList SegnalibriRicevuta(const TRicevuta& r);

// The columns of RICEVUTE read into r (the query on a row of "SELECT * FROM RICEVUTE ...").
class SqlQuery;
void LeggiRigaRicevuta(const SqlQuery& q, TRicevuta& r);
