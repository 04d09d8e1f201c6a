#include "editor/Loupe.h"

#include "platform/Platform.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

// Black on light colours, white on dark ones.
QRgb Contrasting(TColor colour)
{
    const int luma = (299 * RedOf(colour) + 587 * GreenOf(colour) + 114 * BlueOf(colour)) / 1000;
    return luma >= 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

constexpr QRgb frameColour = qRgb(0x40, 0x40, 0x40);
constexpr QRgb offScreenColour = qRgb(0x80, 0x80, 0x80);

QRgb CellValue(std::optional<TColor> colour)
{
    return colour ? qRgb(RedOf(*colour), GreenOf(*colour), BlueOf(*colour)) : offScreenColour;
}

QRect CellRect(int column, int row)
{
    return QRect(1 + column * TLoupe::Zoom, 1 + row * TLoupe::Zoom, TLoupe::Zoom, TLoupe::Zoom);
}

// The centre's frame lies just outside its cell, so the cell shows the whole
// pixel.
QRect CentreFrame()
{
    return TLoupe::CentreCell().adjusted(-1, -1, 1, 1);
}

QRgb CentreFrameColour(std::optional<TColor> centre)
{
    return centre ? Contrasting(*centre) : qRgb(0, 0, 0);
}

const QRect textRow(1, 1 + TLoupe::Grid + 1, TLoupe::Grid, TLoupe::TextHeight);

} // namespace

TLoupe::TLoupe()
    : m_window(QStringLiteral("放大镜"))
    , m_picture(WindowSize, QImage::Format_RGB32)
{
    // The frame around the cells and the digits; Paint draws only inside it.
    m_picture.fill(frameColour);
    m_clock.start();
}

QRect TLoupe::PlaceFor(QPoint pointer, const QRect &screen)
{
    const QSize size = WindowSize;
    int x = pointer.x() + Gap;
    int y = pointer.y() + Gap;
    if (x + size.width() > screen.right() + 1)
        x = pointer.x() - Gap - size.width();
    if (y + size.height() > screen.bottom() + 1)
        y = pointer.y() - Gap - size.height();
    return QRect(QPoint(x, y), size);
}

QRect TLoupe::CentreCell()
{
    return QRect(1 + ScreenBlock::Radius * Zoom, 1 + ScreenBlock::Radius * Zoom, Zoom, Zoom);
}

bool TLoupe::Show(QPoint pointer, const ScreenBlock &block)
{
    // Over an even surface the pixels do not change from one place to the next.
    const bool same = IsVisible() && block.pixels == m_block.pixels;
    const std::optional<QRect> before = IsVisible() ? std::optional(Geometry()) : std::nullopt;
    m_block = block;
    m_shownAt = pointer;
    if (!same)
        Paint();
    Place(pointer, !same);
    return !same || before != Geometry();
}

void TLoupe::MoveBeside(QPoint pointer)
{
    Place(pointer, false);
}

void TLoupe::Place(QPoint pointer, bool newPicture)
{
    const QRect place = PlaceFor(pointer, ScreenArea(pointer));
    if (!newPicture && IsVisible() && Geometry() == place)
        return; // nothing to tell the window
    const qint64 now = m_clock.elapsed();
    std::erase_if(m_vacated, [now](const Vacated &v) { return now - v.at > VacatedMilliseconds; });
    if (IsVisible() && Geometry() != place)
        m_vacated.push_back({Geometry(), now});
    if (!newPicture)
        m_window.Show(place);
    else if (m_changesValid && m_window.HoldsPicture())
        m_window.Show(place, QImage(), &m_changes);
    else
        m_window.Show(place, Picture());
    if (newPicture)
        m_sent = m_block;
}

// The screen of the last place while the pointer stays on it: asking for the
// screen at a point looks through all of them.
QRect TLoupe::ScreenArea(QPoint pointer)
{
    if (!m_screen || !m_screen->geometry().contains(pointer))
        m_screen = QGuiApplication::screenAt(pointer);
    return m_screen ? m_screen->geometry() : QRect(QPoint(0, 0), QSize(1 << 20, 1 << 20));
}

void TLoupe::Hide()
{
    if (IsVisible())
        m_vacated.push_back({Geometry(), m_clock.elapsed()});
    m_window.Hide();
    m_shownAt.reset();
}

bool TLoupe::Clear(const QRect &area) const
{
    if (IsVisible() && Geometry().intersects(area))
        return false;
    const qint64 now = m_clock.elapsed();
    for (const Vacated &v : m_vacated)
        if (now - v.at <= VacatedMilliseconds && v.place.intersects(area))
            return false;
    return true;
}

const QImage &TLoupe::Picture() const
{
    if (m_pictureStale)
        PaintPicture();
    return m_picture;
}

// What a new block changes, for a window that holds the picture sent before:
// the cells that differ and the centre's frame as filled rectangles, and,
// where the centre changed, the row beneath as white and the digits as the
// small pictures they are made from. The picture itself is drawn only when it
// is wanted whole: the loupe repaints up to once a frame while the pointer
// moves, and drawing every cell into the picture each time costs more than
// the rest of the update.
void TLoupe::Paint()
{
    const ScreenBlock *sent = m_sent ? &*m_sent : nullptr;
    m_changes.fills.clear();
    m_changes.over.clear();
    m_changes.pieces.clear();
    bool offScreen = false;
    for (int row = 0; row < ScreenBlock::Size; ++row)
        for (int column = 0; column < ScreenBlock::Size; ++column) {
            const std::optional<TColor> colour = m_block.At(column, row);
            offScreen = offScreen || !colour;
            if (!sent || sent->At(column, row) != colour)
                AddFill(CellRect(column, row), CellValue(colour));
        }
    // Everything else (the frame around the cells) is the same in every
    // picture; hatched cells are sent with the whole picture.
    m_changesValid = !offScreen;

    // Drawn again each time: a neighbour's cell covers its side.
    const QRect frame = CentreFrame();
    const QRgb ring = CentreFrameColour(m_block.Centre());
    m_changes.over = {{QRect(frame.topLeft(), QSize(frame.width(), 1)), ring},
                      {QRect(frame.bottomLeft(), QSize(frame.width(), 1)), ring},
                      {QRect(frame.left(), frame.top() + 1, 1, frame.height() - 2), ring},
                      {QRect(frame.right(), frame.top() + 1, 1, frame.height() - 2), ring}};

    m_digitPieces.clear();
    if (const std::optional<TColor> centre = m_block.Centre())
        LayOutDigits(HexColourText(RgbOf(*centre), QLatin1String()));
    if (!sent || sent->Centre() != m_block.Centre()) {
        m_changes.over.push_back({textRow, qRgb(255, 255, 255)});
        m_changes.pieces = m_digitPieces;
    }
    m_pictureStale = true;
}

// Neighbouring cells of one colour along a row as one rectangle: fewer for the
// server to draw from an even surface.
void TLoupe::AddFill(const QRect &cell, QRgb colour)
{
    std::vector<std::pair<QRect, QRgb>> &fills = m_changes.fills;
    if (!fills.empty() && fills.back().second == colour && fills.back().first.top() == cell.top()
        && fills.back().first.right() + 1 == cell.left())
        fills.back().first.setRight(cell.right());
    else
        fills.push_back({cell, colour});
}

// The digits come from pictures made once, not from the font each time.
void TLoupe::LayOutDigits(const QString &text)
{
    int width = 0;
    for (QChar c : text)
        width += Digit(c).width();
    int x = textRow.left() + (textRow.width() - width) / 2;
    for (QChar c : text) {
        const QImage &digit = Digit(c);
        if (x < textRow.left() || x + digit.width() > textRow.right() + 1)
            break; // a font too large for the row
        const int top = textRow.top() + (textRow.height() - digit.height()) / 2;
        const QRect place = QRect(x, top, digit.width(), digit.height()) & textRow;
        m_digitPieces.push_back(
            {place.size() == digit.size() ? digit : digit.copy(place.translated(-x, -top)), place.topLeft()});
        x += digit.width();
    }
}

// Straight into the picture's pixels through one pointer (asking the
// picture for each line checks for sharing each time): one line of each row
// of cells, copied to the row's other lines.
void TLoupe::PaintPicture() const
{
    const Lines line{m_picture.bits(), m_picture.bytesPerLine()};
    bool offScreen = false;
    for (int row = 0; row < ScreenBlock::Size; ++row) {
        const int top = 1 + row * Zoom;
        QRgb *const first = line(top) + 1;
        for (int column = 0; column < ScreenBlock::Size; ++column) {
            const std::optional<TColor> colour = m_block.At(column, row);
            offScreen = offScreen || !colour;
            std::fill(first + column * Zoom, first + (column + 1) * Zoom, CellValue(colour));
        }
        for (int y = 1; y < Zoom; ++y)
            std::copy(first, first + Grid, line(top + y) + 1);
    }
    if (offScreen)
        HatchOffScreenCells();

    const QRect frame = CentreFrame();
    const QRgb ring = CentreFrameColour(m_block.Centre());
    std::fill(line(frame.top()) + frame.left(), line(frame.top()) + frame.right() + 1, ring);
    std::fill(line(frame.bottom()) + frame.left(), line(frame.bottom()) + frame.right() + 1, ring);
    for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
        line(y)[frame.left()] = ring;
        line(y)[frame.right()] = ring;
    }

    for (int y = textRow.top(); y <= textRow.bottom(); ++y)
        std::fill(line(y) + textRow.left(), line(y) + textRow.right() + 1, qRgb(255, 255, 255));
    for (const TOverlayWindow::Piece &digit : m_digitPieces)
        for (int y = 0; y < digit.image.height(); ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(digit.image.constScanLine(y));
            std::copy(from, from + digit.image.width(), line(digit.at.y() + y) + digit.at.x());
        }
    m_pictureStale = false;
}

// Hatched where the block leaves the screen.
void TLoupe::HatchOffScreenCells() const
{
    QPainter painter(&m_picture);
    for (int row = 0; row < ScreenBlock::Size; ++row)
        for (int column = 0; column < ScreenBlock::Size; ++column)
            if (!m_block.At(column, row))
                painter.fillRect(CellRect(column, row), QBrush(QColor(frameColour), Qt::BDiagPattern));
}

const QImage &TLoupe::Digit(QChar c)
{
    const int index = c.isDigit() ? c.unicode() - u'0' : 10 + (c.unicode() - u'A');
    QImage &digit = m_digits[std::clamp(index, 0, 15)];
    if (digit.isNull()) {
        QFont font = QGuiApplication::font();
        font.setStyleStrategy(QFont::NoAntialias); // crisp black digits, as the fields show them

        const QFontMetrics metrics(font);
        digit = QImage(metrics.horizontalAdvance(c), metrics.height(), QImage::Format_RGB32);
        digit.fill(Qt::white);
        QPainter painter(&digit);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(digit.rect(), Qt::AlignCenter, QString(c));
    }
    return digit;
}
