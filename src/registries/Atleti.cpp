/*
 * Declares the athlete table's fields once, each pairing a window control name with a column, a
 * kind and a size. It also formats the birth place and residence texts of the athlete list.
 */
#include "registries/Atleti.h"

using namespace Qt::StringLiterals;

namespace {
// The registry's texts are typed in capitals unless said otherwise.
TCampo Testo(const QString& controllo, const QString& colonna, int dimensione, TFiltroCampo filtro = tfcMaiuscolo)
{
    // Callers that do not pass a filter get capitals. Address, phones, email and notes pass
    // tfcNessuno, and the postcode passes tfcInteri.
    return CampoTesto(controllo, colonna, dimensione, filtro);
}
} // namespace

const TTabellaCampi& TabellaAtleti()
{
    // The static local is built on the first call only, so the reference returned stays valid for
    // the rest of the program.
    static const TTabellaCampi t(
        u"ATLETI"_s,
        {
            Testo(u"MLE_Cognome"_s, u"COGNOME"_s, 50),
            Testo(u"MLE_Nome"_s, u"NOME"_s, 50),
            {.controllo = u"MLCB_Sesso"_s, .colonna = u"SESSOSTRING"_s, .tipo = tcTestoCombo},
            {.controllo = u"MLDTE_DataNascita"_s, .colonna = u"DATANASCITA"_s, .tipo = tcData},
            Testo(u"MLE_ComNas"_s, u"COMUNENASCITA"_s, 50),
            Testo(u"MLE_PrvNas"_s, u"PROVINCIANASCITA"_s, 2),
            {.controllo = u"MLCB_NazNas"_s, .colonna = u"NAZIONENASCITA"_s, .tipo = tcTestoCombo, .dimensione = 50},
            Testo(u"MLE_CodFis"_s, u"CODICEFISCALE"_s, 16),
            Testo(u"MLE_ComRes"_s, u"COMUNERESIDENZA"_s, 50),
            Testo(u"MLE_PrvRes"_s, u"PROVINCIARESIDENZA"_s, 2),
            Testo(u"MLE_CapRes"_s, u"CAPRESIDENZA"_s, 5, tfcInteri),
            Testo(u"MLE_IndRes"_s, u"INDIRIZZO"_s, 200, tfcNessuno),
            {.controllo = u"MLCB_TipDoc"_s,
             .colonna = u"DOCUMENTOSTRING"_s,
             .tipo = tcCodiceCombo,
             .lista = &Liste::Documento()},
            Testo(u"MLE_NumDoc"_s, u"NUMERODOCUMENTO"_s, 30),
            Testo(u"MLE_Telefono"_s, u"TELEFONO"_s, 15, tfcNessuno),
            Testo(u"MLE_Cellulare"_s, u"CELLULARE"_s, 15, tfcNessuno),
            Testo(u"MLE_Email"_s, u"EMAIL"_s, 255, tfcNessuno),
            {.controllo = u"MLChB_Disabile"_s, .colonna = u"DISABILE"_s, .tipo = tcCheck},
            {.controllo = u"MLCB_Asl"_s, .colonna = u"ASL_ID"_s, .tipo = tcIdCombo},
            Testo(u"MLM_Note"_s, u"NOTE"_s, 0, tfcNessuno),
        });
    return t;
}

QString LuogoNascitaAtleta(const QString& comune, const QString& provincia, const QString& nazione)
{
    // Without a town the province is ignored: for example, ("", "RM", "FRANCIA") gives "FRANCIA".
    if (comune.isEmpty())
        return nazione;
    // For example, ("ROMA", "RM", x) gives "ROMA (RM)", and ("ROMA", "", x) gives "ROMA".
    return provincia.isEmpty() ? comune : comune + u" ("_s + provincia + u')';
}

QString ResidenzaAtleta(const QString& comune, const QString& provincia, const QString& indirizzo)
{
    QString r = comune;
    if (!comune.isEmpty() && !provincia.isEmpty())
        r += u" ("_s + provincia + u')';
    // For example, ("MILANO", "", "VIA ROMA 1") gives "MILANO VIA ROMA 1".
    if (!indirizzo.isEmpty())
        r += u' ' + indirizzo;
    return r;
}
