#pragma once

// What the program asks the system to open (a file given to QDesktopServices::openUrl), received here instead of
// opened, for as long as the object lives.
#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

class AperturaDiProva : public QObject
{
    Q_OBJECT
public:
    AperturaDiProva() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "apri"); }
    ~AperturaDiProva() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QStringList aperti; // the local files, in the order asked

public slots:
    void apri(const QUrl& url) { aperti << url.toLocalFile(); }
};
