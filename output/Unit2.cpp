/*
 * Keeps a browser control fitted to the space inside the window's frame; FormCreate must give it
 * its page before FormShow can usefully refresh it.
 */
#include "output/Unit2.h"

#include "base/Guard.h"
#include "base/ProgramFiles.h"
#include "frame/FrameImage.h"
#include "output/PreviewPage.h"
#include "output/ScrollbarStyle.h"
#include "platform/Platform.h"

namespace {
const FormDesign design{QStringLiteral("预览效果"), QPoint(237, 243), QSize(435, 272), 0};
} // namespace

TForm2::TForm2(QWidget *owner)
    : TNeoForm(design, owner)
{
    WebBrowser1 = new TBrowserControl(this);
    WebBrowser1->SetPageStyle([](const QString &file) { return PageScrollbarStyleForFile(file); });
    AlignBrowser();
}

void TForm2::FormCreate()
{
    WebBrowser1->Navigate(ReadPreviewPagePath(SettingsFilePath()));
}

void TForm2::FormShow()
{
    WebBrowser1->Refresh();
}

void TForm2::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first, so AlignBrowser reads the frame's geometry
    // afterwards.
    Guard([&] {
        TNeoForm::resizeEvent(event);
        AlignBrowser();
    });
}

void TForm2::AlignBrowser()
{
    // What the frame's bands and side borders leave free.
    if (!WebBrowser1)
        return;
    // QRect::right() is the last column inside: a border at x 0, 4 wide, gives 3, so the browser
    // starts at 4.
    const int left = LeftImage->geometry().right() + 1;
    const int top = TopPanel->geometry().bottom() + 1;
    const int right = RightImage->geometry().left();
    const int bottom = BottomPanel->geometry().top();
    // A window smaller than its frame gives zero, not a negative size.
    WebBrowser1->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}
