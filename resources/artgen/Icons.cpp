// The tool bar and button pictures.
#include "Art.h"

namespace art {

// ---------------------------------------------------------------------------
// Tool bar and button pictures, 16 x 16

// A badge in a disc, as used by help and the globe.
Region roundIcon()
{
    // The centre is the corner shared by the four middle pixels, so the disc is symmetric. Pixel
    // centres in row 0 lie 7.5 away, beyond 7.3, so the disc fills rows and columns 1 to 14; row
    // 1, at distance 6.5, gets the six pixels x = 5 to 10.
    return disc(8, 8, 7.3);
}

QImage iconPreview(int s)
{
    Canvas c(16, 16, s);
    // a browser window
    paint(
        c, box(0, 1, 12, 12),
        [](int x, int y) {
            if (y <= 3)
                return mix(QColor(0x6c, 0x9c, 0xe8), QColor(0x2a, 0x5c, 0xb8), (y - 1) / 2.0);
            return mix(PageFill, PageShade, (x + y) / 24.0);
        },
        QColor(0x2c, 0x3e, 0x62));
    c.set(10, 2, Qt::white);
    textLine(c, 2, 7, 6);
    textLine(c, 2, 5, 8);
    // a magnifying glass over it
    const Region handle = stroke({12.2, 12.2}, {15.2, 15.2}, 2.4);
    paint(c, handle, solid(QColor(0x5a, 0x3c, 0x1e)), QColor(0x3a, 0x26, 0x12));
    const Region ring = disc(9.5, 9.5, 4.6);
    paint(c, ring, solid(QColor(0x4a, 0x55, 0x66)), QColor(0x22, 0x2a, 0x36));
    paint(c, disc(9.5, 9.5, 3.1), dramp(QColor(0xe8, 0xf6, 0xff), QColor(0x8e, 0xc8, 0xf0), 14, 22));
    c.set(8, 8, Qt::white);
    c.set(8, 9, withAlpha(Qt::white, 160));
    c.set(9, 8, withAlpha(Qt::white, 160));
    return c.image();
}

QImage iconViewCode(int s)
{
    Canvas c(16, 16, s);
    page(c, 1, 0, 14, 15, 4);
    textLine(c, 3, 8, 3);
    textLine(c, 3, 10, 12);
    const QColor ink(0x1d, 0x57, 0xc4);
    glyph(c, 2, 5, {"...#", "..##", ".##.", "##..", ".##.", "..##", "...#"}, ink);
    glyph(c, 6, 5, {"...#", "..##", "..#.", ".##.", ".#..", "##..", "#..."}, Orange.darker(115));
    glyph(c, 10, 5, {"#...", "##..", ".##.", "..##", ".##.", "##..", "#..."}, ink);
    return c.image();
}

QImage iconSaveAsScheme(int s)
{
    Canvas c(16, 16, s);
    const Region body = [](double x, double y) {
        const double dx = (x - 7.0) / 6.8, dy = (y - 6.9) / 5.8;
        return dx * dx + dy * dy <= 1.0;
    };
    const Region hole = disc(7.6, 9.4, 1.5);
    paint(c, body - hole, dramp(QColor(0xfb, 0xe6, 0xb8), QColor(0xd2, 0xa0, 0x58), 4, 22), QColor(0x86, 0x5c, 0x24));
    auto blob = [&](double x, double y, QColor col) { paint(c, disc(x, y, 1.5), solid(col), col.darker(160)); };
    blob(3.7, 5.0, QColor(0xe8, 0x30, 0x28));
    blob(7.0, 3.4, QColor(0xff, 0xd0, 0x10));
    blob(10.4, 4.2, QColor(0x30, 0xb0, 0x40));
    blob(3.6, 8.8, QColor(0x28, 0x6c, 0xe0));
    // a plus: "add to the schemes"; a ring of clear pixels keeps it apart
    const Region plus = box(10, 8, 13, 15) | box(8, 10, 15, 13);
    for (int y = 7; y < 16; ++y)
        for (int x = 7; x < 16; ++x)
            if (!plus(x + 0.5, y + 0.5)
                && (plus(x + 1.5, y + 0.5) || plus(x - 0.5, y + 0.5) || plus(x + 0.5, y + 1.5)
                    || plus(x + 0.5, y - 0.5)))
                c.clear(x, y);
    paint(c, plus, vramp(QColor(0x7c, 0xe0, 0x6c), QColor(0x22, 0x96, 0x30), 8, 15), GreenDark);
    return c.image();
}

QImage iconExportCss(int s)
{
    Canvas c(16, 16, s);
    page(c, 1, 0, 11, 11, 3);
    textLine(c, 3, 7, 3);
    textLine(c, 3, 8, 5);
    // the "CSS" tag
    paint(c, box(0, 8, 14, 15), vramp(QColor(0x4a, 0x86, 0xe8), QColor(0x1c, 0x4c, 0xa8), 8, 15), BlueDark);
    const QColor w = Qt::white;
    glyph(c, 2, 10, {"###", "#..", "#..", "###"}, w);
    glyph(c, 6, 10, {"###", "##.", "..#", "###"}, w);
    glyph(c, 10, 10, {"###", "##.", "..#", "###"}, w);
    // the arrow leaving the page
    const Region arrow = box(7, 3, 11, 5) | polygon({{11, 0}, {11, 9}, {15.9, 4.5}});
    paint(c, arrow, vramp(QColor(0x86, 0xe4, 0x72), QColor(0x22, 0x96, 0x30), 0, 8), GreenDark);
    return c.image();
}

QImage iconSave(int s)
{
    Canvas c(16, 16, s);
    const Region disk = box(1, 1, 14, 14) - box(14, 1, 14, 1);
    paint(c, disk, vramp(QColor(0x5c, 0x8c, 0xe0), QColor(0x24, 0x4c, 0x98), 1, 14), QColor(0x16, 0x26, 0x4a));
    // metal shutter with its window
    paint(c, box(4, 1, 11, 5), vramp(QColor(0xf2, 0xf4, 0xf8), QColor(0xb4, 0xbc, 0xc8), 1, 5),
          QColor(0x16, 0x26, 0x4a));
    c.fill(8, 2, 9, 4, QColor(0x3c, 0x46, 0x5c));
    // label
    paint(c, box(3, 8, 12, 14), solid(QColor(0xfa, 0xfa, 0xfa)), QColor(0x16, 0x26, 0x4a));
    textLine(c, 5, 10, 10, QColor(0xe0, 0x50, 0x40));
    textLine(c, 5, 10, 12, TextLine);
    return c.image();
}

QImage iconNew(int s)
{
    Canvas c(16, 16, s);
    page(c, 2, 0, 13, 15, 5);
    return c.image();
}

QImage iconOpen(int s)
{
    Canvas c(16, 16, s);
    const QColor line(0x86, 0x5c, 0x0c);
    // back of the folder with its tab
    const Region back = box(0, 3, 12, 14) | box(0, 2, 5, 3);
    paint(c, back, vramp(QColor(0xe8, 0xb8, 0x40), QColor(0xc4, 0x8a, 0x18), 2, 14), line);
    // a sheet inside
    paint(c, box(3, 5, 11, 9), solid(PageFill), PageLine);
    // the open front flap
    const Region flap = polygon({{3.2, 7}, {16, 7}, {13, 15}, {0, 15}});
    paint(c, flap, vramp(QColor(0xff, 0xec, 0x9c), QColor(0xf4, 0xc0, 0x40), 7, 14), line);
    return c.image();
}

QImage iconHelp(int s)
{
    Canvas c(16, 16, s);
    paint(c, roundIcon(), dramp(QColor(0x8c, 0xc0, 0xff), QColor(0x14, 0x4c, 0xb8), 4, 24), QColor(0x12, 0x38, 0x84));
    glyph(c, 5, 3, {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.."},
          Qt::white);
    return c.image();
}

QImage iconGlobe(int s)
{
    Canvas c(16, 16, s);
    const Region sphere = roundIcon();
    paint(c, sphere, dramp(QColor(0x9a, 0xd4, 0xff), QColor(0x16, 0x5c, 0xc0), 4, 24), QColor(0x10, 0x40, 0x8c));
    // land in green
    const Region land =
        polygon(
            {{2.5, 4}, {6, 2.2}, {8.6, 3.4}, {7.4, 6.4}, {5.6, 7.2}, {6.2, 10.6}, {4.6, 12.4}, {2.6, 9.6}, {1.4, 6.4}})
        | polygon({{10.2, 6.6}, {13.6, 5.6}, {14.8, 9.4}, {11.6, 13.4}, {9.6, 10.4}});
    paint(
        c, [=](double x, double y) { return sphere(x, y) && land(x, y) && !isEdge(sphere, int(x), int(y)); },
        dramp(QColor(0x9a, 0xe4, 0x6c), QColor(0x2c, 0x8c, 0x2c), 6, 22));
    // meridian and parallels
    const QColor grid = withAlpha(QColor(0xe8, 0xf6, 0xff), 150);
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x) {
            if (!sphere(x + 0.5, y + 0.5) || isEdge(sphere, x, y) || land(x + 0.5, y + 0.5))
                continue;
            const double dy = y + 0.5 - 8;
            const double half = std::sqrt(std::max(0.0, 7.3 * 7.3 - dy * dy));
            const bool meridian = std::abs(std::abs(x + 0.5 - 8) - half * 0.45) < 0.5;
            const bool parallel = y == 4 || y == 11 || y == 7;
            if (meridian || parallel)
                c.set(x, y, grid);
        }
    c.set(5, 3, withAlpha(Qt::white, 200));
    c.set(4, 4, withAlpha(Qt::white, 140));
    return c.image();
}

QImage iconInsert(int s)
{
    Canvas c(16, 16, s);
    page(c, 4, 0, 15, 15, 4);
    textLine(c, 6, 10, 3);
    textLine(c, 6, 12, 5);
    // the inserted block of code
    c.fill(8, 7, 13, 8, QColor(0xff, 0xb0, 0x40));
    textLine(c, 8, 13, 9, Orange.darker(130));
    textLine(c, 6, 12, 11);
    textLine(c, 6, 11, 13);
    const Region arrow = box(0, 6, 5, 9) | polygon({{5, 3}, {5, 13}, {10, 8}});
    paint(c, arrow, vramp(QColor(0x86, 0xe4, 0x72), QColor(0x22, 0x96, 0x30), 3, 12), GreenDark);
    return c.image();
}

QImage buttonColour(int s)
{
    // a three by three grid of swatches: "choose a colour"
    Canvas c(16, 16, s);
    const QColor cells[3][3] = {
        {QColor(0xe8, 0x30, 0x28), QColor(0xff, 0x9a, 0x1a), QColor(0xff, 0xe0, 0x20)},
        {QColor(0x30, 0xb0, 0x40), QColor(0x20, 0xb8, 0xd8), QColor(0x28, 0x60, 0xe0)},
        {QColor(0x9a, 0x40, 0xd0), QColor(0xff, 0xff, 0xff), QColor(0x40, 0x40, 0x40)},
    };
    const QColor grid(0x34, 0x38, 0x40);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if ((x == 0 || x == 15) && (y == 0 || y == 15))
                continue; // rounded corners
            if (x % 5 == 0 || y % 5 == 0) {
                c.set(x, y, grid);
                continue;
            }
            const QColor base = cells[y / 5][x / 5];
            c.set(x, y, (x % 5 == 1 || y % 5 == 1) ? base.lighter(125) : base);
        }
    return c.image();
}

QImage buttonDelete(int s)
{
    Canvas c(16, 16, s);
    const Region x = stroke({3.5, 3.5}, {12.5, 12.5}, 3.6) | stroke({12.5, 3.5}, {3.5, 12.5}, 3.6);
    paint(c, x, dramp(QColor(0xff, 0x8a, 0x76), QColor(0xc0, 0x1c, 0x10), 4, 24), QColor(0x7a, 0x12, 0x0a));
    return c.image();
}

void drawIcons(Output &out)
{
    // Each at 16 x 16 and, for displays at twice the scale, at 32 x 32
    // ("0@2x.png"), drawn from the same shapes.
    for (const int s : {1, 2}) {
        const QString suffix = s == 1 ? QString() : QStringLiteral("@%1x").arg(s);
        const QImage icons[10] = {iconPreview(s), iconViewCode(s), iconSaveAsScheme(s), iconExportCss(s),
                                  iconSave(s),    iconNew(s),      iconOpen(s),         iconHelp(s),
                                  iconGlobe(s),   iconInsert(s)};
        for (int i = 0; i < 10; ++i)
            out.save(QStringLiteral("toolbar/%1%2.png").arg(i).arg(suffix), icons[i], "PNG");
        out.save("buttons/colour" + suffix + ".png", buttonColour(s), "PNG");
        out.save("buttons/delete" + suffix + ".png", buttonDelete(s), "PNG");
    }
}

} // namespace art
