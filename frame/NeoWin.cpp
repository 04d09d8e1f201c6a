#include "frame/NeoWin.h"

#include <QLabel>
#include <QPalette>

TNeoForm::TNeoForm(const FormDesign &design, QWidget *owner)
    : TForm(owner, Qt::Window | Qt::FramelessWindowHint)
    , m_borderIcons(design.borderIcons)
{
    setWindowTitle(design.caption);
    move(design.position);
    resize(design.clientSize);

    TopPanel = new QWidget(this);
    TopPanel->setGeometry(0, 0, width(), 49);
    CaptionLabel = new QLabel(TopPanel);
    CaptionLabel->setGeometry(85, 11, width() - 175, 31);
    BottomPanel = new QWidget(this);
    BottomPanel->setGeometry(0, height() - 12, width(), 12);

    SetSizeable(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(207, 207, 207));
    setPalette(p);
    setAutoFillBackground(true);
    CaptionLabel->setText(design.caption);
}

void TNeoForm::SetSizeable(bool on)
{
    m_sizeable = on;
}

void TNeoForm::AddMenu(int, QMenu *, const QString &)
{
}
