// artgen: draws every picture that Tavrel ships, each at its exact size, into
// the resources folder. The program itself only loads the committed files; run
// this after changing a colour or a shape below and commit what it writes.
//
//   artgen <resources-dir> [preview.png]
//
// The optional second argument also writes a mock-up of the windows made from
// the files just written, which is the quickest way to judge a change.
//
// Small pictures are drawn pixel by pixel from shapes tested at pixel centres,
// so that edges stay crisp at 16 x 16; text and the larger pictures use
// QPainter with antialiasing. Fonts are loaded from the Debian font files by
// path, so the result does not depend on the machine's font configuration.

#include "Art.h"

#include <cstdio>

using namespace art;

int main(int argc, char **argv)
{
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: artgen <resources-dir> [preview.png]\n");
        return 2;
    }
    if (!loadFonts())
        return 1;

    Output out;
    out.root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    drawFrame(out);
    drawIcons(out);
    drawBranding(out);
    for (const QString &rel : out.written)
        std::printf("%s\n", qPrintable(rel));
    if (!out.ok)
        return 1;

    if (argc == 3) {
        const QString preview = QString::fromLocal8Bit(argv[2]);
        if (!mockSheet(out.root).save(preview)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(preview));
            return 1;
        }
    }
    return 0;
}
