#include "app/Unit6.h"

#include "app/ShellCommands.h"
#include "base/Guard.h"
#include "widgets/Image.h"
#include "widgets/PaintBox.h"
#include "widgets/ProgramPicture.h"

#include <QKeyEvent>
#include <QPixmap>

namespace {

// The window is sized to its picture and placed, not centred.
constexpr QRect splashBounds{239, 162, 364, 140};
// Where the picture shows the website address.
constexpr QRect hotSpotBounds{4, 8, 113, 17};

} // namespace

TForm6::TForm6(QWidget *owner)
    // Marked as a splash window, so that window managers give it no taskbar
    // entry of its own (it has no title to show there) and no decoration.
    : TForm(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // It has no title to be named by; screen readers hear what it is.
    setAccessibleName(QStringLiteral("关于 Tavrel"));
    setGeometry(splashBounds);
    setFixedSize(splashBounds.size());

    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, splashBounds.width(), splashBounds.height());
    Image1->setPixmap(ProgramPicture(u"splash"));

    // Made after the picture, so it lies above it; it draws nothing.
    PaintBox1 = new TPaintBox(this);
    PaintBox1->setGeometry(hotSpotBounds);
    PaintBox1->setCursor(Qt::PointingHandCursor);
    PaintBox1->setToolTip(QStringLiteral("我的网站"));

    connect(Image1, &TImage::Click, this, Guarded(this, &TForm6::Image1Click));
    connect(PaintBox1, &TPaintBox::Click, this, Guarded(this, &TForm6::PaintBox1Click));
}

void TForm6::keyPressEvent(QKeyEvent *event)
{
    Guard([&] {
        // The about box is modal: Escape closes it, as a click on the picture does.
        if (event->key() == Qt::Key_Escape && isVisible()) {
            event->accept();
            Image1Click();
            return;
        }
        TForm::keyPressEvent(event);
    });
}

void TForm6::Image1Click()
{
    // Hiding ends the modal showing as closing would, but keeps the native
    // window (Qt destroys a closed one), so every About shows the same window.
    hide();
}

void TForm6::PaintBox1Click()
{
    OpenWebsite();
}
