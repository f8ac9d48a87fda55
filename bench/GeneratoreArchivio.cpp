/*
 * Builds a benchmark database of the requested size through the QIBASE driver, filled with
 * registries, athletes, records and exams drawn from a fixed-seed generator, with dates taken
 * relative to today. ArchivioDiProva names the file after three of the sizes and a schema
 * fingerprint, and returns an existing file at once. Otherwise it creates the database under a
 * temporary name, fills it through Popola on its own named connection inside one transaction, and
 * renames it into place only after the commit. Lotto carries that connection, the first error and
 * a running row count. Once a statement fails, every later insert is skipped, so the error
 * reported is the first one.
 */
#include "GeneratoreArchivio.h"

#include "data/Costanti.h"
#include "data/CreazioneDatabase.h"
#include "data/Query.h"
#include "registries/CodiceFiscale.h"
#include "shell/Impostazioni.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

namespace {

// Surname pool: doctors and societies index it by arithmetic modulo its size, while athletes draw
// from it at random.
const QStringList Cognomi = {QStringLiteral("ROSSI"),      QStringLiteral("RUSSO"),      QStringLiteral("FERRARI"),
                             QStringLiteral("ESPOSITO"),   QStringLiteral("BIANCHI"),    QStringLiteral("ROMANO"),
                             QStringLiteral("COLOMBO"),    QStringLiteral("RICCI"),      QStringLiteral("MARINO"),
                             QStringLiteral("GRECO"),      QStringLiteral("BRUNO"),      QStringLiteral("GALLO"),
                             QStringLiteral("CONTI"),      QStringLiteral("DE LUCA"),    QStringLiteral("MANCINI"),
                             QStringLiteral("COSTA"),      QStringLiteral("GIORDANO"),   QStringLiteral("RIZZO"),
                             QStringLiteral("LOMBARDI"),   QStringLiteral("MORETTI"),    QStringLiteral("BARBIERI"),
                             QStringLiteral("FONTANA"),    QStringLiteral("SANTORO"),    QStringLiteral("MARIANI"),
                             QStringLiteral("RINALDI"),    QStringLiteral("CARUSO"),     QStringLiteral("FERRARA"),
                             QStringLiteral("GALLI"),      QStringLiteral("MARTINI"),    QStringLiteral("LEONE"),
                             QStringLiteral("LONGO"),      QStringLiteral("GENTILE"),    QStringLiteral("MARTINELLI"),
                             QStringLiteral("VITALE"),     QStringLiteral("LOMBARDO"),   QStringLiteral("SERRA"),
                             QStringLiteral("COPPOLA"),    QStringLiteral("DE SANTIS"),  QStringLiteral("D'ANGELO"),
                             QStringLiteral("MARCHETTI"),  QStringLiteral("PARISI"),     QStringLiteral("VILLA"),
                             QStringLiteral("CONTE"),      QStringLiteral("FERRARO"),    QStringLiteral("FERRI"),
                             QStringLiteral("FABBRI"),     QStringLiteral("BIANCO"),     QStringLiteral("MARINI"),
                             QStringLiteral("GRASSO"),     QStringLiteral("VALENTINI"),  QStringLiteral("MESSINA"),
                             QStringLiteral("SALA"),       QStringLiteral("DE ANGELIS"), QStringLiteral("GATTI"),
                             QStringLiteral("PELLEGRINI"), QStringLiteral("PALUMBO"),    QStringLiteral("SANNA"),
                             QStringLiteral("FARINA"),     QStringLiteral("RIZZI"),      QStringLiteral("MONTI")};
const QStringList NomiMaschili = {
    QStringLiteral("MARCO"),      QStringLiteral("ANDREA"),   QStringLiteral("LUCA"),      QStringLiteral("MATTEO"),
    QStringLiteral("ALESSANDRO"), QStringLiteral("LORENZO"),  QStringLiteral("FRANCESCO"), QStringLiteral("DAVIDE"),
    QStringLiteral("SIMONE"),     QStringLiteral("FEDERICO"), QStringLiteral("GABRIELE"),  QStringLiteral("RICCARDO"),
    QStringLiteral("TOMMASO"),    QStringLiteral("LEONARDO"), QStringLiteral("PIETRO"),    QStringLiteral("NICCOLÒ"),
    QStringLiteral("GIOVANNI"),   QStringLiteral("STEFANO"),  QStringLiteral("PAOLO"),     QStringLiteral("DANIELE"),
    QStringLiteral("EMANUELE"),   QStringLiteral("FILIPPO"),  QStringLiteral("EDOARDO"),   QStringLiteral("MATTIA")};
const QStringList NomiFemminili = {
    QStringLiteral("GIULIA"),    QStringLiteral("SOFIA"),  QStringLiteral("AURORA"),    QStringLiteral("ALICE"),
    QStringLiteral("GINEVRA"),   QStringLiteral("EMMA"),   QStringLiteral("GIORGIA"),   QStringLiteral("BEATRICE"),
    QStringLiteral("MARTINA"),   QStringLiteral("CHIARA"), QStringLiteral("ANNA"),      QStringLiteral("SARA"),
    QStringLiteral("FRANCESCA"), QStringLiteral("ELENA"),  QStringLiteral("VALENTINA"), QStringLiteral("FEDERICA"),
    QStringLiteral("ILARIA"),    QStringLiteral("SILVIA"), QStringLiteral("NOEMI"),     QStringLiteral("ELISA")};

// One sport of the registry. mesi becomes a record's MESIVALIDITA and costo its IMPORTO. esami
// lists exam codes separated by semicolons, and each code becomes one exam row per record.
struct SportDiProva
{
    const char* descrizione;
    const char* sigla;
    int mesi;
    int costo;
    const char* statistiche;
    const char* esami;
};
// A sport's position plus one is its ID, both when inserted in table order and in each record's
// SPORT_ID. Both come from this array's order, so reordering it stays consistent.
const SportDiProva Sport[] = {
    {"CALCIO", "B1", 12, 50, "B_Calcio", "ECGDopoSforzo;ECGRiposo;EsameUrine;Spirometria;VisitaMedica"},
    {"CALCIO A 5", "B1", 12, 50, "B_Calcio", "ECGDopoSforzo;ECGRiposo;EsameUrine;Spirometria;VisitaMedica"},
    {"PALLAVOLO", "B2", 12, 45, "B_Pallavolo", "ECGDopoSforzo;ECGRiposo;EsameUrine;Spirometria;VisitaMedica"},
    {"PALLACANESTRO", "B2", 12, 45, "B_Pallacanestro", "ECGDopoSforzo;ECGRiposo;EsameUrine;Spirometria;VisitaMedica"},
    {"NUOTO", "B3", 24, 40, "B_Nuoto", "ECGDopoSforzo;ECGRiposo;EsameUrine;VisitaMedica"},
    {"ATLETICA LEGGERA", "B2", 12, 45, "B_AtleticaLeggera",
     "ECGDopoSforzo;ECGRiposo;EsameUrine;Spirometria;VisitaMedica"},
    {"CICLISMO", "B4", 12, 55, "B_Ciclismo", "ECGDopoSforzo;ECGRiposo;EsameUrine;Spirometria;VisitaMedica"},
    {"TENNIS", "B3", 12, 45, "B_Tennis", "ECGDopoSforzo;ECGRiposo;EsameUrine;VisitaMedica"},
    {"RUGBY", "B5", 12, 55, "B_AltriSportSquadra", "ECGDopoSforzo;ECGRiposo;EsameUrine;Spirometria;VisitaMedica"},
    {"JUDO", "B6", 12, 50, "B_AltriSportIndividuali", "ECGDopoSforzo;ECGRiposo;EsameUrine;VisitaMedica"},
    {"KARATE", "B6", 12, 50, "B_AltriSportIndividuali", "ECGDopoSforzo;ECGRiposo;EsameUrine;VisitaMedica"},
    {"GINNASTICA ARTISTICA", "B3", 12, 45, "B_AltriSportIndividuali",
     "ECGDopoSforzo;ECGRiposo;EsameUrine;VisitaMedica"},
    {"BOCCE", "A1", 24, 30, "A_Bocce", "ECGRiposo;VisitaMedica"},
    {"GOLF", "A1", 24, 30, "A_Golf", "ECGRiposo;VisitaMedica"},
    {"TIRO A SEGNO", "A2", 24, 30, "A_AltriSportIndividuali", "ECGRiposo;VisitaMedica"},
    {"AUTOMOBILISMO", "A3", 12, 40, "A_Automobilismo", "ECGRiposo;VisitaMedica;Audiometria"},
    {"MOTOCICLISMO", "A3", 12, 40, "A_Motociclismo", "ECGRiposo;VisitaMedica"},
    {"BILIARDO", "A1", 24, 30, "A_AltriSportIndividuali", "ECGRiposo;VisitaMedica"},
    {"SCACCHI", "A1", 24, 25, "A_AltriSportIndividuali", "VisitaMedica"},
    {"VELA", "A2", 24, 35, "A_AltriSportSquadra", "ECGRiposo;VisitaMedica"},
};

// Shared state of one generation: the open connection, the first error message, whether all
// inserts so far succeeded, and a row count for the progress lines.
struct Lotto
{
    QSqlDatabase db;
    QString errore;
    bool ok = true;
    qint64 righe = 0;

    // One prepared statement per text: SqlQuery keeps it prepared between calls.
    bool inserisci(SqlQuery& q, const QString& sql, const QVariantList& valori)
    {
        // After the first failure every call returns false without running, so the loops can test
        // ok and stop.
        if (!ok)
            return false;
        if (!q.esegui(sql, valori)) {
            errore = q.errore() + QStringLiteral("\n") + sql;
            ok = false;
        }
        ++righe;
        return ok;
    }
};

// A typed null rather than an invalid QVariant, so the driver binds a null of that column type.
QVariant Nullo(QMetaType::Type tipo)
{
    return QVariant(QMetaType(tipo));
}

// Dates go into timestamp columns at midnight.
QDateTime Giorno(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// The first ten hex digits of the SHA-1 over the schema resource and the generator tag. Any change
// of either text gives another file name, so ArchivioDiProva generates a new archive.
QString ImprontaSchema()
{
    QFile f(QStringLiteral(":/ergalon/schema.sql"));
    f.open(QIODevice::ReadOnly);
    // The generator's own version too: an archive generated by an older one is made again.
    return QString::fromLatin1(
        QCryptographicHash::hash(f.readAll() + QByteArrayLiteral("generatore 2"), QCryptographicHash::Sha1)
            .toHex()
            .left(10));
}

// Registries are inserted before athletes and records, which refer to them by ID. Each table has
// its own SqlQuery, so each statement stays prepared across its rows.
bool Popola(Lotto& l, const DimensioniArchivio& dim)
{
    // With a fixed seed the same sizes draw the same values in every generation; only the dates
    // move with today.
    QRandomGenerator caso(20130101);
    // tra includes both ends because bounded's upper bound is exclusive: tra(1, 3) gives 1, 2 or
    // 3. su100 gives 0 to 99, so su100() < 40 holds in 40 draws out of 100.
    const auto tra = [&](int da, int a) { return static_cast<int>(caso.bounded(da, a + 1)); };
    const auto su100 = [&] { return static_cast<int>(caso.bounded(100)); };

    SqlQuery dottori(l.db), sport(l.db), societa(l.db), asl(l.db), atleti(l.db);
    // Doctor names come from fixed strides, not draws. For i = 1, Cognomi[7] and NomiMaschili[5]
    // give "Dott. RICCI LORENZO".
    for (int i = 1; i <= dim.dottori; ++i)
        l.inserisci(dottori, QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (?, ?)"),
                    {i, QStringLiteral("Dott. ") + Cognomi.at(i * 7 % Cognomi.size()) + u' ' +
                            NomiMaschili.at(i * 5 % NomiMaschili.size())});
    int idSport = 0;
    for (const SportDiProva& s : Sport)
        l.inserisci(sport,
                    QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA, MESIVALIDITA, COSTODEFAULT, "
                                   "SPORTSTATISTICHESTRING, ESAMISTRING) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {++idSport, QString::fromUtf8(s.descrizione), QString::fromUtf8(s.sigla), s.mesi, s.costo,
                     QString::fromUtf8(s.statistiche), QString::fromUtf8(s.esami)});
    for (int i = 1; i <= dim.asl; ++i)
        l.inserisci(asl, QStringLiteral("INSERT INTO ASL (ID, DESCRIZIONE, COMUNE, PROVINCIA) VALUES (?, ?, ?, ?)"),
                    {i, QStringLiteral("ASL %1").arg(i), QStringLiteral("COMUNE %1").arg(i), QStringLiteral("PD")});
    // For i = 1: "A.S.D. RUSSO 1", "COMUNE 1", telephone "049100001" and referent Cognomi[3],
    // ESPOSITO.
    for (int i = 1; i <= dim.societa; ++i)
        l.inserisci(societa,
                    QStringLiteral("INSERT INTO SOCIETA (ID, RAGIONESOCIALE, COMUNESEDELEGALE, PROVINCIASEDELEGALE, "
                                   "TELEFONO, REFERENTE) VALUES (?, ?, ?, ?, ?, ?)"),
                    {i, QStringLiteral("A.S.D. %1 %2").arg(Cognomi.at(i % Cognomi.size())).arg(i),
                     QStringLiteral("COMUNE %1").arg(i % 50), QStringLiteral("PD"),
                     QStringLiteral("049%1").arg(100000 + i), Cognomi.at((i * 3) % Cognomi.size())});
    const QDate oggi = QDate::currentDate();
    // Indexed by athlete ID from 1, with slot 0 unused. Records look up their athlete's sex here
    // to fill the fields that apply only to women.
    QList<bool> femmine(dim.atleti + 1);
    for (int i = 1; i <= dim.atleti; ++i) {
        const bool femmina = su100() < 40;
        femmine[i] = femmina;
        const QString nome = femmina ? NomiFemminili.at(tra(0, NomiFemminili.size() - 1))
                                     : NomiMaschili.at(tra(0, NomiMaschili.size() - 1));
        const QString cognome = Cognomi.at(tra(0, Cognomi.size() - 1));
        const QString sesso = femmina ? QStringLiteral("Femminile") : QStringLiteral("Maschile");
        // Birth 6 to 60 years of 365 days before today.
        const QDate nascita = oggi.addDays(-tra(6 * 365, 60 * 365));
        // The fiscal code is computed from the same name, surname, sex and birth date. About 2 in
        // 100 athletes are marked disabled, and ASL_ID is drawn from 1 to dim.asl.
        l.inserisci(
            atleti,
            QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA, NAZIONENASCITA, "
                           "COMUNENASCITA, PROVINCIANASCITA, COMUNERESIDENZA, PROVINCIARESIDENZA, CAPRESIDENZA, "
                           "INDIRIZZO, DOCUMENTOSTRING, CODICEFISCALE, CELLULARE, DISABILE, ASL_ID) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {i, cognome, nome, sesso, Giorno(nascita), QStringLiteral("ITALIA"), QStringLiteral("PADOVA"),
             QStringLiteral("PD"), QStringLiteral("PADOVA"), QStringLiteral("PD"), QStringLiteral("35100"),
             QStringLiteral("VIA ROMA %1").arg(tra(1, 200)), QStringLiteral("CartaIdentita"),
             CalcolaCodiceFiscale(nome, cognome, sesso, QString(), nascita, QStringLiteral("G224")),
             QStringLiteral("3%1").arg(tra(100000000, 999999999)), su100() < 2 ? 1 : 0, tra(1, dim.asl)});
    }

    // Exam kinds of the generated exams, by code: detail statement and values after the key.
    SqlQuery cartelle(l.db), esami(l.db), visite(l.db), ecgRiposo(l.db), ecgSforzo(l.db), spirometrie(l.db),
        urine(l.db);
    // 35 columns and 35 place-holders; the value list at the insert must keep exactly this column
    // order.
    const QString insCartella = QStringLiteral(
        "INSERT INTO CARTELLE (NUMERO, ANNO, ULTERIORISPORT, DATAVISITA, IDONEITASTRING, DESCRIZIONENONIDONEITA, "
        "MESIVALIDITA, DATACHIUSURAVISITA, STATOPAGAMENTOSTRING, IMPORTO, ANAMNESIFAMILIARE, ANAMNESIFISIOLOGICA, "
        "INFORTUNI, INTERVENTICHIRURGICI, MALATTIERICOVERI, SINTOMIATTUALI, TERAPIEINATTO, PRIMAVISITA, "
        "ANNOVISITAPRECEDENTE, VISITAPRECEDENTEESEGUITAPRESSO, ATLETA_ID, SOCIETA_ID, SPORT_ID, DOTTORE_ID, ASL_ID, "
        "ATTIVITASVOLTA_ID, GRUPPOSANGUIGNO_ID, MENARCA_ID, CICLO_ID, FUMO_ID, ALCOL_ID, LIVELLO_ID, TEMPO_ID, "
        "VOLTESETTIMANA_ID, DURATAORE_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString insEsame = QStringLiteral(
        "INSERT INTO ESAMI (ID, DESCRIZIONE, DATAESAME, NOTE, OBBLIGATORIO, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const QString testoNegativo = QStringLiteral("Negativa per patologie cardiovascolari e morte improvvisa.");
    int idEsame = 0;
    // With anni 10 and current year Y, the archive holds years Y-9 through Y.
    const int primoAnno = oggi.year() - dim.anni + 1;
    // Both loops end at the first failed insert through l.ok.
    for (int anno = primoAnno; anno <= oggi.year() && l.ok; ++anno) {
        const QDate inizio(anno, 1, 1);
        // The current year stops at today, so no record lies in the future.
        const QDate fine = anno == oggi.year() ? oggi : QDate(anno, 12, 31);
        const qint64 giorni = inizio.daysTo(fine) + 1;
        for (int n = 1; n <= dim.cartellePerAnno && l.ok; ++n) {
            // Visits are spread evenly over the year with integer division, so record numbers rise
            // with dates. For 365 days and 10000 records, n = 1 falls on day 0 and n = 10000 on
            // day 9999 * 365 / 10000 = 364, December 31.
            const QDate visita = inizio.addDays((n - 1) * giorni / dim.cartellePerAnno);
            const int atleta = tra(1, dim.atleti);
            const int s = tra(0, static_cast<int>(std::size(Sport)) - 1);
            // One draw decides the outcome, so its ranges below do not overlap.
            const int caso100 = su100();
            // Most records are closed and paid; the open ones are the recent weeks'.
            const bool recente = visita.daysTo(oggi) < 30;
            QString idoneita = recente && caso100 < 50 ? QString() : QStringLiteral("Idoneo");
            // On that draw, 94 to 99 give Sospeso and 91 to 93 Non Idoneo. In the three oldest
            // years only, 0 to 4 give Nullo. Every other value keeps what was set above, either
            // empty or Idoneo.
            if (caso100 >= 94)
                idoneita = QStringLiteral("Sospeso");
            else if (caso100 >= 91)
                idoneita = QStringLiteral("Non Idoneo");
            else if (anno < primoAnno + 3 && caso100 < 5)
                idoneita = QStringLiteral("Nullo");
            const int p = su100();
            QString pagamento = QStringLiteral("Pagato");
            // Payment shares: 92 to 99 unpaid, 84 to 91 to be paid by the society, 70 to 83 paid
            // by the society, and 0 to 69 paid. In the three oldest years the first two states are
            // written in their other spelling.
            if (p >= 92)
                pagamento = anno < primoAnno + 3 ? QStringLiteral("NonPagato") : QStringLiteral("Non pagato");
            else if (p >= 84)
                pagamento = anno < primoAnno + 3 ? QStringLiteral("PagaSocietà") : QStringLiteral("Da pagare società");
            else if (p >= 70)
                pagamento = QStringLiteral("Pagato società");
            // Only Non Idoneo and Sospeso records get a note; all others get an empty one.
            const QString note = idoneita == QStringLiteral("Non Idoneo")
                                     ? QStringLiteral("Alterazioni del tracciato ECG da approfondire con visita "
                                                      "cardiologica.")
                                 : idoneita == QStringLiteral("Sospeso")
                                     ? QStringLiteral("In attesa di esami integrativi.")
                                     : QString();
            const bool femmina = femmine.at(atleta);
            // Values in a braced list are evaluated left to right, so the draws come in the same
            // order every time. The closing date is null exactly when idoneita is empty, and about
            // 15 records in 100 get 0 instead of a society ID.
            l.inserisci(cartelle, insCartella,
                        {n,
                         anno,
                         su100() < 10 ? QStringLiteral("NUOTO") : QString(),
                         Giorno(visita),
                         idoneita,
                         note,
                         Sport[s].mesi,
                         idoneita.isEmpty() ? Nullo(QMetaType::QDateTime) : QVariant(Giorno(visita)),
                         pagamento,
                         static_cast<double>(Sport[s].costo),
                         testoNegativo,
                         QStringLiteral("Nulla da segnalare."),
                         su100() < 20 ? QStringLiteral("Distorsione caviglia.") : QStringLiteral("Nessuno."),
                         QStringLiteral("Nessuno."),
                         QStringLiteral("Malattie esantematiche dell'infanzia."),
                         QStringLiteral("Nessuno."),
                         QStringLiteral("Nessuna."),
                         su100() < 30 ? 1 : 0,
                         su100() < 30 ? QVariant(anno - 1) : Nullo(QMetaType::Int),
                         QString(),
                         atleta,
                         su100() < 85 ? tra(1, dim.societa) : 0,
                         s + 1,
                         tra(1, dim.dottori),
                         tra(1, dim.asl),
                         tra(34, 40),
                         9,
                         femmina ? 12 : 0,
                         femmina ? 15 : 0,
                         18,
                         24,
                         47,
                         tra(49, 52),
                         tra(53, 57),
                         tra(58, 61)});
            // Each code gives one ESAMI row with a running ID. Kinds handled below also get a
            // detail row under that same ID; any other kind gets the ESAMI row only.
            for (const QString& codice : QString::fromUtf8(Sport[s].esami).split(u';')) {
                ++idEsame;
                const TTipoEsame tipo = TipoEsameDaDescrizione(DescrizioneDaCodiceEsame(codice));
                l.inserisci(esami, insEsame,
                            {idEsame, DatiEsame(tipo).descrizione, Giorno(visita), QString(), 1, n, anno, 31});
                switch (tipo) {
                case tesaVisitaMedica:
                    l.inserisci(visite,
                                QStringLiteral("INSERT INTO ESAMIVISITEMEDICHE (ID, SENSOCROMATICO_ID, UDITO_ID, "
                                               "TROFISMOSTRING, PESO, STATURA, CIRCOFERENZAADDOME, APPARATOLOCOMOTORE, "
                                               "APPARATORESPIRATORIOTORACE, APPARATOCARDIOCIRCOLATORIO, "
                                               "ORGANIGENITALIADDOME, ARTI, PRESSIONERIPOSO, ACUITAVISIVASTRING, "
                                               "ACUITAVISIVANATURALEOCCHIODX, ACUITAVISIVANATURALEOCCHIOSX, "
                                               "ACUITAVISIVACORRETTAOCCHIODX, ACUITAVISIVACORRETTAOCCHIOSX) VALUES (?, "
                                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {idEsame, 27, 29, QStringLiteral("Normale"), 40.0 + tra(0, 500) / 10.0, tra(130, 195),
                                 tra(60, 100), QStringLiteral("Nella norma."),
                                 QStringLiteral("Murmure vescicolare fisiologico."),
                                 QStringLiteral("Toni validi, pause libere."), QStringLiteral("Nella norma."),
                                 QStringLiteral("Nella norma."), QStringLiteral("120/80"), QStringLiteral("Normale"),
                                 10, 10, 0, 0});
                    break;
                case tesaEcgRiposo:
                    l.inserisci(ecgRiposo,
                                QStringLiteral("INSERT INTO ESAMIECGRIPOSO (ID, FREQUENZAMEDIA, PQ, QT, QRS) VALUES "
                                               "(?, ?, ?, ?, ?)"),
                                {idEsame, tra(50, 90), tra(120, 200), tra(350, 440), tra(80, 110)});
                    break;
                case tesaEcgDopoSforzo:
                    l.inserisci(ecgSforzo,
                                QStringLiteral("INSERT INTO ESAMIECGSOTTOSFORZO (ID, FREQUENZAMASSIMA, PQ, QT, QRS, "
                                               "FC6090, VALUTAZIONEIRISTRING, PRESSIONEARTERIOSADOPOSFORZO, "
                                               "MODALITASTRING) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {idEsame, tra(140, 190), tra(120, 200), tra(300, 400), tra(80, 110), tra(90, 130),
                                 QStringLiteral("Buono"), tra(140, 180), QStringLiteral("StepTest")});
                    break;
                case tesaSpirometria:
                    l.inserisci(
                        spirometrie,
                        QStringLiteral("INSERT INTO ESAMISPIROMETRIA (ID, PICCOFLUSSOESPIRATORIO, "
                                       "CAPACITAVITALEFORZATA, VOLUMEESPIRATORIOMAX, INDICETIFFENAU, "
                                       "VENTILAZIONEVOLANTARIAMAX, SPIROGRAFIASTRING) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {idEsame, tra(300, 700) / 1.0, tra(25, 60) / 10.0, tra(20, 50) / 10.0, tra(70, 90) / 1.0,
                         tra(80, 180) / 1.0, QStringLiteral("Normale")});
                    break;
                case tesaEsameUrine:
                    l.inserisci(urine, QStringLiteral("INSERT INTO ESAMIURINE (ID, CAMPIONECONSEGNATO) VALUES (?, ?)"),
                                {idEsame, 1});
                    break;
                default:
                    break;
                }
            }
        }
        // Progress after each year; the count is the running total of inserts made so far.
        qInfo("  anno %d: %lld righe scritte finora", anno, static_cast<long long>(l.righe));
    }
    return l.ok;
}

} // namespace

// The same first year as Popola's primoAnno, on January 1.
QDate InizioArchivio(const DimensioniArchivio& dimensioni)
{
    return QDate(QDate::currentDate().year() - dimensioni.anni + 1, 1, 1);
}

QString ArchivioDiProva(const QString& cartella, const DimensioniArchivio& dim, QString* errore)
{
    // The defaults give "archivio-10x10000-20000-<fingerprint>.fdb". societa, dottori and asl are
    // not in the name, so changing only those reuses an existing file.
    const QString percorso = cartella + QStringLiteral("/archivio-%1x%2-%3-%4.fdb")
                                            .arg(dim.anni)
                                            .arg(dim.cartellePerAnno)
                                            .arg(dim.atleti)
                                            .arg(ImprontaSchema());
    // An existing file is returned as it is, without opening it.
    if (QFile::exists(percorso))
        return percorso;

    qInfo("Generazione dell'archivio di prova %s (una volta sola)...", qPrintable(percorso));
    QElapsedTimer tempo;
    tempo.start();
    // The random suffix keeps a partly written database from ever having the final name, and keeps
    // two generations from writing the same file.
    const QString temporaneo = percorso + u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString utente = QString::fromLatin1(TXMLImpostazioni::UtenteDefault);
    const QString password = QString::fromLatin1(TXMLImpostazioni::PasswordDefault);
    if (!CreaDatabase(temporaneo, utente, password, errore))
        return QString();

    // A separate named connection, so filling the archive does not touch the program's own
    // connection.
    const QString nome = QStringLiteral("generatore");
    bool ok = false;
    qint64 righe = 0;
    {
        Lotto l;
        // The UTF8 character set on the connection makes accented texts such as NICCOLÒ and
        // PagaSocietà go in as written.
        l.db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        l.db.setDatabaseName(temporaneo);
        l.db.setUserName(utente);
        l.db.setPassword(password);
        l.db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!l.db.open()) {
            l.errore = l.db.lastError().text();
        } else if (!l.db.transaction()) {
            l.errore = l.db.lastError().text();
        } else if (Popola(l, dim)) {
            // One transaction for the whole archive: a commit per row would cost more than the rows.
            ok = l.db.commit();
            if (!ok)
                l.errore = l.db.lastError().text();
        } else {
            // On a failed fill the transaction is rolled back; the temporary file is removed after
            // the connection is gone.
            l.db.rollback();
        }
        righe = l.righe;
        // The caller's error is written only when a pointer was given; after success it is the
        // empty message.
        if (errore)
            *errore = l.errore;
        l.db.close();
        // The handle is dropped and the block ends before removeDatabase, since Qt expects no
        // QSqlDatabase still referring to a connection when it is removed.
        l.db = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(nome);
    if (!ok) {
        QFile::remove(temporaneo);
        return QString();
    }
    // QFile::rename does not replace an existing file. If it fails, the temporary copy is removed
    // and a file already at the final name, such as one made by another generation meanwhile, is
    // accepted.
    if (!QFile::rename(temporaneo, percorso)) {
        QFile::remove(temporaneo);
        if (!QFile::exists(percorso))
            return QString();
    }
    // Reported only for a newly generated archive; an existing one returns earlier without this
    // line.
    qInfo("Archivio generato: %lld righe in %.1f s", static_cast<long long>(righe), tempo.elapsed() / 1000.0);
    return percorso;
}
