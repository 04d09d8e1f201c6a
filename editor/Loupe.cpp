#include "editor/Loupe.h"

#include "platform/Platform.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

// Black on light colours, white on dark ones.
QColor Contrasting(TColor colour)
{
    const int luma = (299 * RedOf(colour) + 587 * GreenOf(colour) + 114 * BlueOf(colour)) / 1000;
    return luma >= 128 ? Qt::black : Qt::white;
}

const QColor frameColour(0x40, 0x40, 0x40);
const QColor offScreenColour(0x80, 0x80, 0x80);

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

void TLoupe::Show(QPoint pointer, const ScreenBlock &block)
{
    // Over an even surface the pixels do not change from one place to the next.
    const bool same = IsVisible() && block.pixels == m_block.pixels;
    m_block = block;
    m_shownAt = pointer;
    if (!same)
        Paint();
    Place(pointer, !same);
}

void TLoupe::MoveBeside(QPoint pointer)
{
    Place(pointer, false);
}

void TLoupe::Place(QPoint pointer, bool newPicture)
{
    QScreen *screen = QGuiApplication::screenAt(pointer);
    const QRect area = screen ? screen->geometry() : QRect(QPoint(0, 0), QSize(1 << 20, 1 << 20));
    const QRect place = PlaceFor(pointer, area);
    const qint64 now = m_clock.elapsed();
    std::erase_if(m_vacated, [now](const Vacated &v) { return now - v.at > VacatedMilliseconds; });
    if (IsVisible() && Geometry() != place)
        m_vacated.push_back({Geometry(), now});
    m_window.Show(place, newPicture ? m_picture : QImage(), newPicture && m_changesValid ? &m_changes : nullptr);
}

void TLoupe::Hide()
{
    m_changesValid = false; // the next picture is drawn whole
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

// Straight into the picture's pixels, through one pointer: the loupe repaints
// up to once a frame while the pointer moves, and painting each cell through
// QPainter (or asking the picture for each line, which checks for sharing
// each time) costs several times more.
void TLoupe::Paint()
{
    const Lines line{m_picture.bits(), m_picture.bytesPerLine()};

    m_changes.fills.clear();
    m_changes.copies.clear();
    const bool offScreen = PaintCells(line);
    // Everything else (the frame around the cells) is the same in every picture.
    m_changesValid = !offScreen;
    if (offScreen)
        HatchOffScreenCells();

    // The centre's frame lies just outside its cell, so the cell shows the
    // whole pixel.
    const std::optional<TColor> centre = m_block.Centre();
    const QRgb ring = (centre ? Contrasting(*centre) : QColor(Qt::black)).rgb();
    const QRect frame = CentreCell().adjusted(-1, -1, 1, 1);
    m_changes.copies.push_back(frame);
    std::fill(line(frame.top()) + frame.left(), line(frame.top()) + frame.right() + 1, ring);
    std::fill(line(frame.bottom()) + frame.left(), line(frame.bottom()) + frame.right() + 1, ring);
    for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
        line(y)[frame.left()] = ring;
        line(y)[frame.right()] = ring;
    }

    const QRect textRow(1, 1 + Grid + 1, Grid, TextHeight);
    m_changes.copies.push_back(textRow);
    for (int y = textRow.top(); y <= textRow.bottom(); ++y)
        std::fill(line(y) + textRow.left(), line(y) + textRow.right() + 1, qRgb(255, 255, 255));
    if (centre)
        PaintDigits(ColourToHex(*centre), textRow, line);
}

// One line of each row of cells, copied to the row's other lines. True when
// some of the block is off the screen.
bool TLoupe::PaintCells(const Lines &line)
{
    bool offScreen = false;
    for (int row = 0; row < ScreenBlock::Size; ++row) {
        const int top = 1 + row * Zoom;
        QRgb *const first = line(top) + 1;
        for (int column = 0; column < ScreenBlock::Size; ++column) {
            const std::optional<TColor> colour = m_block.At(column, row);
            offScreen = offScreen || !colour;
            const QRgb value = colour ? qRgb(RedOf(*colour), GreenOf(*colour), BlueOf(*colour)) : offScreenColour.rgb();
            std::fill(first + column * Zoom, first + (column + 1) * Zoom, value);
            m_changes.fills.push_back({QRect(1 + column * Zoom, top, Zoom, Zoom), value});
        }
        for (int y = 1; y < Zoom; ++y)
            std::copy(first, first + Grid, line(top + y) + 1);
    }
    return offScreen;
}

// Hatched where the block leaves the screen.
void TLoupe::HatchOffScreenCells()
{
    QPainter painter(&m_picture);
    for (int row = 0; row < ScreenBlock::Size; ++row)
        for (int column = 0; column < ScreenBlock::Size; ++column)
            if (!m_block.At(column, row))
                painter.fillRect(QRect(1 + column * Zoom, 1 + row * Zoom, Zoom, Zoom),
                                 QBrush(frameColour, Qt::BDiagPattern));
}

// The digits come from pictures made once, not from the font each time.
void TLoupe::PaintDigits(const QString &text, const QRect &textRow, const Lines &line)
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
        for (int y = 0; y < digit.height(); ++y) {
            const int row = top + y;
            if (row < textRow.top() || row > textRow.bottom())
                continue;
            const auto *from = reinterpret_cast<const QRgb *>(digit.constScanLine(y));
            std::copy(from, from + digit.width(), line(row) + x);
        }
        x += digit.width();
    }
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
