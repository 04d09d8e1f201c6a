#include "app/Unit6.h"

#include <QLabel>
#include <QPixmap>

TForm6::TForm6(QWidget *owner)
    : TForm(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setGeometry(239, 162, 364, 140);
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 364, 140);
    Image1->setPixmap(QPixmap(QStringLiteral(":/splash.jpg")));
    PaintBox1 = new QWidget(this);
    PaintBox1->setGeometry(4, 8, 113, 17);
    PaintBox1->setCursor(Qt::PointingHandCursor);
    PaintBox1->setToolTip(QStringLiteral("我的网站"));
}
