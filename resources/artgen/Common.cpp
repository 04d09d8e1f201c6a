// The shared helpers of the artwork generator: regions, fonts, files.
#include "Art.h"

namespace art {

// ---------------------------------------------------------------------------
// Small helpers

QColor mix(const QColor &a, const QColor &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// A canvas addressed by pixel; set() composites a translucent colour over what
// is there.

Region box(double x0, double y0, double x1, double y1) // whole pixels x0..x1, y0..y1
{
    return [=](double x, double y) { return x >= x0 && x < x1 + 1 && y >= y0 && y < y1 + 1; };
}

Region disc(double cx, double cy, double r)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Region polygon(std::vector<QPointF> pts)
{
    return [pts = std::move(pts)](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const QPointF &a = pts[i];
            const QPointF &b = pts[j];
            if ((a.y() > y) != (b.y() > y) && x < (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) + a.x())
                in = !in;
        }
        return in;
    };
}

// Pixels within half of `width` of the segment a-b.
Region stroke(QPointF a, QPointF b, double width)
{
    return [=](double x, double y) {
        const QPointF ab = b - a, ap = QPointF(x, y) - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double t = std::clamp(QPointF::dotProduct(ap, ab) / len2, 0.0, 1.0);
        const QPointF d = ap - ab * t;
        return QPointF::dotProduct(d, d) <= width * width / 4;
    };
}

Region operator|(Region a, Region b)
{
    return [=](double x, double y) { return a(x, y) || b(x, y); };
}
Region operator-(Region a, Region b)
{
    return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

Paint solid(QColor c)
{
    return [=](int, int) { return c; };
}

// Top-to-bottom ramp between rows y0 and y1.
Paint vramp(QColor top, QColor bottom, int y0, int y1)
{
    return [=](int, int y) { return mix(top, bottom, double(y - y0) / std::max(1, y1 - y0)); };
}

// Light from the top left: a ramp along x + y.
Paint dramp(QColor light, QColor dark, int from, int to)
{
    return [=](int x, int y) { return mix(light, dark, double(x + y - from) / std::max(1, to - from)); };
}

bool isEdge(const Region &in, int x, int y)
{
    return isEdgeAt(in, x + 0.5, y + 0.5);
}

bool isEdgeAt(const Region &in, double cx, double cy)
{
    return !in(cx - 1, cy) || !in(cx + 1, cy) || !in(cx, cy - 1) || !in(cx, cy + 1);
}

// Fills a region and draws its outline (the pixels with an outside neighbour),
// tested at the centre of every image pixel; the fill is asked for by picture
// pixel.
void paint(Canvas &c, const Region &in, const Paint &fill, const QColor &outline)
{
    const int s = c.scale();
    for (int y = 0; y < c.image().height(); ++y)
        for (int x = 0; x < c.image().width(); ++x) {
            const double cx = (x + 0.5) / s, cy = (y + 0.5) / s;
            if (in(cx, cy))
                c.setImagePixel(x, y, outline.isValid() && isEdgeAt(in, cx, cy) ? outline : fill(x / s, y / s));
        }
}

// A glyph from rows of text: '#' is ink, anything else is left alone.
void glyph(Canvas &c, int x0, int y0, std::initializer_list<const char *> rows, const QColor &ink)
{
    int y = y0;
    for (const char *row : rows) {
        for (int x = 0; row[x]; ++x)
            if (row[x] == '#')
                c.set(x0 + x, y, ink);
        ++y;
    }
}

// A sheet of paper x0..x1, y0..y1 with its top right corner folded over.
void page(Canvas &c, int x0, int y0, int x1, int y1, int fold)
{
    const int fx = x1 + 1 - fold;
    const Region sheet = [=](double x, double y) { return box(x0, y0, x1, y1)(x, y) && (x - fx) <= (y - y0); };
    paint(c, sheet, dramp(PageFill, PageShade, x0 + y0 + 4, x1 + y1), PageLine);
    for (int y = y0; y < y0 + fold; ++y)
        for (int x = fx; x <= x1; ++x) {
            if (x - fx > y - y0)
                continue;
            const bool line = x == fx || y == y0 + fold - 1 || x - fx == y - y0;
            c.set(x, y, line ? PageLine : QColor(0xc9, 0xd2, 0xde));
        }
}

void textLine(Canvas &c, int x0, int x1, int y, const QColor &col)
{
    for (int x = x0; x <= x1; ++x)
        c.set(x, y, col);
}

QImage scaledNearest(const QImage &img, int factor)
{
    return img.scaled(img.width() * factor, img.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// ---------------------------------------------------------------------------
// Fonts

QString LatinFamily;
QString ChineseFamily;

bool loadFonts()
{
    const char *latinFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    for (const char *f : latinFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(f));
        if (id < 0) {
            std::fprintf(stderr, "artgen: cannot load %s (package fonts-dejavu-core)\n", f);
            return false;
        }
        LatinFamily = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    const char *uming = "/usr/share/fonts/truetype/arphic/uming.ttc";
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(uming));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || !families.contains(QStringLiteral("AR PL UMing CN"))) {
        std::fprintf(stderr, "artgen: cannot load %s (package fonts-arphic-uming)\n", uming);
        return false;
    }
    ChineseFamily = QStringLiteral("AR PL UMing CN");
    // A silent fallback to another font would change every picture with text.
    for (const QString &family : {LatinFamily, ChineseFamily})
        if (QFontInfo(QFont(family)).family() != family) {
            std::fprintf(stderr, "artgen: font %s is not used as asked\n", qPrintable(family));
            return false;
        }
    return true;
}

QFont latinFont(int px, bool bold)
{
    QFont f(LatinFamily);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont songFont(int px)
{
    QFont f(ChineseFamily);
    f.setPixelSize(px);
    // Up to 14 pixels the font's own bitmap strikes are crisper than
    // antialiased outlines, and they are what the interface shows.
    if (px <= 14)
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QImage opaque(const QImage &img)
{
    return img.convertToFormat(QImage::Format_RGB888);
}

} // namespace art
