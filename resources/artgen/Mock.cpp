// The mock-up of the windows, for judging the pictures.
#include "Art.h"

namespace art {

// ---------------------------------------------------------------------------
// The mock-up: the windows assembled from the files as written

class Mock {
public:
    // The root is kept without a trailing slash because load() adds the separator itself.
    explicit Mock(const QString &root)
        : m_root(root)
    {}
    // A file that is missing or unreadable gives a null image, which QPainter draws as nothing, so
    // a gap in the mock-up is the only sign of it.
    QImage load(const QString &rel) const { return QImage(m_root + QLatin1Char('/') + rel); }

    // A frame window the way the frame lays out its pictures.
    QImage window(int w, int h, const QString &caption, bool active, bool minimise, bool maximise,
                  const QStringList &menus) const
    {
        QImage img(w, h, QImage::Format_RGB32);
        // Pixels of a new QImage are undefined until filled.
        img.fill(Body);
        QPainter p(&img);
        const QString set = active ? "GetF" : "LostF";
        const QImage left = load("frame/" + set + "TopLeftImage.png");
        // The centre piece has a fixed width and is simply cut off or painted over on the right,
        // so it must go down before the caption and the right end.
        p.drawImage(left.width(), 0, load("frame/" + set + "TopCenterImage.png"));
        p.setFont(songFont(12));
        p.setPen(Qt::white);
        p.drawText(QRect(85, 11, w - 175, 31), Qt::AlignLeft | Qt::AlignTop, caption);
        for (int k = 0; k < menus.size(); ++k) {
            // Buttons are 52 wide and start at x = 81, so the third (k = 2) covers x 185 to 236.
            const QRect r(81 + 52 * k, 25, 52, 16);
            if (k == 0 && active) { // hover look on the first button
                p.fillRect(r, QColor(0x44, 0x78, 0xcc));
                p.setPen(QColor(0x9c, 0xc0, 0xf2));
                // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's
                // size, hence the -1.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
            // The hover outline changed the pen, so it is set back before the label.
            p.setPen(Qt::white);
            QString t = menus[k];
            // remove() edits in place, so it works on a copy; "文件(&F)" is drawn as "文件(F)".
            p.drawText(r, Qt::AlignCenter, t.remove('&'));
        }
        p.drawImage(0, 0, left);
        // Covers the centre piece's overrun, and must precede the window buttons, which lie on top
        // of it.
        p.drawImage(w - 94, 0, load("frame/" + set + "TopRightImage.png"));
        // Button slots are 19 pixels apart, at w - 60, w - 41 and w - 22. Leaving one out keeps
        // its slot empty and does not move the others.
        if (minimise)
            p.drawImage(w - 60, 5, load("frame/MinImage.png"));
        if (maximise)
            p.drawImage(w - 41, 5, load("frame/MaxImage.png"));
        p.drawImage(w - 22, 5, load("frame/CloseImage.png"));
        p.drawImage(0, 49, load("frame/LeftImage.png"));
        p.drawImage(w - 13, 49, load("frame/RightImage.png"));
        // The bottom row comes after the side borders to cover their lower ends, and its right
        // corner comes last to cover the centre's overrun.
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
        // Entries are toolbar picture numbers, and a negative one is a separator. Buttons advance
        // x by 23 and separators by 8: pictures 5 and 6 start at 8 and 31, the separator at 54,
        // picture 4 at 62.
        for (int i : order) {
            if (i < 0) {
                p.setPen(QColor(150, 150, 150));
                p.drawLine(x + 3, 51, x + 3, 71);
                p.setPen(QColor(240, 240, 240));
                p.drawLine(x + 4, 51, x + 4, 71);
                x += 8;
                continue;
            }
            // Tests the picture number, not the position in the row. The dark lines overwrite the
            // right and bottom of the light outline, giving a raised look.
            if (i == 3) { // a hovered flat button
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
        // Grey and white outlines one pixel apart look etched. The frame starts 6 pixels down so
        // that its top line meets the title, and the 60-pixel patch must be filled after the
        // outlines to break that line.
        auto group = [&](QRect r, const QString &title) {
            p.setPen(QColor(128, 128, 128));
            p.drawRect(r.adjusted(0, 6, -2, -2));
            p.setPen(Qt::white);
            p.drawRect(r.adjusted(1, 7, -1, -1));
            p.fillRect(QRect(r.left() + 8, r.top(), 60, 14), Body);
            p.setPen(Qt::black);
            p.drawText(r.left() + 10, r.top() + 11, title);
        };
        group(QRect(144, 80, 249, 233), "颜色设定");
        const char *labels[] = {"亮边颜色：",     "三角箭头颜色：", "强阴影颜色 ：", "凸出部分颜色：",
                                "空白部分颜色：", "暗边颜色：",     "背景颜色："};
        // Loaded once because load() reads the file on each call, and eight places below use it.
        const QImage colour = load("buttons/colour.png");
        for (int k = 0; k < 7; ++k) {
            const int y = 80 + 16 + 24 * k;
            p.setPen(Qt::black);
            // This overload takes the text's baseline, not its top, hence y + 14.
            p.drawText(144 + 16, y + 14, QString::fromUtf8(labels[k]));
            p.fillRect(QRect(144 + 114, y, 80, 20), Qt::white);
            p.setPen(QColor(128, 128, 128));
            p.drawRect(QRect(144 + 114, y, 79, 19));
            p.drawImage(144 + 208 + 3, y + 3, colour);
        }
        p.fillRect(QRect(156, 272, 229, 33), Body);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(QRect(156, 272, 228, 32));
        p.drawImage(156 + 194 + 3, 272 + 4 + 3, colour);
        group(QRect(144, 320, 249, 49), "选择");
        p.fillRect(QRect(144 + 48, 320 + 16, 105, 20), Body);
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
        // Built without a maximise button so that the restore picture can take the empty slot at w
        // - 41.
        QImage restored = window(300, 110, QStringLiteral("插入代码"), true, false, false, {});
        {
            QPainter r(&restored);
            r.drawImage(300 - 41, 5, load("frame/RestoreImage.png"));
        }
        p.drawImage(1190, 310, restored);
        // close-ups at 3x
        p.drawImage(20, 480, scaledNearest(mainActive.copy(0, 0, 150, 90), 3));
        // The crops repeat the 409 x 438 size given in mainWindow() and must change with it.
        p.drawImage(480, 480, scaledNearest(mainActive.copy(409 - 110, 0, 110, 90), 3));
        p.drawImage(820, 480, scaledNearest(mainActive.copy(409 - 60, 438 - 40, 60, 40), 3));
        // At 120 wide the end pieces overlap; the right one, drawn later, wins from x = 26.
        p.drawImage(1020, 480, scaledNearest(window(120, 90, "", false, true, true, {}).copy(0, 0, 120, 60), 3));
        // icons at 5x on the window colour
        QImage strip(16 * 12 + 4 * 13, 24, QImage::Format_RGB32);
        strip.fill(Body);
        {
            QPainter s(&strip);
            for (int i = 0; i < 12; ++i) {
                const QString rel = i < 10 ? QStringLiteral("toolbar/%1.png").arg(i)
                                           : QString(i == 10 ? "buttons/colour.png" : "buttons/delete.png");
                // Twelve icons with 4-pixel gaps, inside and at both ends, fill the 244 pixels:
                // the last starts at 224 and ends at 239.
                s.drawImage(4 + i * 20, 4, load(rel));
            }
        }
        p.drawImage(20, 780, scaledNearest(strip, 5));
        p.drawImage(20, 910, load("splash.jpg"));
        p.drawImage(400, 910, load("preview/1.GIF"));
        p.drawImage(400, 960, load("preview/ad.GIF"));
        QImage logoOnGrey(142, 27, QImage::Format_RGB32);
        // The logo has transparent parts, so it needs the window colour beneath it.
        logoOnGrey.fill(Body);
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
    QString m_root;
};

// Files are read afresh on each call, so the pictures must be written under root first.
QImage mockSheet(const QString &root)
{
    return Mock(root).sheet();
}

} // namespace art
