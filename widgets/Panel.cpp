#include "widgets/Panel.h"

#include "base/Guard.h"

#include <QApplication>
#include <QPainter>

namespace {

// One pixel of bevel around rect: light top-left and dark bottom-right for a
// raised edge, the other way round for a lowered one.
void DrawBevel(QPainter &painter, const QRect &rect, TBevel bevel, const QPalette &palette)
{
    if (bevel == TBevel::None)
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = bevel == TBevel::Raised ? light : dark;
    const QColor bottomRight = bevel == TBevel::Raised ? dark : light;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

TPanel::TPanel(QWidget *parent)
    : QFrame(parent)
{
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
}

void TPanel::SetBevelOuter(TBevel bevel)
{
    m_outer = bevel;
    update();
}

void TPanel::SetBevelInner(TBevel bevel)
{
    m_inner = bevel;
    update();
}

void TPanel::SetColor(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void TPanel::paintEvent(QPaintEvent *)
{
    Guard([&] {
        QPainter painter(this);
        // The bevels take their shades from the application palette, as the
        // platform's panels do, whatever the panel's own background.
        const QPalette shades = QApplication::palette();
        QRect edge = rect();
        DrawBevel(painter, edge, m_outer, shades);
        if (m_outer != TBevel::None)
            edge.adjust(1, 1, -1, -1);
        DrawBevel(painter, edge, m_inner, shades);
    });
}
