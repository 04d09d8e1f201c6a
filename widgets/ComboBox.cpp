/*
 * Gives each box its own proxy style, which replaces the application style's layout and drawing of
 * combo boxes and passes other controls on to it. Drawing asks the same geometry function that Qt
 * uses for placing text and finding the part under the mouse, so the painted button and the
 * clickable one coincide.
 */
#include "widgets/ComboBox.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <qdrawutil.h>

namespace {

constexpr int FrameWidth = 2;
constexpr int ButtonWidth = 16;

class ClassicComboStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        if (control != CC_ComboBox)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect inside = option->rect.adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
        // right() is the last pixel inside, hence the + 1: in a box 100 by 20 at the origin the
        // button covers x 82 to 97 and the text field 3 to 80.
        const QRect button(inside.right() - ButtonWidth + 1, inside.top(), ButtonWidth, inside.height());
        switch (part) {
        case SC_ComboBoxArrow: return button;
        case SC_ComboBoxEditField: return inside.adjusted(1, 0, -ButtonWidth - 1, 0);
        case SC_ComboBoxFrame:
        case SC_ComboBoxListBoxPopup: return option->rect;
        default: return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
        if (control != CC_ComboBox || !combo) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QPalette &palette = combo->palette;
        const QBrush field = palette.brush(QPalette::Base);
        qDrawWinPanel(painter, combo->rect, palette, true, &field);

        const QRect button = subControlRect(control, option, SC_ComboBoxArrow, widget);
        const bool pressed = (combo->activeSubControls & SC_ComboBoxArrow) && (combo->state & State_Sunken);
        const QBrush face = palette.brush(QPalette::Button);
        qDrawWinButton(painter, button, palette, pressed, &face);

        QStyleOption arrow(*combo);
        // A 16 by 16 button leaves the arrow 10 by 10; it shifts with the pressed face.
        arrow.rect = button.adjusted(3, 3, -3, -3).translated(pressed ? 1 : 0, pressed ? 1 : 0);
        arrow.palette.setColor(QPalette::ButtonText, palette.color(QPalette::ButtonText));
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
};

} // namespace

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // The proxy takes ownership of its base, so it needs a new instance, not the style the
    // application is using.
    auto *style = new ClassicComboStyle(QStyleFactory::create(QApplication::style()->name()));
    // setStyle does not take ownership; the parent frees the style.
    style->setParent(this);
    setStyle(style);
}

void TComboBox::SetColor(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colour);
    setPalette(palette);
}
