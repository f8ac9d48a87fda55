#pragma once

// The frame of a test of the program's windows, the same for the whole suite: the test environment prepared once,
// an empty message queue before each test, and after each one the deferred deletions done, no window left shown
// and no scripted answer left unused. The clock can be fixed for the whole run, so that no result depends on the
// day the tests run.
//
//   class TestAtleti : public ProvaFinestre
//   {
//       Q_OBJECT
//   public:
//       TestAtleti() : ProvaFinestre(QDate(2024, 5, 17)) {}
//   private slots:
//       void nuovoAtleta(); // the tests
//   };
//
// A class that needs more before or after each test declares its own init() or cleanup() slot and calls these
// from it.
#include "data/Orologio.h"

#include <QDate>
#include <QObject>
#include <optional>

class ProvaFinestre : public QObject
{
    Q_OBJECT
public:
    ProvaFinestre() = default;
    explicit ProvaFinestre(const QDate& oggi) { m_orologio.emplace(oggi); }

    // Protected, not private: Qt Test runs every private slot as a test, and finds these by their names.
protected slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    std::optional<OrologioFermo> m_orologio;
};
