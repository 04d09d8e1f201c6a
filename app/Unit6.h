#pragma once
// The splash window, shown for three seconds at start-up and later as the
// about box: a borderless picture that stays on top.

#include "platform/Form.h"

class QLabel;

class TForm6 : public TForm {
    Q_OBJECT
public:
    explicit TForm6(QWidget *owner = nullptr);

    QLabel *Image1 = nullptr;
    QWidget *PaintBox1 = nullptr;
};
