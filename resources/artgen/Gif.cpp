// GIF writing for the artwork generator.
#include "Art.h"

namespace art {

// ---------------------------------------------------------------------------
// GIF: Qt reads GIF but cannot write it, so here is a small GIF89a encoder.

// Median cut down to at most 256 colours; returns the palette and, through
// `index`, the palette entry of every pixel.
std::vector<QRgb> quantise(const QImage &src, std::vector<uint8_t> &index)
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
    for (const auto &[rgb, n] : count)
        colours.push_back({rgb, n});

    // Boxes are ranges of `colours`; split the one with the widest channel
    // until there are 256 of them or no box can be split.
    struct Range {
        size_t begin, end;
    };
    std::vector<Range> boxes{{0, colours.size()}};
    auto channel = [](QRgb c, int ch) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); };
    auto spread = [&](const Range &r, int &widest) {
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
                  [&](const Entry &a, const Entry &b) { return channel(a.rgb, pickCh) < channel(b.rgb, pickCh); });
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
    for (const Range &r : boxes) {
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
    explicit CodeWriter(QByteArray &out)
        : m_out(out)
    {}
    void put(int code, int width)
    {
        m_acc |= uint32_t(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            byte(uint8_t(m_acc & 0xff));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    void finish()
    {
        if (m_bits > 0)
            byte(uint8_t(m_acc & 0xff));
        flushBlock();
        m_out.append(char(0)); // block terminator
    }

private:
    void byte(uint8_t b)
    {
        m_block.append(char(b));
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }
    QByteArray &m_out;
    QByteArray m_block;
    uint32_t m_acc = 0;
    int m_bits = 0;
};

QByteArray encodeGif(const QImage &img)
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
    out.append(char(0x80 | ((tableBits - 1) << 4) | (tableBits - 1))); // global table, its size
    out.append(char(0)); // background colour index
    out.append(char(0)); // no aspect ratio
    for (QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(char(0x2c)); // image descriptor: whole screen, not interlaced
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
    out.append(char(0x3b)); // trailer
    return out;
}

// Writes the GIF and checks that Qt's reader gives back the quantised pixels.
void saveGif(Output &out, const QString &rel, const QImage &img)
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

} // namespace art
