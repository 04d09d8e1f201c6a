#pragma once
// The picker's loupe: a small window beside the pointer that shows the 11 x 11
// screen pixels around it, each as an 11 x 11 square, the centre one framed in
// a colour that stands out from it, and the centre's six digits beneath.
// It is never over the pointer, so the screen read there is the screen's own.

#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <array>
#include <vector>

class QScreen;

class TLoupe {
public:
    static constexpr int Zoom = 11; // screen pixels per pixel shown
    static constexpr int Gap = 24; // from the pointer, clear of its cursor
    static constexpr int TextHeight = 18; // the row of the centre's digits
    static constexpr int Grid = ScreenBlock::Size * Zoom;
    static constexpr QSize WindowSize{1 + Grid + 1, 1 + Grid + 1 + TextHeight + 1};
    // How long the place that the loupe left may still show it: the window
    // beneath repaints it on its own time.
    static constexpr int VacatedMilliseconds = 60;

    TLoupe();

    // Below right of the pointer, on the other side where the screen ends there.
    static QRect PlaceFor(QPoint pointer, const QRect &screen);

    // Shows `block`, read around `pointer`, and goes beside the pointer.
    // Whether that changed anything on the screen (new pixels, a new place).
    bool Show(QPoint pointer, const ScreenBlock &block);
    // Goes beside the pointer, keeping what it shows.
    void MoveBeside(QPoint pointer);
    void Hide();
    bool IsVisible() const { return m_window.IsVisible(); }
    QRect Geometry() const { return m_window.Geometry(); }
    // What it shows.
    const QImage &Picture() const;

    // Whether the screen in `area` shows its own pixels: the loupe is not
    // there, nor was it a moment ago.
    bool Clear(const QRect &area) const;
    // Where the pixels shown were read; null before the first.
    std::optional<QPoint> ShownAt() const { return m_shownAt; }
    const ScreenBlock &Block() const { return m_block; }
    // The cell of the centre pixel, inside the window.
    static QRect CentreCell();

private:
    // The picture's lines, from one pointer to its pixels.
    struct Lines {
        uchar *bits;
        qsizetype stride;
        QRgb *operator()(int y) const { return reinterpret_cast<QRgb *>(bits + y * stride); }
    };
    void Paint();
    void AddFill(const QRect &cell, QRgb colour);
    void LayOutDigits(const QString &text);
    void PaintPicture() const;
    void HatchOffScreenCells() const;
    const QImage &Digit(QChar c);
    void Place(QPoint pointer, bool newPicture);
    QRect ScreenArea(QPoint pointer);

    struct Vacated {
        QRect place;
        qint64 at;
    };
    TOverlayWindow m_window;
    // Drawn when it is asked for, not at each new block (see Paint).
    mutable QImage m_picture;
    mutable bool m_pictureStale = false;
    std::vector<TOverlayWindow::Piece> m_digitPieces; // the centre's digits and their places
    std::array<QImage, 16> m_digits;
    ScreenBlock m_block;
    std::optional<QPoint> m_shownAt;
    std::vector<Vacated> m_vacated;
    TOverlayWindow::Changes m_changes; // the last Paint's, for a window that holds the one before
    std::optional<ScreenBlock> m_sent; // what the picture that the window holds shows
    bool m_changesValid = false;
    QElapsedTimer m_clock;
    QPointer<QScreen> m_screen; // the one the loupe was last placed on
};
