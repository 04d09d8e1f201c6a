// The emblem, logo, splash and the preview page's pictures.
#include "Art.h"

namespace art {

// ---------------------------------------------------------------------------
// Emblem, logo, splash and the preview page's pictures

// The application icon, drawn on a 128-unit grid and scaled to `size`.
QImage emblem(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates and pen widths are in grid units: at size 48 the scale is 0.375, so
    // the tile's 3-unit outline comes out 1.125 pixels wide.
    p.scale(size / 128.0, size / 128.0);

    // the tile
    const QRectF tile(6, 6, 116, 116);
    QLinearGradient g(0, 6, 0, 122);
    g.setColorAt(0, QColor(0x6c, 0xa2, 0xf0));
    g.setColorAt(1, QColor(0x1a, 0x42, 0x90));
    p.setPen(QPen(QColor(0x10, 0x2a, 0x5c), 3));
    p.setBrush(g);
    p.drawRoundedRect(tile, 22, 22);
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(10, 9, 108, 54), 19, 19);
    QLinearGradient gg(0, 9, 0, 63);
    gg.setColorAt(0, QColor(255, 255, 255, 120));
    gg.setColorAt(1, QColor(255, 255, 255, 10));
    p.fillPath(gloss, gg);

    // the sheet with lines of stylesheet in scheme colours
    const QRectF sheet(22, 22, 84, 84);
    p.setPen(QPen(QColor(0x12, 0x2a, 0x56), 2.5));
    p.setBrush(QColor(0xfa, 0xfc, 0xff));
    p.drawRoundedRect(sheet, 7, 7);
    const QColor lines[] = {Blue, Green, QColor(0xb0, 0x48, 0xc8), Orange, QColor(0xe0, 0x3a, 0x30), TextLine};
    const double lengths[] = {44, 34, 50, 28, 40, 46};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(lines[i]);
        // The longest line starts at 31 and is 50 long, so it ends at 81, just short of the scroll
        // bar's track at 84. The last one ends at 33 + 57.5 + 6 = 96.5, inside the sheet's bottom
        // edge at 106.
        p.drawRoundedRect(QRectF(31, 33 + i * 11.5, lengths[i], 6), 3, 3);
    }

    // the scroll bar along the sheet's right edge
    const QRectF track(84, 24, 20, 80);
    p.setBrush(QColor(0xcf, 0xd8, 0xe6));
    p.drawRect(track);
    // The bevel comes from three rectangles laid over each other: dark over the whole box, light
    // over all but the right and bottom 2 units, and the face inset by 2 on each side. What stays
    // visible is a light edge at the top and left and a dark one at the right and bottom, so the
    // order matters.
    auto bevelBox = [&](QRectF r, QColor face) {
        p.setPen(Qt::NoPen);
        p.setBrush(face.darker(170));
        p.drawRect(r);
        p.setBrush(face.lighter(150));
        p.drawRect(r.adjusted(0, 0, -2, -2));
        p.setBrush(face);
        p.drawRect(r.adjusted(2, 2, -2, -2));
    };
    const QColor face(0xff, 0x98, 0x30);
    bevelBox(QRectF(84, 24, 20, 18), face);
    bevelBox(QRectF(84, 86, 20, 18), face);
    bevelBox(QRectF(84, 50, 20, 28), face);
    // The arrows have no outline because bevelBox leaves the painter without a pen.
    p.setBrush(QColor(0x5a, 0x24, 0x00));
    p.drawPolygon(QPolygonF({{94, 29}, {100, 37}, {88, 37}}));
    p.drawPolygon(QPolygonF({{94, 99}, {100, 91}, {88, 91}}));
    p.setPen(QPen(QColor(0xa8, 0x50, 0x00), 1.5));
    // The grip lines at 59, 64 and 69 are centred on the thumb, which spans 50 to 78.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(89, 59 + i * 5), QPointF(99, 59 + i * 5));
    // the sheet's outline over the bar's right end
    p.setPen(QPen(QColor(0x12, 0x2a, 0x56), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(sheet, 7, 7);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// A vertical scroll bar drawn crisp at pixel level: arrows at both ends, a
// thumb in the middle. Used by the logo and the banners.
void miniScrollBar(Canvas &c, int x0, int y0, int w, int h, QColor face)
{
    const QColor dark = face.darker(260), light = face.lighter(160);
    paint(c, box(x0, y0, x0 + w - 1, y0 + h - 1), solid(QColor(0xd8, 0xe0, 0xec)), QColor(0x44, 0x50, 0x66));
    // Both corners are inclusive. The columns are drawn after the rows and win where they meet, so
    // the top right corner is dark and the bottom left one light.
    auto button = [&](int bx0, int by0, int bx1, int by1) {
        c.fill(bx0, by0, bx1, by1, face);
        for (int x = bx0; x <= bx1; ++x) {
            c.set(x, by0, light);
            c.set(x, by1, dark);
        }
        for (int y = by0; y <= by1; ++y) {
            c.set(bx0, y, light);
            c.set(bx1, y, dark);
        }
    };
    // The bar's outline takes one pixel on each side, which leaves w - 2 for a button. Keep h at 2
    // * w - 2 or more, or the two buttons overlap.
    const int b = w - 2; // square arrow buttons
    button(x0 + 1, y0 + 1, x0 + w - 2, y0 + b);
    button(x0 + 1, y0 + h - 1 - b, x0 + w - 2, y0 + h - 2);
    // The thumb starts a quarter of the way down the free track and covers about half of it. For
    // the logo's 11 x 27 bar b is 9 and 7 rows are free, so with y0 = 0 the thumb starts at row 11
    // and ends at row 14, between buttons that end at row 9 and start at row 17.
    const int ty = y0 + 1 + b + (h - 2 - 2 * b) / 4;
    button(x0 + 1, ty, x0 + w - 2, ty + (h - 2 - 2 * b) / 2);
    const int cx = x0 + w / 2;
    const QColor arrow = face.darker(330);
    // Both arrows grow from the tip towards the middle of the bar, one row per step. With b = 9
    // there are 3 rows, which for an odd w are 1, 3 and 5 pixels wide.
    for (int i = 0; i < (b - 1) / 3 + 1; ++i) {
        const int up = y0 + 1 + b / 2 - 1 + i;
        const int down = y0 + h - 2 - b / 2 + 1 - i;
        // An even w has no middle column, so the right end is drawn in by one to keep the row
        // symmetric; the row for i = 0 is then empty.
        for (int x = cx - i; x <= cx + i - (w % 2 == 0 ? 1 : 0); ++x) {
            c.set(x, up, arrow);
            c.set(x, down, arrow);
        }
    }
}

// Text as an outline can be filled with a gradient, stroked and shifted for a shadow. The point is
// the left end of the baseline, not the top left corner.
QPainterPath textPath(const QString &text, const QFont &font, QPointF baseline)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    return path;
}

QImage logo()
{
    Canvas c(142, 27);
    miniScrollBar(c, 1, 0, 11, 27, QColor(0xff, 0x98, 0x30));
    // This is a reference to the canvas's own picture, so the letters are painted beside the bar
    // already in it, and the background stays transparent.
    QImage &img = c.image();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = latinFont(29, true);
    QPainterPath path = textPath(ProductName, f, {18, 24});
    // light engraving under the letters lifts them off the grey background
    p.fillPath(path.translated(1, 1), QColor(255, 255, 255, 200));
    QLinearGradient g(0, 3, 0, 24);
    g.setColorAt(0, QColor(0x4a, 0x88, 0xe4));
    g.setColorAt(0.5, QColor(0x25, 0x58, 0xb8));
    g.setColorAt(1, QColor(0x12, 0x30, 0x70));
    p.fillPath(path, g);
    p.setPen(QPen(QColor(0x0c, 0x20, 0x4c, 160), 0.8));
    p.drawPath(path);
    // the version as a small tag
    const QFont vf = latinFont(10, true);
    // The tag has a fixed place and is not measured from the name, unlike the one on the splash; a
    // longer name or a larger font means moving it by hand.
    const QRectF tag(120, 3, 20, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x8a, 0x24));
    p.drawRoundedRect(tag, 3, 3);
    p.setPen(Qt::white);
    p.setFont(vf);
    p.drawText(tag, Qt::AlignCenter, Version);
    p.end();
    return img;
}

QImage splash()
{
    // A new QImage holds undefined pixels, so the background gradient has to cover the whole
    // picture before anything is blended onto it.
    QImage img(364, 140, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient bg(0, 0, 0, 140);
    bg.setColorAt(0, QColor(0x3a, 0x72, 0xd0));
    bg.setColorAt(0.55, QColor(0x1e, 0x4a, 0x9c));
    bg.setColorAt(1, QColor(0x12, 0x2c, 0x66));
    p.fillRect(img.rect(), bg);
    // soft diagonal light bands
    for (int i = 0; i < 3; ++i) {
        QPainterPath band;
        // Each band is a parallelogram that leans 88 pixels to the left on its way down. The first
        // runs from 150..178 at the top to 62..90 at the bottom; each later one starts 46 further
        // right, is 6 wider and is fainter.
        const double x = 150 + i * 46;
        band.moveTo(x, 0);
        band.lineTo(x + 28 + i * 6, 0);
        band.lineTo(x - 60 + i * 6, 140);
        band.lineTo(x - 88, 140);
        band.closeSubpath();
        p.fillPath(band, QColor(255, 255, 255, 14 - i * 3));
    }
    // the glossy top strip, the colour of the active title band
    QLinearGradient top(0, 0, 0, 33);
    top.setColorAt(0, QColor(255, 255, 255, 70));
    top.setColorAt(1, QColor(255, 255, 255, 8));
    p.fillRect(QRect(0, 0, 364, 33), top);
    p.fillRect(QRect(0, 33, 364, 1), QColor(0x10, 0x2a, 0x60));
    p.fillRect(QRect(0, 34, 364, 1), QColor(255, 255, 255, 50));

    // The website address lies inside the hot spot at (4, 8), 113 x 17.
    const QRect hotSpot(4, 8, 113, 17);
    int px = 12;
    // The font shrinks until the address fits with a pixel to spare, but not below 8 pixels. That
    // last size is not measured here; the check of the ink below covers it.
    while (px > 8 && QFontMetrics(latinFont(px)).horizontalAdvance(WebsiteText) > hotSpot.width() - 1)
        --px;
    const QFont web = latinFont(px);
    const QFontMetrics wm(web);
    // Centres the line's full height in the hot spot, then goes down by the ascent. A font of
    // height 14 and ascent 11 would have its baseline at 8 + 1 + 11 = 20 and its underline at row
    // 22.
    const int baseline = hotSpot.top() + (hotSpot.height() - wm.height()) / 2 + wm.ascent();
    const int textX = hotSpot.left() + (hotSpot.width() - wm.horizontalAdvance(WebsiteText)) / 2;
    p.setFont(web);
    p.setPen(QColor(0xff, 0xff, 0xff));
    p.drawText(textX, baseline, WebsiteText);
    const QRect underline(textX, baseline + 2, wm.horizontalAdvance(WebsiteText), 1);
    p.fillRect(underline, QColor(0xff, 0xd0, 0x80));
    // The tight rectangle is relative to the start of the baseline, so it is moved to where the
    // text was drawn before the underline is joined to it.
    const QRect ink = wm.tightBoundingRect(WebsiteText).translated(textX, baseline) | underline;
    if (!hotSpot.contains(ink)) {
        std::fprintf(stderr, "artgen: the website address does not fit the splash's hot spot\n");
        // This ends the whole generator, not just this picture; drawBranding has already written
        // the logo by then.
        std::exit(1);
    }

    // the name, the version and what the program is for
    const QFont name = latinFont(46, true);
    QPainterPath path = textPath(ProductName, name, {24, 90});
    p.fillPath(path.translated(2, 2), QColor(0, 0, 0, 90));
    QLinearGradient ng(0, 50, 0, 90);
    ng.setColorAt(0, Qt::white);
    ng.setColorAt(1, QColor(0xcc, 0xde, 0xff));
    p.fillPath(path, ng);
    // The 24 is the x at which the name's path starts above; change both together, or the tag no
    // longer follows the name.
    const double nameRight = 24 + QFontMetricsF(name).horizontalAdvance(ProductName);
    const QRectF tag(nameRight + 8, 56, 38, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x8a, 0x24));
    p.drawRoundedRect(tag, 5, 5);
    p.setFont(latinFont(14, true));
    p.setPen(Qt::white);
    p.drawText(tag, Qt::AlignCenter, Version);

    p.setFont(songFont(16));
    p.setPen(QColor(0xe4, 0xee, 0xff));
    p.drawText(QPointF(27, 116), Subtitle);
    p.fillRect(QRect(27, 124, 176, 1), QColor(255, 255, 255, 60));
    // An image can have only one active painter, so this one ends before q begins on the same
    // picture.
    p.end();

    // a scroll bar in a made-up scheme, and the eight colour swatches beside it
    Canvas deco(364, 140);
    miniScrollBar(deco, 326, 14, 19, 112, QColor(0xff, 0x98, 0x30));
    const QColor swatches[] = {QColor(0xff, 0xff, 0xff), QColor(0x30, 0x20, 0x10), QColor(0x5a, 0x24, 0x00),
                               QColor(0xff, 0x98, 0x30), QColor(0xff, 0xc8, 0x80), QColor(0xa8, 0x50, 0x00),
                               QColor(0xd8, 0xe0, 0xec)};
    // The bound is the length of swatches. The tops run from 24 to 108 in steps of 14, beside the
    // bar's rows 14 to 125.
    for (int i = 0; i < 7; ++i) {
        const int y = 24 + i * 14;
        paint(deco, box(302, y, 313, y + 10), solid(swatches[i]), QColor(0x0c, 0x1e, 0x44));
    }
    QPainter q(&img);
    q.drawImage(0, 0, deco.image());
    q.end();
    return img;
}

QImage previewBanner()
{
    QImage img(170, 40, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 40);
    bg.setColorAt(0, QColor(0x5a, 0x8d, 0xdb));
    bg.setColorAt(0.5, QColor(0x30, 0x66, 0xc2));
    bg.setColorAt(1, QColor(0x1c, 0x40, 0x86));
    p.fillRect(img.rect(), bg);
    p.fillRect(QRect(0, 0, 170, 1), QColor(0xa8, 0xc8, 0xf4));
    p.setPen(QColor(0x12, 0x2c, 0x62));
    p.setBrush(Qt::NoBrush);
    // A stroked rectangle is larger than its size by the pen's width, hence 169 x 39 for a picture
    // of 170 x 40.
    p.drawRect(QRect(0, 0, 169, 39));
    const QFont f = latinFont(19, true);
    const QString subtitle = QStringLiteral("滚动条预览");
    const QFont sf = songFont(13);
    // the name and the subtitle share the room right of the scroll bar
    const double nameWidth = QFontMetricsF(f).horizontalAdvance(ProductName);
    const double subWidth = QFontMetricsF(sf).horizontalAdvance(subtitle);
    // The room left over is split into three equal gaps: before the name, between the texts and
    // after the subtitle. Widths of 60 and 65 leave 146 - 125 = 21, so each gap is 7, the name
    // starts at 31 and the subtitle at 98, ending at 163. Texts wider than 146 together make the
    // gap negative and overlap.
    const double gap = (170 - 24 - nameWidth - subWidth) / 3;
    QPainterPath path = textPath(ProductName, f, {24 + gap, 27});
    p.fillPath(path.translated(1, 1), QColor(0, 0, 0, 100));
    p.fillPath(path, Qt::white);
    p.setFont(sf);
    p.setPen(QColor(0xff, 0xe0, 0xa8));
    p.drawText(QPointF(24 + 2 * gap + nameWidth, 26), subtitle);
    p.end();
    Canvas bar(170, 40);
    miniScrollBar(bar, 7, 4, 13, 32, QColor(0xff, 0x98, 0x30));
    QPainter q(&img);
    q.drawImage(0, 0, bar.image());
    return img;
}

QImage adButton()
{
    QImage img(88, 31, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 31);
    bg.setColorAt(0, QColor(0xfa, 0xfc, 0xff));
    bg.setColorAt(1, QColor(0xcc, 0xda, 0xf0));
    p.fillRect(img.rect(), bg);
    p.setPen(QColor(0x1c, 0x40, 0x86));
    p.drawRect(QRect(0, 0, 87, 30));
    const QFont f = latinFont(14, true);
    // Both lines of text have fixed places: they start right of the bar, which ends at column 14,
    // with baselines at 15 and 27 in the 31 rows.
    QPainterPath path = textPath(ProductName, f, {20, 15});
    p.fillPath(path, QColor(0x1c, 0x4c, 0xa8));
    p.setFont(songFont(12));
    p.setPen(QColor(0xb0, 0x50, 0x00));
    p.drawText(QPointF(21, 27), QStringLiteral("访问网站"));
    p.end();
    Canvas bar(88, 31);
    miniScrollBar(bar, 4, 3, 11, 25, QColor(0xff, 0x98, 0x30));
    QPainter q(&img);
    q.drawImage(0, 0, bar.image());
    return img;
}

void drawBranding(Output &out)
{
    // A picture that cannot be saved is only noted in out, and the next ones are still drawn, so
    // the caller has to look at out.ok.
    out.save("logo.png", logo(), "PNG");
    out.save("splash.jpg", splash(), "JPG", 90);
    out.save("icons/tavrel.png", emblem(128), "PNG");
    // The small icon is drawn anew from the grid and not scaled down from the large one, so its
    // edges are antialiased for its own size.
    out.save("icons/tavrel-48.png", emblem(48), "PNG");
    saveGif(out, "preview/1.GIF", previewBanner());
    saveGif(out, "preview/ad.GIF", adButton());
}

} // namespace art
