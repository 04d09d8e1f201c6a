#pragma once

#include "XConnection.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <filesystem>
#include <string>

namespace e2e {

// The pointer's cursor as the server shows it (XFixes).
struct CursorImage {
    QImage image;    // ARGB32 premultiplied, as XFixes gives it
    QPoint hotSpot;  // inside the image
    std::string name;  // set only for named (themed) cursors
    // Same shape: same picture and hot spot.
    bool operator==(const CursorImage& other) const { return hotSpot == other.hotSpot && image == other.image; }
};

// What the screen shows, read from the root window (child windows included).
class Screen {
public:
    explicit Screen(XConnection& connection);

    QRect rect();
    QRgb pixel(QPoint position);  // 0xffRRGGBB
    QColor color(QPoint position) { return QColor(pixel(position)); }
    QImage grab(const QRect& area = {});  // whole screen by default; Format_RGB32
    // Writes a PNG, creating its folder; for people to look at.
    void saveScreenshot(const std::filesystem::path& file, const QRect& area = {});
    CursorImage cursor();

private:
    XConnection& m_x;
};

}  // namespace e2e
