#pragma once
// A page that scrolls, for looking at a stylesheet's scroll bars: the page's
// own bar at the right edge and a box of its own with both bars; and where
// the classic bar's parts lie in a screenshot of it.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace headless {

// A standards-mode page linking `stylesheetHref`, taller than any window.
QString ScrollbarPage(const QString &stylesheetHref);

// Where the box lies on that page.
inline constexpr QRect ScrollBox{20, 20, 150, 150};

// The colours a classic bar is drawn in, 0xRRGGBB; no track for the
// checkerboard of highlight and face.
struct BarColours {
    std::uint32_t face, highlight, shadow, light3d, arrow, darkShadow;
    std::optional<std::uint32_t> track;
};

// The places of the classic drawing in the vertical bar whose top-left
// pixel is `top` and whose bottom is `bottom` (exclusive), with the content
// scrolled to its start: the up button's four bevel lines, its face and
// arrow, the thumb's bevel and face just below, the track above the down
// button, the down arrow. Each place seen in another colour is one line of
// the answer; an empty answer means the bar is drawn as the model says.
QStringList ClassicBarMismatches(const QImage &shot, QPoint top, int bottom, const BarColours &colours);

// The two-colour bar: how many pixels of the vertical bar in `column` have
// the thumb's and the track's colour.
struct TwoColourCount {
    int thumb = 0;
    int track = 0;
};
TwoColourCount CountTwoColours(const QImage &shot, QRect column, std::uint32_t thumb, std::uint32_t track);

QString HexText(std::uint32_t colour);

// A screenshot's pixel as 0xRRGGBB.
inline std::uint32_t PixelAt(const QImage &shot, int x, int y)
{
    return shot.pixel(x, y) & 0xFFFFFF;
}

// How many pixels of `a` and `b` inside `area` differ; -1 when the pictures
// differ in size.
int Differences(const QImage &a, const QImage &b, QRect area);

// A test's files: written whole (false when that fails), or read whole
// (empty when they cannot be).
bool WriteFile(const QString &path, const QByteArray &bytes);
QByteArray ReadFile(const QString &path);

} // namespace headless
