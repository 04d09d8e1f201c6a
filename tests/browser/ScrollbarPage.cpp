/*
 * Makes a page with scroll bars at a known place and examines pictures of it pixel by pixel.
 * ScrollbarPage puts a scrolling box at ScrollBox, and the picture checks then look at given
 * spots, count two colours or compare two pictures. ClassicBarMismatches and CountTwoColours mask
 * the alpha byte off the picture's pixels, so these compare as 0xRRGGBB.
 */
#include "ScrollbarPage.h"

#include <QFile>

namespace headless {

QString ScrollbarPage(const QString &stylesheetHref)
{
    // overflow:scroll asks for both bars, and the 1200 pixel content gives them something to
    // scroll. The 4000 pixel block makes the page itself tall enough for a bar in ordinary
    // windows. The address stands in single quotes, so it must not contain one.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset='utf-8'>"
                          "<link rel='stylesheet' href='%1'></head>\n"
                          "<body style='margin:0;background:#FFFFFF'>\n"
                          "<div style='position:absolute;left:%2px;top:%3px;width:%4px;height:%5px;"
                          "overflow:scroll;background:#FFFFFF'><div style='width:1200px;height:1200px'></div></div>\n"
                          "<div style='width:10px;height:4000px'></div>\n</body></html>\n")
        .arg(stylesheetHref)
        .arg(ScrollBox.left())
        .arg(ScrollBox.top())
        .arg(ScrollBox.width())
        .arg(ScrollBox.height());
}

int Differences(const QImage &a, const QImage &b, QRect area)
{
    // Pictures of different sizes give -1, which keeps them apart from 0 for equal ones.
    if (a.size() != b.size())
        return -1;
    int differ = 0;
    // Clipping keeps the loops inside the picture: an area from x = 390, 20 wide, in a picture 400
    // wide covers only 390 to 399. An area wholly outside gives 0.
    area &= a.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            differ += PixelAt(a, x, y) != PixelAt(b, x, y);
    return differ;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Opening for writing empties an existing file, and a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened and an empty one give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString HexText(std::uint32_t colour)
{
    // Alpha is dropped and zeros pad to six digits: 0xFF00AB12 becomes "00AB12".
    return QStringLiteral("%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// Expects a bar 16 pixels wide in a page scrolled to its start. top is the up button's first pixel
// and bottom the row just past the down button. Every spot is tested, so the list shows all that
// differ; an empty list is a match.
QStringList ClassicBarMismatches(const QImage &shot, QPoint top, int bottom, const BarColours &c)
{
    QStringList mismatches;
    auto at = [&](int dx, int y) { return shot.pixel(top.x() + dx, y) & 0xFFFFFF; };
    auto expect = [&](const char *part, int dx, int y, std::uint32_t colour) {
        // Tested first, because reading a pixel outside the picture gives no usable colour.
        if (!shot.rect().contains(top.x() + dx, y))
            mismatches << QStringLiteral("%1 at (%2, %3) lies outside the picture")
                              .arg(QLatin1String(part))
                              .arg(top.x() + dx)
                              .arg(y);
        else if (at(dx, y) != colour)
            mismatches << QStringLiteral("%1 at (%2, %3): %4, expected %5")
                              .arg(QLatin1String(part))
                              .arg(top.x() + dx)
                              .arg(y)
                              .arg(HexText(at(dx, y)), HexText(colour));
    };
    const int y0 = top.y();
    // A button's edge is two rings: offsets 0 and 15 are the outer one, 1 and 14 the inner.
    expect("up button, outer top-left (3D light)", 0, y0, c.light3d);
    expect("up button, inner top-left (highlight)", 1, y0 + 1, c.highlight);
    expect("up button, inner bottom-right (shadow)", 14, y0 + 14, c.shadow);
    expect("up button, outer bottom-right (dark shadow)", 15, y0 + 15, c.darkShadow);
    expect("up button, face", 3, y0 + 3, c.face);
    expect("up arrow", 7, y0 + 7, c.arrow);
    expect("up arrow's tip", 7, y0 + 5, c.arrow);
    // Together with the spot before it, this shows that the tip does not reach left of column 7.
    expect("beside the up arrow's tip (face)", 6, y0 + 5, c.face);
    // The thumb sits on the track just below the up button.
    expect("thumb, outer top-left (3D light)", 0, y0 + 16, c.light3d);
    expect("thumb, inner top-left (highlight)", 1, y0 + 17, c.highlight);
    expect("thumb, face", 5, y0 + 20, c.face);
    expect("thumb, inner right (shadow)", 14, y0 + 20, c.shadow);
    expect("thumb, outer right (dark shadow)", 15, y0 + 20, c.darkShadow);
    expect("down button, outer bottom-right (dark shadow)", 15, bottom - 1, c.darkShadow);
    expect("down arrow", 7, bottom - 16 + 8, c.arrow);
    // Six rows above the down button: with bottom at 200 the button starts at 184 and the track is
    // read at 178, so the thumb has to end above that.
    const int trackY = bottom - 16 - 6;
    if (c.track) {
        expect("track", 8, trackY, *c.track);
    } else {
        // The checkerboard: highlight and face, alternating both ways.
        const std::uint32_t here = at(8, trackY);
        // Either colour may come first. If here is the highlight, its right and lower neighbours
        // must be the face and the diagonal one the highlight again.
        const std::uint32_t other = here == c.highlight ? c.face : c.highlight;
        if (here != c.highlight && here != c.face)
            mismatches << QStringLiteral("checkered track at (%1, %2): %3, expected %4 or %5")
                              .arg(top.x() + 8)
                              .arg(trackY)
                              .arg(HexText(here), HexText(c.highlight), HexText(c.face));
        else if (at(9, trackY) != other || at(8, trackY + 1) != other || at(9, trackY + 1) != here)
            mismatches << QStringLiteral("track at (%1, %2) is no 2 x 2 checkerboard").arg(top.x() + 8).arg(trackY);
    }
    return mismatches;
}

TwoColourCount CountTwoColours(const QImage &shot, QRect column, std::uint32_t thumb, std::uint32_t track)
{
    TwoColourCount count;
    for (int y = column.top(); y <= column.bottom(); ++y) {
        for (int x = column.left(); x <= column.right(); ++x) {
            if (!shot.rect().contains(x, y))
                continue;
            const std::uint32_t colour = shot.pixel(x, y) & 0xFFFFFF;
            // Other colours count for neither, so the two sums can fall short of the area. If
            // thumb and track are the same colour, a match counts for both.
            count.thumb += colour == (thumb & 0xFFFFFF);
            count.track += colour == (track & 0xFFFFFF);
        }
    }
    return count;
}

} // namespace headless
