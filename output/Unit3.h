#pragma once
// The code window: the stylesheet to copy.

#include "frame/NeoWin.h"

class TForm3 : public TNeoForm {
    Q_OBJECT
public:
    explicit TForm3(QWidget *owner = nullptr);
};
