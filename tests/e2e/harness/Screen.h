#pragma once

#include "XConnection.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <filesystem>
#include <string>

namespace e2e {

// The pointer's cursor as the server shows it (XFixes).
struct CursorImage {
    QImage image; // ARGB32 premultiplied, as XFixes gives it
    QPoint hotSpot; // inside the image
    std::string name; // set only for named (themed) cursors
    // Same shape: same picture and hot spot.
    bool operator==(const CursorImage &other) const { return hotSpot == other.hotSpot && image == other.image; }
};

// What the screen shows, read from the root window (child windows included).
class Screen {
public:
    explicit Screen(XConnection &connection);

    QRect rect();
    QRgb pixel(QPoint position); // 0xffRRGGBB
    QColor color(QPoint position) { return QColor(pixel(position)); }
    QImage grab(const QRect &area = {}); // whole screen by default; Format_RGB32
    // Writes a PNG, creating its folder; for people to look at.
    void saveScreenshot(const std::filesystem::path &file, const QRect &area = {});
    // Waits until `area` shows the same picture over `quiet` (painting has
    // settled); false if it still changes after `timeout`.
    bool waitUntilSteady(const QRect &area, std::chrono::milliseconds quiet = std::chrono::milliseconds(100),
                         std::chrono::milliseconds timeout = std::chrono::seconds(3));
    CursorImage cursor();

private:
    XConnection &m_x;
};

} // namespace e2e
