// A browser control without an engine: the baseline that the memory
// measurement compares the program with. It keeps the address and paints an
// empty page, and nothing more.
#include "platform/BrowserControl.h"

#include "base/Guard.h"
#include "platform/BrowserEngine.h"

#include <QPainter>

TBrowserControl::TBrowserControl(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

TBrowserControl::~TBrowserControl() = default;

QString TBrowserControl::EngineLibraryPath()
{
    return QString();
}
void TBrowserControl::SetEngineLibraryPath(const QString &) {}
void TBrowserControl::Navigate(const QString &path)
{
    m_path = path;
}
void TBrowserControl::Refresh() {}
void TBrowserControl::SetPageStyle(PageStyle) {}
void TBrowserControl::Request(Pending) {}
void TBrowserControl::StartEngine() {}
void TBrowserControl::StopEngine() {}
void TBrowserControl::showEvent(QShowEvent *event)
{
    Guard([&] { QWidget::showEvent(event); });
}
void TBrowserControl::resizeEvent(QResizeEvent *event)
{
    Guard([&] { QWidget::resizeEvent(event); });
}

void TBrowserControl::paintEvent(QPaintEvent *)
{
    Guard([&] { QPainter(this).fillRect(rect(), Qt::white); });
}
