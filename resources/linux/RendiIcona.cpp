// Build tool: renders the program's SVG icon as the PNG sizes of the desktop's icon theme.
//   ergalon_rendi_icona icona.svg cartella nome 16 22 24 32 48 64 128 256
// writes cartella/16x16/nome.png and so on.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    // The program name, the SVG, the folder, the name and at least one size make five arguments.
    if (argomenti.size() < 5) {
        std::fputs("uso: ergalon_rendi_icona icona.svg cartella nome dimensione...\n", stderr);
        return 2;
    }
    QSvgRenderer svg(argomenti.at(1));
    if (!svg.isValid()) {
        std::fprintf(stderr, "SVG non valido: %s\n", qPrintable(argomenti.at(1)));
        return 1;
    }
    // The first invalid size stops with 2, leaving the files already written in place. toInt gives
    // 0 for text such as "abc", which the check refuses.
    for (const QString& testo : argomenti.mid(4)) {
        const int lato = testo.toInt();
        if (lato <= 0) {
            std::fprintf(stderr, "dimensione non valida: %s\n", qPrintable(testo));
            return 2;
        }
        QImage immagine(lato, lato, QImage::Format_ARGB32_Premultiplied);
        // Areas the SVG does not paint stay transparent in the PNG.
        immagine.fill(Qt::transparent);
        {
            // The painter lives in its own block so it is finished with the image before the save.
            QPainter pittore(&immagine);
            pittore.setRenderHint(QPainter::Antialiasing);
            pittore.setRenderHint(QPainter::SmoothPixmapTransform);
            // With no target rectangle, the SVG is scaled to the whole lato × lato image.
            svg.render(&pittore);
        }
        // Both %2 markers take lato: folder "out" with size 48 gives "out/48x48".
        const QString cartella = QStringLiteral("%1/%2x%2").arg(argomenti.at(2)).arg(lato);
        const QString file = cartella + u'/' + argomenti.at(3) + QStringLiteral(".png");
        if (!QDir().mkpath(cartella) || !immagine.save(file, "PNG")) {
            std::fprintf(stderr, "impossibile scrivere %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
