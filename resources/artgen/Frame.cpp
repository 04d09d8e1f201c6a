// The frame pictures.
#include "Art.h"

namespace art {

// ---------------------------------------------------------------------------
// Frame pictures

QColor headerRow(const BandColours &b, int y)
{
    if (y <= 0 || y >= HeaderBottom)
        return b.outline;
    if (y == 1)
        return mix(b.glossTop, Qt::white, 0.35);
    if (y <= 12)
        return mix(b.glossTop, b.glossBottom, (y - 2) / 10.0);
    if (y <= 23)
        return mix(b.lowTop, b.lowBottom, (y - 13) / 10.0);
    if (y == 24)
        return b.split;
    if (y == 25)
        return b.menuLight;
    if (y <= 42)
        return mix(b.menuTop, b.menuBottom, (y - 26) / 16.0);
    return b.menuShade;
}

// The body below the header and the side borders share this: the steel edge,
// then a one-pixel bevel, then the background. `fromLeft` etc. are distances
// to the window's outer edges; a large value means "far from that edge".
QColor borderPixel(int fromLeft, int fromRight, int fromBottom, int fromTop)
{
    const int ring = std::min({fromLeft, fromRight, fromBottom});
    if (ring < 4)
        return Edge[ring];
    if (fromRight == 4 || fromBottom == 4)
        return BodyShade;
    if (fromLeft == 4 || fromTop == 0)
        return BodyLight;
    return Body;
}

// One piece of the title band. The middle piece is the same in every column so
// that the pieces join wherever the window's width puts the right end.
QImage titlePiece(const BandColours &b, int width, bool leftEnd, bool rightEnd)
{
    QImage img(width, BandHeight, QImage::Format_RGB32);
    for (int y = 0; y < BandHeight; ++y)
        for (int x = 0; x < width; ++x) {
            const int fromLeft = leftEnd ? x : 1000;
            const int fromRight = rightEnd ? width - 1 - x : 1000;
            QColor c;
            if (y > HeaderBottom) {
                c = borderPixel(fromLeft, fromRight, 1000, y - HeaderBottom - 1);
            } else {
                c = headerRow(b, y);
                if (fromLeft == 0 || fromRight == 0)
                    c = b.outline;
                else if (y > 0 && y < HeaderBottom && fromLeft == 1)
                    c = mix(c, Qt::white, 0.3);
                else if (y > 0 && y < HeaderBottom && fromRight == 1)
                    c = mix(c, b.outline, 0.35);
            }
            img.setPixel(x, y, c.rgb());
        }
    // Soften the two outer corners of the band by one pixel.
    if (leftEnd)
        img.setPixel(0, 0, mix(b.outline, Body, 0.5).rgb());
    if (rightEnd)
        img.setPixel(width - 1, 0, mix(b.outline, Body, 0.5).rgb());
    return img;
}

// The program's emblem at 16 x 16: a sheet with a scroll bar whose thumb is
// orange. It sits in the control box of the title band and must read on both
// the blue and the grey band, hence the light rim.
QImage miniEmblem()
{
    Canvas c(16, 16);
    const Region tile =
        box(1, 1, 14, 14) - box(1, 1, 1, 1) - box(14, 1, 14, 1) - box(1, 14, 1, 14) - box(14, 14, 14, 14);
    paint(c, tile, solid(QColor(0xf4, 0xf7, 0xfc)), QColor(0x10, 0x22, 0x48));
    // lines of "stylesheet" in the scheme colours
    textLine(c, 3, 8, 4, Blue);
    textLine(c, 3, 7, 6, Green);
    textLine(c, 3, 9, 8, QColor(0xb0, 0x48, 0xc8));
    textLine(c, 3, 6, 10, Orange);
    textLine(c, 3, 8, 12, TextLine);
    // the scroll bar along the right side
    paint(c, box(10, 2, 13, 13), solid(QColor(0xc4, 0xcf, 0xe0)));
    for (int x = 10; x <= 13; ++x) {
        c.set(x, 2, QColor(0x5a, 0x6b, 0x88));
        c.set(x, 13, QColor(0x5a, 0x6b, 0x88));
    }
    paint(c, box(10, 5, 13, 10), vramp(QColor(0xff, 0xb8, 0x5a), QColor(0xe0, 0x70, 0x10), 5, 10), OrangeDark);
    return c.image();
}

enum class ButtonGlyph { Minimise, Maximise, Restore, Close };

// 17 x 19 window buttons. They lie over both title bands, which change under
// them, so each is a self-contained chip with its own face.
QImage windowButton(ButtonGlyph g)
{
    const bool close = g == ButtonGlyph::Close;
    const QColor border = close ? QColor(0x6b, 0x17, 0x10) : QColor(0x1e, 0x2f, 0x52);
    const QColor faceTop = close ? QColor(0xf7, 0xa8, 0x98) : QColor(0xff, 0xff, 0xff);
    const QColor faceMid = close ? QColor(0xe2, 0x56, 0x42) : QColor(0xd8, 0xe2, 0xf2);
    const QColor faceLow = close ? QColor(0xc4, 0x2f, 0x1d) : QColor(0xbd, 0xcc, 0xe6);
    const QColor faceEnd = close ? QColor(0xdc, 0x58, 0x40) : QColor(0xdc, 0xe6, 0xf6);
    const QColor ink = close ? QColor(0xff, 0xff, 0xff) : QColor(0x16, 0x26, 0x46);

    // glossy: a light upper half and a darker lower half
    const Paint face = [&](int, int y) {
        return y <= 8 ? mix(faceTop, faceMid, (y - 1) / 7.0) : mix(faceLow, faceEnd, (y - 9) / 8.0);
    };
    const QColor clear(0, 0, 0, 0);

    Canvas c(17, 19);
    paint(c, box(0, 0, 16, 18), face, border);
    for (int x = 1; x <= 15; ++x)
        c.set(x, 1, withAlpha(Qt::white, close ? 110 : 200));
    // The corners take the average of the two bands at rows 5 and 23, where the
    // chip's corners lie, so they look rounded over either band.
    const QColor topBand = mix(headerRow(Active, 5), headerRow(Inactive, 5), 0.5);
    const QColor lowBand = mix(headerRow(Active, 23), headerRow(Inactive, 23), 0.5);
    c.set(0, 0, mix(border, topBand, 0.6));
    c.set(16, 0, mix(border, topBand, 0.6));
    c.set(0, 18, mix(border, lowBand, 0.6));
    c.set(16, 18, mix(border, lowBand, 0.6));

    switch (g) {
    case ButtonGlyph::Minimise: c.fill(5, 12, 11, 13, ink); break;
    case ButtonGlyph::Maximise:
        paint(c, box(4, 4, 12, 13), solid(clear), ink);
        c.fill(4, 5, 12, 5, ink); // a window's title bar is thicker
        break;
    case ButtonGlyph::Restore:
        paint(c, box(7, 3, 13, 9), solid(clear), ink);
        c.fill(7, 4, 13, 4, ink);
        // the front window hides the back one's corner
        paint(c, box(3, 7, 9, 13), face, ink);
        c.fill(3, 8, 9, 8, ink);
        break;
    case ButtonGlyph::Close: {
        const Region x = stroke({5, 6}, {12, 13}, 2.2) | stroke({12, 6}, {5, 13}, 2.2);
        paint(c, x, solid(ink));
        break;
    }
    }
    return opaque(c.image());
}

void drawFrame(Output &out)
{
    for (const auto &[prefix, colours, centre] :
         {std::tuple{"LostF", Inactive, 1025}, std::tuple{"GetF", Active, 1024}}) {
        QImage left = titlePiece(colours, 81, true, false);
        {
            QPainter p(&left);
            // the control box is at (9, 5), 26 x 21
            p.drawImage(14, 7, miniEmblem());
        }
        out.save(QStringLiteral("frame/%1TopLeftImage.png").arg(prefix), opaque(left), "PNG");
        out.save(QStringLiteral("frame/%1TopCenterImage.png").arg(prefix),
                 opaque(titlePiece(colours, centre, false, false)), "PNG");
        out.save(QStringLiteral("frame/%1TopRightImage.png").arg(prefix), opaque(titlePiece(colours, 94, false, true)),
                 "PNG");
    }

    auto border = [](int w, int h, auto pixel) {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, pixel(x, y).rgb());
        return opaque(img);
    };
    out.save("frame/LeftImage.png", border(10, 800, [](int x, int) { return borderPixel(x, 1000, 1000, 1000); }),
             "PNG");
    out.save("frame/RightImage.png", border(13, 800, [](int x, int) { return borderPixel(1000, 12 - x, 1000, 1000); }),
             "PNG");
    out.save("frame/BottomLeftImage.png",
             border(10, 12, [](int x, int y) { return borderPixel(x, 1000, 11 - y, 1000); }), "PNG");
    out.save("frame/BottomCenterImage.png",
             border(1024, 12, [](int, int y) { return borderPixel(1000, 1000, 11 - y, 1000); }), "PNG");
    out.save("frame/BottomRightImage.png",
             border(13, 12, [](int x, int y) { return borderPixel(1000, 12 - x, 11 - y, 1000); }), "PNG");

    out.save("frame/MinImage.png", windowButton(ButtonGlyph::Minimise), "PNG");
    out.save("frame/MaxImage.png", windowButton(ButtonGlyph::Maximise), "PNG");
    out.save("frame/RestoreImage.png", windowButton(ButtonGlyph::Restore), "PNG");
    out.save("frame/CloseImage.png", windowButton(ButtonGlyph::Close), "PNG");
}

} // namespace art
