#include "editor/Loupe.h"

#include "platform/SysColours.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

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
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(WindowSize);
    setWindowTitle(QStringLiteral("放大镜"));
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
    m_block = block;
    m_shownAt = pointer;
    MoveBeside(pointer);
    update();
}

void TLoupe::MoveBeside(QPoint pointer)
{
    QScreen *screen = QGuiApplication::screenAt(pointer);
    const QRect area = screen ? screen->geometry() : QRect(QPoint(0, 0), QSize(1 << 20, 1 << 20));
    const QRect place = PlaceFor(pointer, area);
    const qint64 now = m_clock.elapsed();
    std::erase_if(m_vacated, [now](const Vacated &v) { return now - v.at > VacatedMilliseconds; });
    if (isVisible() && geometry() != place)
        m_vacated.push_back({geometry(), now});
    setGeometry(place);
    if (!isVisible())
        show();
}

void TLoupe::Hide()
{
    if (isVisible())
        m_vacated.push_back({geometry(), m_clock.elapsed()});
    hide();
    m_shownAt.reset();
}

bool TLoupe::Clear(const QRect &area) const
{
    if (isVisible() && geometry().intersects(area))
        return false;
    const qint64 now = m_clock.elapsed();
    for (const Vacated &v : m_vacated)
        if (now - v.at <= VacatedMilliseconds && v.place.intersects(area))
            return false;
    return true;
}

void TLoupe::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), frameColour);
    for (int row = 0; row < ScreenBlock::Size; ++row)
        for (int column = 0; column < ScreenBlock::Size; ++column) {
            const QRect cell(1 + column * Zoom, 1 + row * Zoom, Zoom, Zoom);
            if (const std::optional<TColor> colour = m_block.At(column, row))
                painter.fillRect(cell, ToQColor(*colour));
            else
                painter.fillRect(cell, QBrush(offScreenColour, Qt::BDiagPattern));
        }

    // The centre's frame lies just outside its cell, so the cell shows the
    // whole pixel.
    const std::optional<TColor> centre = m_block.Centre();
    painter.setPen(centre ? Contrasting(*centre) : Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(CentreCell().adjusted(-1, -1, 0, 0));

    const QRect textRow(1, 1 + Grid + 1, Grid, TextHeight);
    painter.fillRect(textRow, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(textRow, Qt::AlignCenter, centre ? ColourToHex(*centre) : QString());
}
