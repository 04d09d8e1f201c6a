#pragma once
// What the parts of the artwork generator share: the colours and texts, the
// pixel canvas and its regions, the fonts, and writing the files.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace art {

// ---------------------------------------------------------------------------
// Colours and texts

inline const QString ProductName = QStringLiteral("Tavrel");
inline const QString Version = QStringLiteral("1.5");
inline const QString WebsiteText = QStringLiteral("www.tavrel.example");
inline const QString Subtitle = QStringLiteral("网页滚动条颜色设计工具");

inline const QColor Body(207, 207, 207); // the frame window's background
inline const QColor BodyLight(238, 238, 238); // raised edge of the body, top and left
inline const QColor BodyShade(160, 160, 160); // raised edge of the body, right and bottom

// The four-pixel outer edge of the side and bottom borders, from the outside in.
// These pictures do not change with activation, so the steel blue sits between
// the active and the inactive title colours.
inline const QColor Edge[4] = {QColor(0x2b, 0x3a, 0x57), QColor(0x9a, 0xaa, 0xca), QColor(0x73, 0x86, 0xa9),
                               QColor(0x51, 0x65, 0x8a)};

// The title band, 49 rows: a glossy title strip (rows 0-24) that carries the
// caption and the window buttons, a matte menu strip (rows 25-43) under the
// menu buttons, an outline (row 44) and four rows of window body.
struct BandColours {
    QColor outline;
    QColor glossTop, glossBottom; // rows 1-12
    QColor lowTop, lowBottom; // rows 13-23
    QColor split; // row 24
    QColor menuLight; // row 25
    QColor menuTop, menuBottom; // rows 26-42
    QColor menuShade; // row 43
};

inline const BandColours Active{QColor(0x14, 0x30, 0x63), QColor(0x9c, 0xc0, 0xf2), QColor(0x5a, 0x8d, 0xdb),
                                QColor(0x30, 0x66, 0xc2), QColor(0x41, 0x78, 0xd2), QColor(0x1b, 0x3f, 0x82),
                                QColor(0x5d, 0x84, 0xc6), QColor(0x2c, 0x58, 0xa8), QColor(0x22, 0x48, 0x8e),
                                QColor(0x1c, 0x3c, 0x78)};

inline const BandColours Inactive{QColor(0x46, 0x4f, 0x5e), QColor(0xc0, 0xc7, 0xd2), QColor(0x8e, 0x99, 0xab),
                                  QColor(0x7a, 0x85, 0x98), QColor(0x84, 0x8f, 0xa2), QColor(0x5e, 0x68, 0x78),
                                  QColor(0x93, 0x9c, 0xab), QColor(0x76, 0x80, 0x8f), QColor(0x6a, 0x74, 0x83),
                                  QColor(0x5b, 0x64, 0x73)};

inline constexpr int BandHeight = 49;
inline constexpr int HeaderBottom = 44; // the outline row under the menu strip

// Shared by the tool bar and button pictures.
inline const QColor PageLine(0x5b, 0x66, 0x78);
inline const QColor PageFill(0xff, 0xff, 0xff);
inline const QColor PageShade(0xe3, 0xe8, 0xef);
inline const QColor TextLine(0xa9, 0xb3, 0xc2);
inline const QColor Blue(0x2f, 0x6b, 0xd8);
inline const QColor BlueDark(0x17, 0x3e, 0x88);
inline const QColor Green(0x35, 0xb0, 0x45);
inline const QColor GreenDark(0x1a, 0x6a, 0x24);
inline const QColor Orange(0xf0, 0x8a, 0x24);
inline const QColor OrangeDark(0x8f, 0x4a, 0x0c);

// ---------------------------------------------------------------------------
// Small helpers (Common.cpp)

// Addressed in picture pixels; at a scale above 1 (the 2x pictures) each
// picture pixel covers scale x scale image pixels, and regions are tested at
// the centres of the image pixels, so curves come out finer.
class Canvas {
public:
    Canvas(int w, int h, int scale = 1)
        : m_image(w * scale, h * scale, QImage::Format_ARGB32)
        , m_scale(scale)
    {
        m_image.fill(Qt::transparent);
    }

    int width() const { return m_image.width() / m_scale; }
    int height() const { return m_image.height() / m_scale; }
    int scale() const { return m_scale; }
    QImage &image() { return m_image; }

    void set(int x, int y, const QColor &c)
    {
        if (x < 0 || y < 0 || x >= width() || y >= height())
            return;
        for (int dy = 0; dy < m_scale; ++dy)
            for (int dx = 0; dx < m_scale; ++dx)
                setImagePixel(x * m_scale + dx, y * m_scale + dy, c);
    }

    // One pixel of the image itself.
    void setImagePixel(int x, int y, const QColor &c)
    {
        if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height() || !c.isValid())
            return;
        const QColor d = QColor::fromRgba(m_image.pixel(x, y));
        const double sa = c.alphaF(), da = d.alphaF();
        const double oa = sa + da * (1 - sa);
        if (oa <= 0) {
            m_image.setPixel(x, y, 0);
            return;
        }
        auto ch = [&](double s, double dd) { return (s * sa + dd * da * (1 - sa)) / oa; };
        m_image.setPixel(x, y,
                         QColor::fromRgbF(float(ch(c.redF(), d.redF())), float(ch(c.greenF(), d.greenF())),
                                          float(ch(c.blueF(), d.blueF())), float(oa))
                             .rgba());
    }

    // Makes a picture pixel clear again.
    void clear(int x, int y)
    {
        for (int dy = 0; dy < m_scale; ++dy)
            for (int dx = 0; dx < m_scale; ++dx)
                m_image.setPixel(x * m_scale + dx, y * m_scale + dy, 0);
    }

    void fill(int x0, int y0, int x1, int y1, const QColor &c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                set(x, y, c);
    }

private:
    QImage m_image;
    int m_scale;
};

// A region is tested at pixel centres (x + 0.5, y + 0.5).
using Region = std::function<bool(double, double)>;
using Paint = std::function<QColor(int, int)>;

QColor mix(const QColor &a, const QColor &b, double t);
QColor withAlpha(QColor c, int alpha);
Region box(double x0, double y0, double x1, double y1);
Region disc(double cx, double cy, double r);
Region polygon(std::vector<QPointF> pts);
Region stroke(QPointF a, QPointF b, double width);
Region operator|(Region a, Region b);
Region operator-(Region a, Region b);
Paint solid(QColor c);
Paint vramp(QColor top, QColor bottom, int y0, int y1);
Paint dramp(QColor light, QColor dark, int from, int to);
bool isEdge(const Region &in, int x, int y);
// The same at a point inside a pixel: a neighbour one picture pixel away is outside.
bool isEdgeAt(const Region &in, double cx, double cy);
void paint(Canvas &c, const Region &in, const Paint &fill, const QColor &outline = QColor());
void glyph(Canvas &c, int x0, int y0, std::initializer_list<const char *> rows, const QColor &ink);
void page(Canvas &c, int x0, int y0, int x1, int y1, int fold);
void textLine(Canvas &c, int x0, int x1, int y, const QColor &col = TextLine);
QImage scaledNearest(const QImage &img, int factor);

// ---------------------------------------------------------------------------
// Fonts (Common.cpp)

extern QString LatinFamily; // DejaVu Sans
extern QString ChineseFamily; // AR PL UMing CN

bool loadFonts();
QFont latinFont(int px, bool bold = false);
QFont songFont(int px);

// ---------------------------------------------------------------------------
// Writing files (Common.cpp, Gif.cpp)

struct Output {
    QString root;
    QStringList written;
    bool ok = true;

    QString path(const QString &rel) const { return root + QLatin1Char('/') + rel; }

    void fail(const QString &rel, const char *why)
    {
        std::fprintf(stderr, "artgen: %s: %s\n", qPrintable(rel), why);
        ok = false;
    }

    // Writes and reads back, so that a wrong size or a picture that the
    // program could not load is caught here and not at run time.
    void save(const QString &rel, const QImage &img, const char *format, int quality = -1)
    {
        QDir().mkpath(QFileInfo(path(rel)).absolutePath());
        if (!img.save(path(rel), format, quality)) {
            fail(rel, "cannot write");
            return;
        }
        check(rel, img);
    }

    void check(const QString &rel, const QImage &img)
    {
        QImageReader reader(path(rel));
        const QImage back = reader.read();
        if (back.isNull())
            fail(rel, "cannot read back");
        else if (back.size() != img.size())
            fail(rel, "size changed when read back");
        else
            written << rel;
    }
};

// Frame pictures are 24-bit: no alpha channel in the file.
QImage opaque(const QImage &img);

void saveGif(Output &out, const QString &rel, const QImage &img);

// ---------------------------------------------------------------------------
// The pictures (Frame.cpp, Icons.cpp, Branding.cpp) and the mock-up (Mock.cpp)

void drawFrame(Output &out);
void drawIcons(Output &out);
void drawBranding(Output &out);
QImage emblem(int size);
QImage mockSheet(const QString &root);

} // namespace art
