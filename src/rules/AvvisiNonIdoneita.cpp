/*
 * Reads, fills, records and checks the not-fit notices of a medical record. LeggiDatiAvviso loads
 * a record with its joined athlete, sport, doctor, club and health authority into
 * DatiAvvisoNonIdoneita. SegnalibriAvviso turns that data into "name=value" lines for one
 * recipient's template, and RegistraAvvisoEmesso stores the day that notice was issued in the
 * record's column for it. AvvisiInRitardo scans recent not-fit visits for notices still unissued
 * after their due day, using the days from LeggiGiorniAvvisi, and PromemoriaAvvisi builds the
 * reminder text from its result.
 */
#include "rules/AvvisiNonIdoneita.h"

#include "data/Query.h"
#include "data/Utilita.h"

namespace {
QString Data(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Indexed by TAvvisoNonIdoneita, so the order must stay athlete, health authority, club. This is
// also the order of the date columns read by position in both SELECTs.
const char* const ColonneAvviso[NumeroAvvisiNonIdoneita] = {"DATAAVVISOATLETA", "DATAAVVISOASL", "DATAAVVISOSOCIETA"};

// "Via Roma 1\n35100 PADOVA (PD)", leaving out what is missing.
QString Indirizzo(const QString& via, const QString& cap, const QString& comune, const QString& provincia)
{
    // With no postal code, the leading space is trimmed away, so "" and "PADOVA" give "PADOVA";
    // with no town, the province code stands alone.
    QString luogo = (cap + u' ' + comune).trimmed();
    if (!provincia.isEmpty())
        luogo += QStringLiteral(" (") + provincia + u')';
    QStringList righe;
    for (const QString& r : {via.trimmed(), luogo.trimmed()}) {
        if (!r.isEmpty())
            righe << r;
    }
    // Empty parts are dropped, so four empty inputs give an empty string rather than a lone
    // newline.
    return righe.join(u'\n');
}
} // namespace

QString ModelloAvvisoNonIdoneita()
{
    return QStringLiteral("AvvisoNonIdoneita.xml");
}

QString NomeAvviso(TAvvisoNonIdoneita avviso)
{
    switch (avviso) {
    case tanAtleta:
        return QStringLiteral("atleta");
    case tanAsl:
        return QStringLiteral("ASL");
    case tanSocieta:
        return QStringLiteral("società");
    }
    return QString();
}

QList<TAvvisoNonIdoneita> DatiAvvisoNonIdoneita::dovuti() const
{
    QList<TAvvisoNonIdoneita> avvisi = {tanAtleta, tanAsl};
    // societa is used as read, without trimming, while federazione arrives already trimmed from
    // LeggiDatiAvviso.
    if (!societa.isEmpty() || !federazione.isEmpty())
        avvisi << tanSocieta;
    return avvisi;
}

bool LeggiDatiAvviso(int anno, int numero, DatiAvvisoNonIdoneita& dati, bool& trovata, QString* errore)
{
    QString motivo;
    // Pointing at a local string when the caller passes no slot lets the error paths assign
    // without testing for null.
    QString* err = errore ? errore : &motivo;
    // The struct is reset first, so on a failure or no match the caller holds an empty record, not
    // the previous one.
    dati = DatiAvvisoNonIdoneita();
    SqlQuery q;
    // LEFT JOINs keep the record even when its athlete, sport, doctor, club or authority is
    // missing, leaving empty values there. The authority is the athlete's when A.ASL_ID is set and
    // non-zero, otherwise the record's.
    if (!q.apri(
            QStringLiteral(
                "SELECT C.IDONEITASTRING, C.DATAVISITA, C.DIAGNOSINONIDONEITA, C.FEDERAZIONE, C.DATAAVVISOATLETA, "
                "C.DATAAVVISOASL, C.DATAAVVISOSOCIETA, C.ATLETA_ID, A.COGNOME, A.NOME, A.DATANASCITA, A.INDIRIZZO, "
                "A.CAPRESIDENZA, A.COMUNERESIDENZA, A.PROVINCIARESIDENZA, A.DISABILE, SP.DESCRIZIONE, D.NOMINATIVO, "
                "S.RAGIONESOCIALE, S.INDIRIZZOSEDELEGALE, S.COMUNESEDELEGALE, S.PROVINCIASEDELEGALE, L.DESCRIZIONE, "
                "L.INDIRIZZO, L.CAP, L.COMUNE, L.PROVINCIA FROM CARTELLE C LEFT JOIN ATLETI A ON A.ID = C.ATLETA_ID "
                "LEFT JOIN SPORT SP ON SP.ID = C.SPORT_ID LEFT JOIN DOTTORI D ON D.ID = C.DOTTORE_ID LEFT JOIN "
                "SOCIETA S ON S.ID = C.SOCIETA_ID LEFT JOIN ASL L ON L.ID = (CASE WHEN COALESCE(A.ASL_ID, 0) <> 0 "
                "THEN A.ASL_ID ELSE C.ASL_ID END) WHERE C.ANNO = %1 AND C.NUMERO = %2")
                .arg(anno)
                .arg(numero))) {
        *err = q.errore();
        return false;
    }
    trovata = q.next();
    // fallita is checked after next, so a failed read is reported as an error rather than as a
    // missing record.
    if (q.fallita()) {
        *err = q.errore();
        return false;
    }
    if (!trovata)
        return true;
    dati.anno = anno;
    dati.numero = numero;
    // Columns are read by position in the SELECT's order: 0 to 3 for the visit, 4 to 6 for the
    // notice dates, 7 to 15 for the athlete, then the sport, the doctor, 18 to 21 for the club and
    // 22 to 26 for the authority.
    dati.idoneita = q.testo(0);
    dati.dataVisita = q.data(1);
    dati.diagnosi = q.testo(2).trimmed();
    dati.federazione = q.testo(3).trimmed();
    for (int i = 0; i < NumeroAvvisiNonIdoneita; ++i)
        dati.emessi[i] = q.data(4 + i);
    dati.idAtleta = q.intero(7);
    dati.cognome = q.testo(8);
    dati.nome = q.testo(9);
    dati.nascita = q.data(10);
    dati.indirizzoAtleta = Indirizzo(q.testo(11), q.testo(12), q.testo(13), q.testo(14));
    dati.disabile = q.intero(15) != 0;
    dati.sport = q.testo(16);
    dati.dottore = q.testo(17);
    dati.societa = q.testo(18);
    // No postal code is selected for the club, so its address has only the town and province line.
    dati.indirizzoSocieta = Indirizzo(q.testo(19), QString(), q.testo(20), q.testo(21));
    dati.asl = q.testo(22);
    dati.indirizzoAsl = Indirizzo(q.testo(23), q.testo(24), q.testo(25), q.testo(26));
    return true;
}

QStringList SegnalibriAvviso(TAvvisoNonIdoneita avviso, const DatiAvvisoNonIdoneita& dati, const QDate& oggi,
                             const QString& percorsoLogo)
{
    // The result is trimmed so that a missing surname or name leaves no stray space.
    const QString atleta = (dati.cognome + u' ' + dati.nome).trimmed();
    QString destinatario;
    QString indirizzo;
    QString testo;
    switch (avviso) {
    case tanAtleta:
        destinatario = atleta;
        indirizzo = dati.indirizzoAtleta;
        testo = QStringLiteral("Le comunichiamo che, a seguito della visita medico-sportiva, Lei è stato giudicato "
                               "non idoneo alla pratica agonistica dello sport indicato, per la diagnosi riportata "
                               "di seguito.");
        break;
    case tanAsl:
        destinatario = dati.asl;
        indirizzo = dati.indirizzoAsl;
        testo =
            QStringLiteral("Si comunica, come previsto dal D.M. 18 febbraio 1982, che l'atleta indicato, residente "
                           "nel Vostro territorio, è stato giudicato non idoneo alla pratica agonistica dello sport "
                           "indicato, per la diagnosi riportata di seguito.");
        break;
    case tanSocieta:
        destinatario = dati.societa;
        if (!dati.federazione.isEmpty())
            destinatario += (destinatario.isEmpty() ? QString() : QStringLiteral("\ne p.c. ")) + dati.federazione;
        indirizzo = dati.indirizzoSocieta;
        testo = QStringLiteral("Si comunica che l'atleta indicato è stato giudicato non idoneo alla pratica agonistica "
                               "dello sport indicato.");
        break;
    }
    QStringList lista;
    // The logo line is left out, not sent empty, when no path is given.
    if (!percorsoLogo.isEmpty())
        lista << QStringLiteral("bkLogo=") + percorsoLogo;
    QString nato = atleta;
    if (dati.nascita.isValid())
        nato += QStringLiteral(", nato/a il ") + Data(dati.nascita);
    // The club and the federation learn the outcome only: the diagnosis is the athlete's health data.
    const QString diagnosi = avviso == tanSocieta ? QString() : QStringLiteral("Diagnosi: ") + dati.diagnosi;
    lista << QStringLiteral("bkDestinatario=") + destinatario << QStringLiteral("bkIndirizzoDestinatario=") + indirizzo
          << QStringLiteral("bkData=") + Data(oggi) << QStringLiteral("bkTesto=") + testo
          << QStringLiteral("bkAtleta=") + nato << QStringLiteral("bkSport=") + dati.sport
          << QStringLiteral("bkDataVisita=") + Data(dati.dataVisita)
          << QStringLiteral("bkEsito=Non idoneo alla pratica agonistica") << QStringLiteral("bkDiagnosi=") + diagnosi
          << QStringLiteral("bkNomeMedico=") + dati.dottore;
    return lista;
}

bool RegistraAvvisoEmesso(int anno, int numero, TAvvisoNonIdoneita avviso, const QDate& giorno, QString* errore)
{
    SqlQuery q;
    // The column name comes from ColonneAvviso by the notice's ordinal, and the day is formatted
    // by DataSQL.
    if (!q.esegui(QStringLiteral("UPDATE CARTELLE SET %1 = %2 WHERE ANNO = %3 AND NUMERO = %4")
                      .arg(QLatin1String(ColonneAvviso[avviso]), DataSQL(giorno))
                      .arg(anno)
                      .arg(numero))) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    // Zero rows changed means the record was deleted in the meantime.
    if (q.righeModificate() != 1) {
        if (errore)
            *errore = QStringLiteral("La cartella %1/%2 non è più presente in archivio.").arg(numero).arg(anno);
        return false;
    }
    return true;
}

GiorniAvvisi LeggiGiorniAvvisi()
{
    GiorniAvvisi giorni;
    SqlQuery q;
    // Each setting replaces its default only when positive, so a failed read, a missing row or a 0
    // keeps 5 or 15.
    if (q.apri(QStringLiteral("SELECT GIORNIAVVISONONIDONEITA, GIORNIAVVISODISABILI FROM SETTINGS")) && q.next()) {
        if (q.intero(0) > 0)
            giorni.normale = q.intero(0);
        if (q.intero(1) > 0)
            giorni.disabile = q.intero(1);
    }
    return giorni;
}

bool AvvisiInRitardo(const QDate& oggi, const GiorniAvvisi& giorni, QList<AvvisoInRitardo>& ritardi, QString* errore)
{
    ritardi.clear();
    // Only recent visits: the notices of an archive's older records were the previous practice's business.
    constexpr int GiorniRicerca = 90;
    SqlQuery q;
    // The window covers the 90 days before today; visits on today itself are left out.
    if (!q.apri(QStringLiteral("SELECT C.ANNO, C.NUMERO, C.DATAVISITA, A.COGNOME, A.NOME, A.DISABILE, "
                               "C.DATAAVVISOATLETA, C.DATAAVVISOASL, C.DATAAVVISOSOCIETA, C.SOCIETA_ID, C.FEDERAZIONE "
                               "FROM CARTELLE C LEFT JOIN ATLETI A ON A.ID = C.ATLETA_ID WHERE C.DATAVISITA >= %1 AND "
                               "C.DATAVISITA < %2 AND C.IDONEITASTRING = 'Non Idoneo' ORDER BY C.DATAVISITA, C.ANNO, "
                               "C.NUMERO")
                    .arg(DataSQL(oggi.addDays(-GiorniRicerca)), DataSQL(oggi)))) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    while (q.next()) {
        AvvisoInRitardo r;
        r.anno = q.intero(0);
        r.numero = q.intero(1);
        r.dataVisita = q.data(2);
        r.atleta = (q.testo(3) + u' ' + q.testo(4)).trimmed();
        // For example, a visit on the 1st with 5 days has its term on the 6th: on the 6th it is
        // skipped, and from the 7th it is listed.
        r.termine = r.dataVisita.addDays(q.intero(5) != 0 ? giorni.disabile : giorni.normale);
        if (oggi <= r.termine)
            continue;
        // The club notice is due when the record has a non-zero club key or a non-blank
        // federation; this tests the key, whereas dovuti tests the club's name.
        const bool societa = q.intero(9) != 0 || !q.testo(10).trimmed().isEmpty();
        // Issued late is done all the same: only those still to issue are reminded.
        for (int i = 0; i < NumeroAvvisiNonIdoneita; ++i) {
            // A notice is missing when its date column, at 6 plus its ordinal, gives no valid
            // date.
            if ((i != tanSocieta || societa) && !q.data(6 + i).isValid())
                r.mancanti << NomeAvviso(TAvvisoNonIdoneita(i));
        }
        if (!r.mancanti.isEmpty())
            ritardi << r;
    }
    // The reason text is copied even after a complete read, in which case it may be empty.
    if (errore)
        *errore = q.errore();
    return !q.fallita();
}

QString PromemoriaAvvisi(const QList<AvvisoInRitardo>& ritardi)
{
    if (ritardi.isEmpty())
        return QString();
    QString testo = QStringLiteral("Comunicazioni di non idoneità non ancora inviate, oltre il termine:\r\n");
    for (const AvvisoInRitardo& r : ritardi)
        testo += QStringLiteral("- cartella %1/%2, %3, visita del %4 (termine %5): %6\r\n")
                     .arg(r.numero)
                     .arg(r.anno)
                     .arg(r.atleta, Data(r.dataVisita), Data(r.termine), r.mancanti.join(QStringLiteral(", ")));
    return testo + QStringLiteral("Produrle dalla cartella con \"Avvisi non idoneità\".");
}
