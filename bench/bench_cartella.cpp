// The record editor on the archive of a busy practice (20,000 athletes): how long the user waits for the editor
// after "Nuovo" and "Modifica", for the athlete field at each use, for the mandatory exams after choosing a sport,
// and from "Salva" to the repainted row of the main window's list. Each figure has a limit; the benchmark fails
// when one is missed.
#include "BancoProva.h"

#include "data/Query.h"
#include "data/dmErgalon.h"
#include "records/EsamiCartella.h"
#include "records/GestioneCartella.h"
#include "records/ModelloCartelle.h"
#include "shell/FormMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Giri = 7;

struct Limite
{
    const char* nome;
    double limiteMs;
    QList<double> tempi;
};

QComboBox* Combo(QWidget* f, const char* nome)
{
    return f->findChild<QComboBox*>(QString::fromLatin1(nome));
}

// The item of the sport with the most mandatory exams, the one whose choice writes the most rows.
QString SportConPiuEsami()
{
    SqlQuery q;
    q.apri(QStringLiteral("SELECT DESCRIZIONE, ESAMISTRING FROM SPORT"));
    QString migliore;
    qsizetype esami = -1;
    while (q.next()) {
        const qsizetype n = q.testo(1).count(u';') + 1;
        if (n > esami) {
            esami = n;
            migliore = q.testo(0);
        }
    }
    return migliore;
}

void ScegliDallaLista(QComboBox* combo, int indice)
{
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(indice, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PreparaBanco();
    if (ApriArchivioBanco().isEmpty())
        return 2;

    Limite nuovo{"editor disegnato dopo Nuovo", 50, {}};
    Limite modifica{"editor disegnato dopo Modifica", 50, {}};
    Limite atleta{"uso del campo atleta (il peggiore)", 20, {}};
    Limite sport{"scelta dello sport (esami scritti)", 50, {}};
    Limite salva{"da Salva alla riga ridisegnata", 30, {}};

    TF_Main principale;
    principale.resize(1280, 800);
    principale.show();
    principale.CaricaElencoIniziale();
    Disegna();
    const QString nomeSport = SportConPiuEsami();

    for (int giro = 0; giro < Giri; ++giro) {
        // Nuovo: the record is written, the lists filled, the window painted.
        {
            TF_GestioneCartella f(&principale);
            f.SetStatoRecord(tstrInsert);
            nuovo.tempi << TempoMs([&] {
                f.CaricaCartella();
                f.show();
                Disegna();
            });
            QWidget* campo = Combo(&f, "MLCB_Atleta");
            QList<double> usi;
            usi << TempoMs([&] {
                campo->setFocus(Qt::TabFocusReason);
                Disegna();
            });
            usi << TempoMs([&] {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
                Disegna();
            });
            usi << TempoMs([&] {
                Combo(&f, "MLCB_Atleta")->showPopup();
                Disegna();
            });
            usi << TempoMs([&] {
                Combo(&f, "MLCB_Atleta")->hidePopup();
                Disegna();
            });
            usi << TempoMs([&] {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                Disegna();
            });
            atleta.tempi << *std::max_element(usi.begin(), usi.end());

            QComboBox* sceltaSport = Combo(&f, "MLCB_Sport");
            const int indice = sceltaSport->findText(nomeSport);
            sport.tempi << TempoMs([&] {
                ScegliDallaLista(sceltaSport, indice);
                Disegna();
            });
            f.done(QDialog::Rejected);
            EliminaCartellaConEsami(f.numero(), f.anno());
        }
        // Modifica of the newest record.
        {
            TF_GestioneCartella f(&principale);
            f.SetStatoRecord(tstrModify);
            f.ImpostaChiave(principale.modelloCartelle()->anno(0), principale.modelloCartelle()->numero(0));
            modifica.tempi << TempoMs([&] {
                f.CaricaCartella();
                f.show();
                Disegna();
            });
            f.done(QDialog::Rejected);
        }
        // Salva from the editor opened on the first row of the list, to that row repainted.
        {
            principale.ASG_Cartelle->setCurrentIndex(principale.modelloCartelle()->index(0, 0));
            QElapsedTimer t;
            QTimer::singleShot(0, [&] {
                auto* f = qobject_cast<TF_GestioneCartella*>(QApplication::activeModalWidget());
                if (!f)
                    return;
                t.start();
                f->PSB_SalvaClick();
            });
            principale.PSB_ModificaClick();
            Disegna();
            if (t.isValid())
                salva.tempi << t.nsecsElapsed() / 1e6;
        }
        std::printf("giro %d: nuovo %.1f, modifica %.1f, atleta %.1f, sport %.1f, salva %.1f ms\n", giro + 1,
                    nuovo.tempi.last(), modifica.tempi.last(), atleta.tempi.last(), sport.tempi.last(),
                    salva.tempi.isEmpty() ? -1.0 : salva.tempi.last());
    }

    bool superato = false;
    std::printf("\nEditor della cartella (il migliore di %d giri)\n", Giri);
    for (const Limite* l : {&nuovo, &modifica, &atleta, &sport, &salva})
        superato |= StampaLimiteMs(38, l->nome, Minimo(l->tempi), l->limiteMs);
    const bool messaggi = StampaMessaggi();
    principale.close();
    DataModule().chiudi();
    return EsitoBanco(superato || messaggi);
}
