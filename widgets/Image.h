#pragma once
// A picture shown at its natural size from the top-left corner, reporting
// clicks of the left button (press and release on the picture).

#include "widgets/LeftClick.h"

#include <QLabel>

class TImage : public QLabel {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    LeftClick m_click;
};
