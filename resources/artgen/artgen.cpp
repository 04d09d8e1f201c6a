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

namespace {

// ---------------------------------------------------------------------------
// Colours and texts

const QString kProductName = QStringLiteral("Tavrel");
const QString kVersion = QStringLiteral("1.5");
const QString kWebsiteText = QStringLiteral("www.tavrel.example");
const QString kSubtitle = QStringLiteral("网页滚动条颜色设计工具");

const QColor kBody(207, 207, 207);       // the frame window's background
const QColor kBodyLight(238, 238, 238);  // raised edge of the body, top and left
const QColor kBodyShade(160, 160, 160);  // raised edge of the body, right and bottom

// The four-pixel outer edge of the side and bottom borders, from the outside in.
// These pictures do not change with activation, so the steel blue sits between
// the active and the inactive title colours.
const QColor kEdge[4] = {QColor(0x2b, 0x3a, 0x57), QColor(0x9a, 0xaa, 0xca), QColor(0x73, 0x86, 0xa9),
                         QColor(0x51, 0x65, 0x8a)};

// The title band, 49 rows: a glossy title strip (rows 0-24) that carries the
// caption and the window buttons, a matte menu strip (rows 25-43) under the
// menu buttons, an outline (row 44) and four rows of window body.
struct BandColours {
    QColor outline;
    QColor glossTop, glossBottom;  // rows 1-12
    QColor lowTop, lowBottom;      // rows 13-23
    QColor split;                  // row 24
    QColor menuLight;              // row 25
    QColor menuTop, menuBottom;    // rows 26-42
    QColor menuShade;              // row 43
};

const BandColours kActive{QColor(0x14, 0x30, 0x63), QColor(0x9c, 0xc0, 0xf2), QColor(0x5a, 0x8d, 0xdb),
                          QColor(0x30, 0x66, 0xc2), QColor(0x41, 0x78, 0xd2), QColor(0x1b, 0x3f, 0x82),
                          QColor(0x5d, 0x84, 0xc6), QColor(0x2c, 0x58, 0xa8), QColor(0x22, 0x48, 0x8e),
                          QColor(0x1c, 0x3c, 0x78)};

const BandColours kInactive{QColor(0x46, 0x4f, 0x5e), QColor(0xc0, 0xc7, 0xd2), QColor(0x8e, 0x99, 0xab),
                            QColor(0x7a, 0x85, 0x98), QColor(0x84, 0x8f, 0xa2), QColor(0x5e, 0x68, 0x78),
                            QColor(0x93, 0x9c, 0xab), QColor(0x76, 0x80, 0x8f), QColor(0x6a, 0x74, 0x83),
                            QColor(0x5b, 0x64, 0x73)};

constexpr int kBandHeight = 49;
constexpr int kHeaderBottom = 44;  // the outline row under the menu strip

// Shared by the tool bar and button pictures.
const QColor kPageLine(0x5b, 0x66, 0x78);
const QColor kPageFill(0xff, 0xff, 0xff);
const QColor kPageShade(0xe3, 0xe8, 0xef);
const QColor kTextLine(0xa9, 0xb3, 0xc2);
const QColor kBlue(0x2f, 0x6b, 0xd8);
const QColor kBlueDark(0x17, 0x3e, 0x88);
const QColor kGreen(0x35, 0xb0, 0x45);
const QColor kGreenDark(0x1a, 0x6a, 0x24);
const QColor kOrange(0xf0, 0x8a, 0x24);
const QColor kOrangeDark(0x8f, 0x4a, 0x0c);

// ---------------------------------------------------------------------------
// Small helpers

QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// A canvas addressed by pixel; set() composites a translucent colour over what
// is there.
class Canvas {
public:
    Canvas(int w, int h) : img_(w, h, QImage::Format_ARGB32) { img_.fill(Qt::transparent); }

    int width() const { return img_.width(); }
    int height() const { return img_.height(); }
    QImage& image() { return img_; }

    void set(int x, int y, const QColor& c)
    {
        if (x < 0 || y < 0 || x >= width() || y >= height() || !c.isValid())
            return;
        const QColor d = QColor::fromRgba(img_.pixel(x, y));
        const double sa = c.alphaF(), da = d.alphaF();
        const double oa = sa + da * (1 - sa);
        if (oa <= 0) {
            img_.setPixel(x, y, 0);
            return;
        }
        auto ch = [&](double s, double dd) { return (s * sa + dd * da * (1 - sa)) / oa; };
        img_.setPixel(x, y,
                      QColor::fromRgbF(float(ch(c.redF(), d.redF())), float(ch(c.greenF(), d.greenF())),
                                       float(ch(c.blueF(), d.blueF())), float(oa))
                          .rgba());
    }

    void fill(int x0, int y0, int x1, int y1, const QColor& c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                set(x, y, c);
    }

private:
    QImage img_;
};

// A region is tested at pixel centres (x + 0.5, y + 0.5).
using Region = std::function<bool(double, double)>;
using Paint = std::function<QColor(int, int)>;

Region box(double x0, double y0, double x1, double y1)  // whole pixels x0..x1, y0..y1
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
            const QPointF& a = pts[i];
            const QPointF& b = pts[j];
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

bool isEdge(const Region& in, int x, int y)
{
    const double cx = x + 0.5, cy = y + 0.5;
    return !in(cx - 1, cy) || !in(cx + 1, cy) || !in(cx, cy - 1) || !in(cx, cy + 1);
}

// Fills a region and draws its outline (the pixels with an outside neighbour).
void paint(Canvas& c, const Region& in, const Paint& fill, const QColor& outline = QColor())
{
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (in(x + 0.5, y + 0.5))
                c.set(x, y, outline.isValid() && isEdge(in, x, y) ? outline : fill(x, y));
}

// A glyph from rows of text: '#' is ink, anything else is left alone.
void glyph(Canvas& c, int x0, int y0, std::initializer_list<const char*> rows, const QColor& ink)
{
    int y = y0;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x)
            if (row[x] == '#')
                c.set(x0 + x, y, ink);
        ++y;
    }
}

// A sheet of paper x0..x1, y0..y1 with its top right corner folded over.
void page(Canvas& c, int x0, int y0, int x1, int y1, int fold)
{
    const int fx = x1 + 1 - fold;
    const Region sheet = [=](double x, double y) {
        return box(x0, y0, x1, y1)(x, y) && (x - fx) <= (y - y0);
    };
    paint(c, sheet, dramp(kPageFill, kPageShade, x0 + y0 + 4, x1 + y1), kPageLine);
    for (int y = y0; y < y0 + fold; ++y)
        for (int x = fx; x <= x1; ++x) {
            if (x - fx > y - y0)
                continue;
            const bool line = x == fx || y == y0 + fold - 1 || x - fx == y - y0;
            c.set(x, y, line ? kPageLine : QColor(0xc9, 0xd2, 0xde));
        }
}

void textLine(Canvas& c, int x0, int x1, int y, const QColor& col = kTextLine)
{
    for (int x = x0; x <= x1; ++x)
        c.set(x, y, col);
}

QImage scaledNearest(const QImage& img, int factor)
{
    return img.scaled(img.width() * factor, img.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// ---------------------------------------------------------------------------
// Fonts

QString gLatin;    // DejaVu Sans
QString gChinese;  // AR PL UMing CN

bool loadFonts()
{
    const char* latinFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    for (const char* f : latinFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(f));
        if (id < 0) {
            std::fprintf(stderr, "artgen: cannot load %s (package fonts-dejavu-core)\n", f);
            return false;
        }
        gLatin = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    const char* uming = "/usr/share/fonts/truetype/arphic/uming.ttc";
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(uming));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || !families.contains(QStringLiteral("AR PL UMing CN"))) {
        std::fprintf(stderr, "artgen: cannot load %s (package fonts-arphic-uming)\n", uming);
        return false;
    }
    gChinese = QStringLiteral("AR PL UMing CN");
    // A silent fallback to another font would change every picture with text.
    for (const QString& family : {gLatin, gChinese})
        if (QFontInfo(QFont(family)).family() != family) {
            std::fprintf(stderr, "artgen: font %s is not used as asked\n", qPrintable(family));
            return false;
        }
    return true;
}

QFont latinFont(int px, bool bold = false)
{
    QFont f(gLatin);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont songFont(int px)
{
    QFont f(gChinese);
    f.setPixelSize(px);
    // Up to 14 pixels the font's own bitmap strikes are crisper than
    // antialiased outlines, and they are what the interface shows.
    if (px <= 14)
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// ---------------------------------------------------------------------------
// Writing files

struct Output {
    QString root;
    QStringList written;
    bool ok = true;

    QString path(const QString& rel) const { return root + QLatin1Char('/') + rel; }

    void fail(const QString& rel, const char* why)
    {
        std::fprintf(stderr, "artgen: %s: %s\n", qPrintable(rel), why);
        ok = false;
    }

    // Writes and reads back, so that a wrong size or a picture that the
    // program could not load is caught here and not at run time.
    void save(const QString& rel, const QImage& img, const char* format, int quality = -1)
    {
        QDir().mkpath(QFileInfo(path(rel)).absolutePath());
        if (!img.save(path(rel), format, quality)) {
            fail(rel, "cannot write");
            return;
        }
        check(rel, img);
    }

    void check(const QString& rel, const QImage& img)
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
QImage opaque(const QImage& img)
{
    return img.convertToFormat(QImage::Format_RGB888);
}

// ---------------------------------------------------------------------------
// GIF: Qt reads GIF but cannot write it, so here is a small GIF89a encoder.

// Median cut down to at most 256 colours; returns the palette and, through
// `index`, the palette entry of every pixel.
std::vector<QRgb> quantise(const QImage& src, std::vector<uint8_t>& index)
{
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> count;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++count[img.pixel(x, y) | 0xff000000u];

    struct Entry {
        QRgb rgb;
        int n;
    };
    std::vector<Entry> colours;
    for (const auto& [rgb, n] : count)
        colours.push_back({rgb, n});

    // Boxes are ranges of `colours`; split the one with the widest channel
    // until there are 256 of them or no box can be split.
    struct Range {
        size_t begin, end;
    };
    std::vector<Range> boxes{{0, colours.size()}};
    auto channel = [](QRgb c, int ch) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); };
    auto spread = [&](const Range& r, int& widest) {
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (size_t i = r.begin; i < r.end; ++i) {
                lo = std::min(lo, channel(colours[i].rgb, ch));
                hi = std::max(hi, channel(colours[i].rgb, ch));
            }
            if (hi - lo > best) {
                best = hi - lo;
                widest = ch;
            }
        }
        return best;
    };
    while (boxes.size() < 256) {
        int pick = -1, pickCh = 0, pickSpread = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            int ch = 0;
            const int s = boxes[b].end - boxes[b].begin > 1 ? spread(boxes[b], ch) : 0;
            if (s > pickSpread) {
                pick = int(b);
                pickCh = ch;
                pickSpread = s;
            }
        }
        if (pick < 0)
            break;
        Range r = boxes[pick];
        std::sort(colours.begin() + r.begin, colours.begin() + r.end,
                  [&](const Entry& a, const Entry& b) { return channel(a.rgb, pickCh) < channel(b.rgb, pickCh); });
        long total = 0;
        for (size_t i = r.begin; i < r.end; ++i)
            total += colours[i].n;
        long run = 0;
        size_t cut = r.begin + 1;
        for (size_t i = r.begin; i < r.end - 1; ++i) {
            run += colours[i].n;
            cut = i + 1;
            if (run * 2 >= total)
                break;
        }
        boxes[pick] = {r.begin, cut};
        boxes.push_back({cut, r.end});
    }

    std::vector<QRgb> palette;
    std::map<QRgb, uint8_t> lookup;
    for (const Range& r : boxes) {
        double sr = 0, sg = 0, sb = 0, n = 0;
        for (size_t i = r.begin; i < r.end; ++i) {
            sr += qRed(colours[i].rgb) * double(colours[i].n);
            sg += qGreen(colours[i].rgb) * double(colours[i].n);
            sb += qBlue(colours[i].rgb) * double(colours[i].n);
            n += colours[i].n;
        }
        const uint8_t k = uint8_t(palette.size());
        palette.push_back(qRgb(int(sr / n + 0.5), int(sg / n + 0.5), int(sb / n + 0.5)));
        for (size_t i = r.begin; i < r.end; ++i)
            lookup[colours[i].rgb] = k;
    }
    index.clear();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            index.push_back(lookup[img.pixel(x, y) | 0xff000000u]);
    return palette;
}

// Packs variable-width codes least significant bit first into 255-byte blocks.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray& out) : out_(out) {}
    void put(int code, int width)
    {
        acc_ |= uint32_t(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            byte(uint8_t(acc_ & 0xff));
            acc_ >>= 8;
            bits_ -= 8;
        }
    }
    void finish()
    {
        if (bits_ > 0)
            byte(uint8_t(acc_ & 0xff));
        flushBlock();
        out_.append(char(0));  // block terminator
    }

private:
    void byte(uint8_t b)
    {
        block_.append(char(b));
        if (block_.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (block_.isEmpty())
            return;
        out_.append(char(block_.size()));
        out_.append(block_);
        block_.clear();
    }
    QByteArray& out_;
    QByteArray block_;
    uint32_t acc_ = 0;
    int bits_ = 0;
};

QByteArray encodeGif(const QImage& img)
{
    std::vector<uint8_t> index;
    std::vector<QRgb> palette = quantise(img, index);
    int tableBits = 1;
    while ((1 << tableBits) < int(palette.size()))
        ++tableBits;
    palette.resize(size_t(1) << tableBits, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    auto le16 = [&](int v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    le16(img.width());
    le16(img.height());
    out.append(char(0x80 | ((tableBits - 1) << 4) | (tableBits - 1)));  // global table, its size
    out.append(char(0));                                                 // background colour index
    out.append(char(0));                                                 // no aspect ratio
    for (QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(char(0x2c));  // image descriptor: whole screen, not interlaced
    le16(0);
    le16(0);
    le16(img.width());
    le16(img.height());
    out.append(char(0));

    const int minCode = std::max(2, tableBits);
    out.append(char(minCode));
    const int clear = 1 << minCode, end = clear + 1;
    CodeWriter w(out);
    // The string table: for each code, the code of its extension by a byte.
    std::vector<int> table(4096 * 256, -1);
    int next = end + 1, width = minCode + 1;
    w.put(clear, width);
    int prefix = index[0];
    for (size_t i = 1; i < index.size(); ++i) {
        const int byte = index[i];
        const int found = table[size_t(prefix) * 256 + byte];
        if (found >= 0) {
            prefix = found;
            continue;
        }
        w.put(prefix, width);
        if (next == 4096) {
            // Table full: start again so that codes stay at 12 bits.
            w.put(clear, width);
            std::fill(table.begin(), table.end(), -1);
            next = end + 1;
            width = minCode + 1;
        } else {
            table[size_t(prefix) * 256 + byte] = next++;
            // A reader adds its entries one code later than we do, so the width
            // grows once our next code no longer fits the current width.
            if (next > (1 << width) && width < 12)
                ++width;
        }
        prefix = byte;
    }
    w.put(prefix, width);
    w.put(end, width);
    w.finish();
    out.append(char(0x3b));  // trailer
    return out;
}

// Writes the GIF and checks that Qt's reader gives back the quantised pixels.
void saveGif(Output& out, const QString& rel, const QImage& img)
{
    const QString file = out.path(rel);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(encodeGif(img)) < 0) {
        out.fail(rel, "cannot write");
        return;
    }
    f.close();

    std::vector<uint8_t> index;
    const std::vector<QRgb> palette = quantise(img, index);
    const QImage back = QImage(file).convertToFormat(QImage::Format_RGB32);
    if (back.size() != img.size()) {
        out.fail(rel, "cannot read back");
        return;
    }
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((back.pixel(x, y) | 0xff000000u) != (palette[index[size_t(y) * img.width() + x]] | 0xff000000u)) {
                out.fail(rel, "pixels differ when read back");
                return;
            }
    out.written << rel;
}

// ---------------------------------------------------------------------------
// Frame pictures

QColor headerRow(const BandColours& b, int y)
{
    if (y <= 0 || y >= kHeaderBottom)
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
        return kEdge[ring];
    if (fromRight == 4 || fromBottom == 4)
        return kBodyShade;
    if (fromLeft == 4 || fromTop == 0)
        return kBodyLight;
    return kBody;
}

// One piece of the title band. The middle piece is the same in every column so
// that the pieces join wherever the window's width puts the right end.
QImage titlePiece(const BandColours& b, int width, bool leftEnd, bool rightEnd)
{
    QImage img(width, kBandHeight, QImage::Format_RGB32);
    for (int y = 0; y < kBandHeight; ++y)
        for (int x = 0; x < width; ++x) {
            const int fromLeft = leftEnd ? x : 1000;
            const int fromRight = rightEnd ? width - 1 - x : 1000;
            QColor c;
            if (y > kHeaderBottom) {
                c = borderPixel(fromLeft, fromRight, 1000, y - kHeaderBottom - 1);
            } else {
                c = headerRow(b, y);
                if (fromLeft == 0 || fromRight == 0)
                    c = b.outline;
                else if (y > 0 && y < kHeaderBottom && fromLeft == 1)
                    c = mix(c, Qt::white, 0.3);
                else if (y > 0 && y < kHeaderBottom && fromRight == 1)
                    c = mix(c, b.outline, 0.35);
            }
            img.setPixel(x, y, c.rgb());
        }
    // Soften the two outer corners of the band by one pixel.
    if (leftEnd)
        img.setPixel(0, 0, mix(b.outline, kBody, 0.5).rgb());
    if (rightEnd)
        img.setPixel(width - 1, 0, mix(b.outline, kBody, 0.5).rgb());
    return img;
}

// The program's emblem at 16 x 16: a sheet with a scroll bar whose thumb is
// orange. It sits in the control box of the title band and must read on both
// the blue and the grey band, hence the light rim.
QImage miniEmblem()
{
    Canvas c(16, 16);
    const Region tile = box(1, 1, 14, 14) - box(1, 1, 1, 1) - box(14, 1, 14, 1) - box(1, 14, 1, 14) -
                        box(14, 14, 14, 14);
    paint(c, tile, solid(QColor(0xf4, 0xf7, 0xfc)), QColor(0x10, 0x22, 0x48));
    // lines of "stylesheet" in the scheme colours
    textLine(c, 3, 8, 4, kBlue);
    textLine(c, 3, 7, 6, kGreen);
    textLine(c, 3, 9, 8, QColor(0xb0, 0x48, 0xc8));
    textLine(c, 3, 6, 10, kOrange);
    textLine(c, 3, 8, 12, kTextLine);
    // the scroll bar along the right side
    paint(c, box(10, 2, 13, 13), solid(QColor(0xc4, 0xcf, 0xe0)));
    for (int x = 10; x <= 13; ++x) {
        c.set(x, 2, QColor(0x5a, 0x6b, 0x88));
        c.set(x, 13, QColor(0x5a, 0x6b, 0x88));
    }
    paint(c, box(10, 5, 13, 10), vramp(QColor(0xff, 0xb8, 0x5a), QColor(0xe0, 0x70, 0x10), 5, 10),
          kOrangeDark);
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
    const QColor topBand = mix(headerRow(kActive, 5), headerRow(kInactive, 5), 0.5);
    const QColor lowBand = mix(headerRow(kActive, 23), headerRow(kInactive, 23), 0.5);
    c.set(0, 0, mix(border, topBand, 0.6));
    c.set(16, 0, mix(border, topBand, 0.6));
    c.set(0, 18, mix(border, lowBand, 0.6));
    c.set(16, 18, mix(border, lowBand, 0.6));

    switch (g) {
    case ButtonGlyph::Minimise:
        c.fill(5, 12, 11, 13, ink);
        break;
    case ButtonGlyph::Maximise:
        paint(c, box(4, 4, 12, 13), solid(clear), ink);
        c.fill(4, 5, 12, 5, ink);  // a window's title bar is thicker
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

void drawFrame(Output& out)
{
    for (const auto& [prefix, colours, centre] :
         {std::tuple{"LostF", kInactive, 1025}, std::tuple{"GetF", kActive, 1024}}) {
        QImage left = titlePiece(colours, 81, true, false);
        {
            QPainter p(&left);
            // the control box is at (9, 5), 26 x 21
            p.drawImage(14, 7, miniEmblem());
        }
        out.save(QStringLiteral("frame/%1TopLeftImage.png").arg(prefix), opaque(left), "PNG");
        out.save(QStringLiteral("frame/%1TopCenterImage.png").arg(prefix), opaque(titlePiece(colours, centre, false, false)),
                 "PNG");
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
    out.save("frame/RightImage.png",
             border(13, 800, [](int x, int) { return borderPixel(1000, 12 - x, 1000, 1000); }), "PNG");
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

// ---------------------------------------------------------------------------
// Tool bar and button pictures, 16 x 16

// A badge in a disc, as used by help and the globe.
Region roundIcon()
{
    return disc(8, 8, 7.3);
}

QImage iconPreview()
{
    Canvas c(16, 16);
    // a browser window
    paint(c, box(0, 1, 12, 12), [](int x, int y) {
        if (y <= 3)
            return mix(QColor(0x6c, 0x9c, 0xe8), QColor(0x2a, 0x5c, 0xb8), (y - 1) / 2.0);
        return mix(kPageFill, kPageShade, (x + y) / 24.0);
    }, QColor(0x2c, 0x3e, 0x62));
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

QImage iconViewCode()
{
    Canvas c(16, 16);
    page(c, 1, 0, 14, 15, 4);
    textLine(c, 3, 8, 3);
    textLine(c, 3, 10, 12);
    const QColor ink(0x1d, 0x57, 0xc4);
    glyph(c, 2, 5, {"...#", "..##", ".##.", "##..", ".##.", "..##", "...#"}, ink);
    glyph(c, 6, 5, {"...#", "..##", "..#.", ".##.", ".#..", "##..", "#..."}, kOrange.darker(115));
    glyph(c, 10, 5, {"#...", "##..", ".##.", "..##", ".##.", "##..", "#..."}, ink);
    return c.image();
}

QImage iconSaveAsScheme()
{
    Canvas c(16, 16);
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
            if (!plus(x + 0.5, y + 0.5) && (plus(x + 1.5, y + 0.5) || plus(x - 0.5, y + 0.5) ||
                                            plus(x + 0.5, y + 1.5) || plus(x + 0.5, y - 0.5)))
                c.image().setPixel(x, y, 0);
    paint(c, plus, vramp(QColor(0x7c, 0xe0, 0x6c), QColor(0x22, 0x96, 0x30), 8, 15), kGreenDark);
    return c.image();
}

QImage iconExportCss()
{
    Canvas c(16, 16);
    page(c, 1, 0, 11, 11, 3);
    textLine(c, 3, 7, 3);
    textLine(c, 3, 8, 5);
    // the "CSS" tag
    paint(c, box(0, 8, 14, 15), vramp(QColor(0x4a, 0x86, 0xe8), QColor(0x1c, 0x4c, 0xa8), 8, 15), kBlueDark);
    const QColor w = Qt::white;
    glyph(c, 2, 10, {"###", "#..", "#..", "###"}, w);
    glyph(c, 6, 10, {"###", "##.", "..#", "###"}, w);
    glyph(c, 10, 10, {"###", "##.", "..#", "###"}, w);
    // the arrow leaving the page
    const Region arrow = box(7, 3, 11, 5) | polygon({{11, 0}, {11, 9}, {15.9, 4.5}});
    paint(c, arrow, vramp(QColor(0x86, 0xe4, 0x72), QColor(0x22, 0x96, 0x30), 0, 8), kGreenDark);
    return c.image();
}

QImage iconSave()
{
    Canvas c(16, 16);
    const Region disk = box(1, 1, 14, 14) - box(14, 1, 14, 1);
    paint(c, disk, vramp(QColor(0x5c, 0x8c, 0xe0), QColor(0x24, 0x4c, 0x98), 1, 14), QColor(0x16, 0x26, 0x4a));
    // metal shutter with its window
    paint(c, box(4, 1, 11, 5), vramp(QColor(0xf2, 0xf4, 0xf8), QColor(0xb4, 0xbc, 0xc8), 1, 5),
          QColor(0x16, 0x26, 0x4a));
    c.fill(8, 2, 9, 4, QColor(0x3c, 0x46, 0x5c));
    // label
    paint(c, box(3, 8, 12, 14), solid(QColor(0xfa, 0xfa, 0xfa)), QColor(0x16, 0x26, 0x4a));
    textLine(c, 5, 10, 10, QColor(0xe0, 0x50, 0x40));
    textLine(c, 5, 10, 12, kTextLine);
    return c.image();
}

QImage iconNew()
{
    Canvas c(16, 16);
    page(c, 2, 0, 13, 15, 5);
    return c.image();
}

QImage iconOpen()
{
    Canvas c(16, 16);
    const QColor line(0x86, 0x5c, 0x0c);
    // back of the folder with its tab
    const Region back = box(0, 3, 12, 14) | box(0, 2, 5, 3);
    paint(c, back, vramp(QColor(0xe8, 0xb8, 0x40), QColor(0xc4, 0x8a, 0x18), 2, 14), line);
    // a sheet inside
    paint(c, box(3, 5, 11, 9), solid(kPageFill), kPageLine);
    // the open front flap
    const Region flap = polygon({{3.2, 7}, {16, 7}, {13, 15}, {0, 15}});
    paint(c, flap, vramp(QColor(0xff, 0xec, 0x9c), QColor(0xf4, 0xc0, 0x40), 7, 14), line);
    return c.image();
}

QImage iconHelp()
{
    Canvas c(16, 16);
    paint(c, roundIcon(), dramp(QColor(0x8c, 0xc0, 0xff), QColor(0x14, 0x4c, 0xb8), 4, 24), QColor(0x12, 0x38, 0x84));
    glyph(c, 5, 3, {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.."},
          Qt::white);
    return c.image();
}

QImage iconGlobe()
{
    Canvas c(16, 16);
    const Region sphere = roundIcon();
    paint(c, sphere, dramp(QColor(0x9a, 0xd4, 0xff), QColor(0x16, 0x5c, 0xc0), 4, 24), QColor(0x10, 0x40, 0x8c));
    // land in green
    const Region land = polygon({{2.5, 4}, {6, 2.2}, {8.6, 3.4}, {7.4, 6.4}, {5.6, 7.2}, {6.2, 10.6}, {4.6, 12.4},
                                 {2.6, 9.6}, {1.4, 6.4}}) |
                        polygon({{10.2, 6.6}, {13.6, 5.6}, {14.8, 9.4}, {11.6, 13.4}, {9.6, 10.4}});
    paint(c, [=](double x, double y) { return sphere(x, y) && land(x, y) && !isEdge(sphere, int(x), int(y)); },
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

QImage iconInsert()
{
    Canvas c(16, 16);
    page(c, 4, 0, 15, 15, 4);
    textLine(c, 6, 10, 3);
    textLine(c, 6, 12, 5);
    // the inserted block of code
    c.fill(8, 7, 13, 8, QColor(0xff, 0xb0, 0x40));
    textLine(c, 8, 13, 9, kOrange.darker(130));
    textLine(c, 6, 12, 11);
    textLine(c, 6, 11, 13);
    const Region arrow = box(0, 6, 5, 9) | polygon({{5, 3}, {5, 13}, {10, 8}});
    paint(c, arrow, vramp(QColor(0x86, 0xe4, 0x72), QColor(0x22, 0x96, 0x30), 3, 12), kGreenDark);
    return c.image();
}

QImage buttonColour()
{
    // a three by three grid of swatches: "choose a colour"
    Canvas c(16, 16);
    const QColor cells[3][3] = {
        {QColor(0xe8, 0x30, 0x28), QColor(0xff, 0x9a, 0x1a), QColor(0xff, 0xe0, 0x20)},
        {QColor(0x30, 0xb0, 0x40), QColor(0x20, 0xb8, 0xd8), QColor(0x28, 0x60, 0xe0)},
        {QColor(0x9a, 0x40, 0xd0), QColor(0xff, 0xff, 0xff), QColor(0x40, 0x40, 0x40)},
    };
    const QColor grid(0x34, 0x38, 0x40);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if ((x == 0 || x == 15) && (y == 0 || y == 15))
                continue;  // rounded corners
            if (x % 5 == 0 || y % 5 == 0) {
                c.set(x, y, grid);
                continue;
            }
            const QColor base = cells[y / 5][x / 5];
            c.set(x, y, (x % 5 == 1 || y % 5 == 1) ? base.lighter(125) : base);
        }
    return c.image();
}

QImage buttonDelete()
{
    Canvas c(16, 16);
    const Region x = stroke({3.5, 3.5}, {12.5, 12.5}, 3.6) | stroke({12.5, 3.5}, {3.5, 12.5}, 3.6);
    paint(c, x, dramp(QColor(0xff, 0x8a, 0x76), QColor(0xc0, 0x1c, 0x10), 4, 24), QColor(0x7a, 0x12, 0x0a));
    return c.image();
}

void drawIcons(Output& out)
{
    const QImage icons[10] = {iconPreview(), iconViewCode(), iconSaveAsScheme(), iconExportCss(), iconSave(),
                              iconNew(),     iconOpen(),     iconHelp(),        iconGlobe(),     iconInsert()};
    for (int i = 0; i < 10; ++i)
        out.save(QStringLiteral("toolbar/%1.png").arg(i), icons[i], "PNG");
    out.save("buttons/colour.png", buttonColour(), "PNG");
    out.save("buttons/delete.png", buttonDelete(), "PNG");
}

// ---------------------------------------------------------------------------
// Emblem, logo, splash and the preview page's pictures

// The application icon, drawn on a 128-unit grid and scaled to `size`.
QImage emblem(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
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
    const QColor lines[] = {kBlue, kGreen, QColor(0xb0, 0x48, 0xc8), kOrange, QColor(0xe0, 0x3a, 0x30),
                            kTextLine};
    const double lengths[] = {44, 34, 50, 28, 40, 46};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(lines[i]);
        p.drawRoundedRect(QRectF(31, 33 + i * 11.5, lengths[i], 6), 3, 3);
    }

    // the scroll bar along the sheet's right edge
    const QRectF track(84, 24, 20, 80);
    p.setBrush(QColor(0xcf, 0xd8, 0xe6));
    p.drawRect(track);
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
    p.setBrush(QColor(0x5a, 0x24, 0x00));
    p.drawPolygon(QPolygonF({{94, 29}, {100, 37}, {88, 37}}));
    p.drawPolygon(QPolygonF({{94, 99}, {100, 91}, {88, 91}}));
    p.setPen(QPen(QColor(0xa8, 0x50, 0x00), 1.5));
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
void miniScrollBar(Canvas& c, int x0, int y0, int w, int h, QColor face)
{
    const QColor dark = face.darker(260), light = face.lighter(160);
    paint(c, box(x0, y0, x0 + w - 1, y0 + h - 1), solid(QColor(0xd8, 0xe0, 0xec)), QColor(0x44, 0x50, 0x66));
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
    const int b = w - 2;  // square arrow buttons
    button(x0 + 1, y0 + 1, x0 + w - 2, y0 + b);
    button(x0 + 1, y0 + h - 1 - b, x0 + w - 2, y0 + h - 2);
    const int ty = y0 + 1 + b + (h - 2 - 2 * b) / 4;
    button(x0 + 1, ty, x0 + w - 2, ty + (h - 2 - 2 * b) / 2);
    const int cx = x0 + w / 2;
    const QColor arrow = face.darker(330);
    for (int i = 0; i < (b - 1) / 3 + 1; ++i) {
        const int up = y0 + 1 + b / 2 - 1 + i;
        const int down = y0 + h - 2 - b / 2 + 1 - i;
        for (int x = cx - i; x <= cx + i - (w % 2 == 0 ? 1 : 0); ++x) {
            c.set(x, up, arrow);
            c.set(x, down, arrow);
        }
    }
}

QPainterPath textPath(const QString& text, const QFont& font, QPointF baseline)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    return path;
}

QImage logo()
{
    Canvas c(142, 27);
    miniScrollBar(c, 1, 0, 11, 27, QColor(0xff, 0x98, 0x30));
    QImage& img = c.image();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = latinFont(29, true);
    QPainterPath path = textPath(kProductName, f, {18, 24});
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
    const QRectF tag(120, 3, 20, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x8a, 0x24));
    p.drawRoundedRect(tag, 3, 3);
    p.setPen(Qt::white);
    p.setFont(vf);
    p.drawText(tag, Qt::AlignCenter, kVersion);
    p.end();
    return img;
}

QImage splash()
{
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
    while (px > 8 && QFontMetrics(latinFont(px)).horizontalAdvance(kWebsiteText) > hotSpot.width() - 1)
        --px;
    const QFont web = latinFont(px);
    const QFontMetrics wm(web);
    const int baseline = hotSpot.top() + (hotSpot.height() - wm.height()) / 2 + wm.ascent();
    const int textX = hotSpot.left() + (hotSpot.width() - wm.horizontalAdvance(kWebsiteText)) / 2;
    p.setFont(web);
    p.setPen(QColor(0xff, 0xff, 0xff));
    p.drawText(textX, baseline, kWebsiteText);
    const QRect underline(textX, baseline + 2, wm.horizontalAdvance(kWebsiteText), 1);
    p.fillRect(underline, QColor(0xff, 0xd0, 0x80));
    const QRect ink = wm.tightBoundingRect(kWebsiteText).translated(textX, baseline) | underline;
    if (!hotSpot.contains(ink)) {
        std::fprintf(stderr, "artgen: the website address does not fit the splash's hot spot\n");
        std::exit(1);
    }

    // the name, the version and what the program is for
    const QFont name = latinFont(46, true);
    QPainterPath path = textPath(kProductName, name, {24, 90});
    p.fillPath(path.translated(2, 2), QColor(0, 0, 0, 90));
    QLinearGradient ng(0, 50, 0, 90);
    ng.setColorAt(0, Qt::white);
    ng.setColorAt(1, QColor(0xcc, 0xde, 0xff));
    p.fillPath(path, ng);
    const double nameRight = 24 + QFontMetricsF(name).horizontalAdvance(kProductName);
    const QRectF tag(nameRight + 8, 56, 38, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x8a, 0x24));
    p.drawRoundedRect(tag, 5, 5);
    p.setFont(latinFont(14, true));
    p.setPen(Qt::white);
    p.drawText(tag, Qt::AlignCenter, kVersion);

    p.setFont(songFont(16));
    p.setPen(QColor(0xe4, 0xee, 0xff));
    p.drawText(QPointF(27, 116), kSubtitle);
    p.fillRect(QRect(27, 124, 176, 1), QColor(255, 255, 255, 60));
    p.end();

    // a scroll bar in a made-up scheme, and the eight colour swatches beside it
    Canvas deco(364, 140);
    miniScrollBar(deco, 326, 14, 19, 112, QColor(0xff, 0x98, 0x30));
    const QColor swatches[] = {QColor(0xff, 0xff, 0xff), QColor(0x30, 0x20, 0x10), QColor(0x5a, 0x24, 0x00),
                               QColor(0xff, 0x98, 0x30), QColor(0xff, 0xc8, 0x80), QColor(0xa8, 0x50, 0x00),
                               QColor(0xd8, 0xe0, 0xec)};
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
    p.drawRect(QRect(0, 0, 169, 39));
    const QFont f = latinFont(19, true);
    const QString subtitle = QStringLiteral("滚动条预览");
    const QFont sf = songFont(13);
    // the name and the subtitle share the room right of the scroll bar
    const double nameWidth = QFontMetricsF(f).horizontalAdvance(kProductName);
    const double subWidth = QFontMetricsF(sf).horizontalAdvance(subtitle);
    const double gap = (170 - 24 - nameWidth - subWidth) / 3;
    QPainterPath path = textPath(kProductName, f, {24 + gap, 27});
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
    QPainterPath path = textPath(kProductName, f, {20, 15});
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

void drawBranding(Output& out)
{
    out.save("logo.png", logo(), "PNG");
    out.save("splash.jpg", splash(), "JPG", 90);
    out.save("icons/tavrel.png", emblem(128), "PNG");
    out.save("icons/tavrel-48.png", emblem(48), "PNG");
    saveGif(out, "preview/1.GIF", previewBanner());
    saveGif(out, "preview/ad.GIF", adButton());
}

// ---------------------------------------------------------------------------
// The mock-up: the windows assembled from the files as written

class Mock {
public:
    explicit Mock(const QString& root) : root_(root) {}
    QImage load(const QString& rel) const { return QImage(root_ + QLatin1Char('/') + rel); }

    // A frame window the way the frame lays out its pictures.
    QImage window(int w, int h, const QString& caption, bool active, bool minimise, bool maximise,
                  const QStringList& menus) const
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(kBody);
        QPainter p(&img);
        const QString set = active ? "GetF" : "LostF";
        const QImage left = load("frame/" + set + "TopLeftImage.png");
        p.drawImage(left.width(), 0, load("frame/" + set + "TopCenterImage.png"));
        p.setFont(songFont(12));
        p.setPen(Qt::white);
        p.drawText(QRect(85, 11, w - 175, 31), Qt::AlignLeft | Qt::AlignTop, caption);
        for (int k = 0; k < menus.size(); ++k) {
            const QRect r(81 + 52 * k, 25, 52, 16);
            if (k == 0 && active) {  // hover look on the first button
                p.fillRect(r, QColor(0x44, 0x78, 0xcc));
                p.setPen(QColor(0x9c, 0xc0, 0xf2));
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
            p.setPen(Qt::white);
            QString t = menus[k];
            p.drawText(r, Qt::AlignCenter, t.remove('&'));
        }
        p.drawImage(0, 0, left);
        p.drawImage(w - 94, 0, load("frame/" + set + "TopRightImage.png"));
        if (minimise)
            p.drawImage(w - 60, 5, load("frame/MinImage.png"));
        if (maximise)
            p.drawImage(w - 41, 5, load("frame/MaxImage.png"));
        p.drawImage(w - 22, 5, load("frame/CloseImage.png"));
        p.drawImage(0, 49, load("frame/LeftImage.png"));
        p.drawImage(w - 13, 49, load("frame/RightImage.png"));
        p.drawImage(0, h - 12, load("frame/BottomLeftImage.png"));
        p.drawImage(10, h - 12, load("frame/BottomCenterImage.png"));
        p.drawImage(w - 13, h - 12, load("frame/BottomRightImage.png"));
        return img;
    }

    QImage mainWindow(bool active) const
    {
        QImage img = window(409, 438, QStringLiteral("              Tavrel 1.5"), active, true, false,
                            {"文件(&F)", "查看(&V)", "帮助(&H)"});
        QPainter p(&img);
        // tool bar
        const int order[] = {5, 6, -1, 4, 3, 2, 9, -1, 0, 1, -1, 7, 8};
        int x = 8;
        for (int i : order) {
            if (i < 0) {
                p.setPen(QColor(150, 150, 150));
                p.drawLine(x + 3, 51, x + 3, 71);
                p.setPen(QColor(240, 240, 240));
                p.drawLine(x + 4, 51, x + 4, 71);
                x += 8;
                continue;
            }
            if (i == 3) {  // a hovered flat button
                p.setPen(QColor(240, 240, 240));
                p.drawRect(x, 50, 22, 21);
                p.setPen(QColor(140, 140, 140));
                p.drawLine(x + 22, 50, x + 22, 71);
                p.drawLine(x, 71, x + 22, 71);
            }
            p.drawImage(x + 4, 53, load(QStringLiteral("toolbar/%1.png").arg(i)));
            x += 23;
        }
        // mock scroll bar outline and the group boxes
        p.fillRect(QRect(13, 88, 121, 321), QColor(0xd4, 0xd0, 0xc8));
        p.fillRect(QRect(13, 88, 121, 17), QColor(0xd4, 0xd0, 0xc8).darker(110));
        p.setFont(songFont(12));
        auto group = [&](QRect r, const QString& title) {
            p.setPen(QColor(128, 128, 128));
            p.drawRect(r.adjusted(0, 6, -2, -2));
            p.setPen(Qt::white);
            p.drawRect(r.adjusted(1, 7, -1, -1));
            p.fillRect(QRect(r.left() + 8, r.top(), 60, 14), kBody);
            p.setPen(Qt::black);
            p.drawText(r.left() + 10, r.top() + 11, title);
        };
        group(QRect(144, 80, 249, 233), "颜色设定");
        const char* labels[] = {"亮边颜色：", "三角箭头颜色：", "强阴影颜色 ：", "凸出部分颜色：",
                                "空白部分颜色：", "暗边颜色：", "背景颜色："};
        const QImage colour = load("buttons/colour.png");
        for (int k = 0; k < 7; ++k) {
            const int y = 80 + 16 + 24 * k;
            p.setPen(Qt::black);
            p.drawText(144 + 16, y + 14, QString::fromUtf8(labels[k]));
            p.fillRect(QRect(144 + 114, y, 80, 20), Qt::white);
            p.setPen(QColor(128, 128, 128));
            p.drawRect(QRect(144 + 114, y, 79, 19));
            p.drawImage(144 + 208 + 3, y + 3, colour);
        }
        p.fillRect(QRect(156, 272, 229, 33), kBody);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(QRect(156, 272, 228, 32));
        p.drawImage(156 + 194 + 3, 272 + 4 + 3, colour);
        group(QRect(144, 320, 249, 49), "选择");
        p.fillRect(QRect(144 + 48, 320 + 16, 105, 20), kBody);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(QRect(144 + 48, 320 + 16, 104, 19));
        p.drawImage(144 + 160 + 3, 320 + 16 + 3, load("buttons/delete.png"));
        p.drawImage(192, 381, load("logo.png"));
        return img;
    }

    QImage sheet() const
    {
        QImage out(1500, 1240, QImage::Format_RGB32);
        out.fill(QColor(0x3c, 0x4a, 0x5a));
        QPainter p(&out);
        const QImage mainActive = mainWindow(true);
        p.drawImage(20, 20, mainActive);
        p.drawImage(450, 20, mainWindow(false));
        const QImage preview = window(435, 272, QStringLiteral("预览效果"), false, false, false, {});
        p.drawImage(880, 20, preview);
        QImage withMax = window(300, 110, QStringLiteral("查看代码"), true, true, true, {});
        p.drawImage(880, 310, withMax);
        QImage restored = window(300, 110, QStringLiteral("插入代码"), true, false, false, {});
        {
            QPainter r(&restored);
            r.drawImage(300 - 41, 5, load("frame/RestoreImage.png"));
        }
        p.drawImage(1190, 310, restored);
        // close-ups at 3x
        p.drawImage(20, 480, scaledNearest(mainActive.copy(0, 0, 150, 90), 3));
        p.drawImage(480, 480, scaledNearest(mainActive.copy(409 - 110, 0, 110, 90), 3));
        p.drawImage(820, 480, scaledNearest(mainActive.copy(409 - 60, 438 - 40, 60, 40), 3));
        p.drawImage(1020, 480, scaledNearest(window(120, 90, "", false, true, true, {}).copy(0, 0, 120, 60), 3));
        // icons at 5x on the window colour
        QImage strip(16 * 12 + 4 * 13, 24, QImage::Format_RGB32);
        strip.fill(kBody);
        {
            QPainter s(&strip);
            for (int i = 0; i < 12; ++i) {
                const QString rel = i < 10 ? QStringLiteral("toolbar/%1.png").arg(i)
                                           : QString(i == 10 ? "buttons/colour.png" : "buttons/delete.png");
                s.drawImage(4 + i * 20, 4, load(rel));
            }
        }
        p.drawImage(20, 780, scaledNearest(strip, 5));
        p.drawImage(20, 910, load("splash.jpg"));
        p.drawImage(400, 910, load("preview/1.GIF"));
        p.drawImage(400, 960, load("preview/ad.GIF"));
        QImage logoOnGrey(142, 27, QImage::Format_RGB32);
        logoOnGrey.fill(kBody);
        {
            QPainter l(&logoOnGrey);
            l.drawImage(0, 0, load("logo.png"));
        }
        p.drawImage(400, 1010, scaledNearest(logoOnGrey, 2));
        p.drawImage(720, 910, load("icons/tavrel.png"));
        p.drawImage(860, 910, load("icons/tavrel-48.png"));
        p.drawImage(860, 970, scaledNearest(load("preview/1.GIF"), 2));
        p.drawImage(20, 1070, scaledNearest(load("splash.jpg").copy(0, 0, 140, 40), 3));
        return out;
    }

private:
    QString root_;
};

}  // namespace

int main(int argc, char** argv)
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
    for (const QString& rel : out.written)
        std::printf("%s\n", qPrintable(rel));
    if (!out.ok)
        return 1;

    if (argc == 3) {
        const QString preview = QString::fromLocal8Bit(argv[2]);
        if (!Mock(out.root).sheet().save(preview)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(preview));
            return 1;
        }
    }
    return 0;
}
