/*
 * Hooks run before the whole run, before each test and after each test.
 */
#include "ProvaFinestre.h"

#include "shell/MLMessage.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"

void ProvaFinestre::initTestCase()
{
    PreparaAmbienteDiProva();
}

void ProvaFinestre::init()
{
    TestMessaggi::svuota();
}

void ProvaFinestre::cleanup()
{
    // Runs deferred deletions first, so windows already scheduled for deletion are gone before the
    // visibility check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    NESSUNA_FINESTRA_APERTA();
    QCOMPARE(TestMessaggi::risposteRimaste(), 0);
}
