#pragma once
// The preview window: shows the preview page in the browser control.

#include "frame/NeoWin.h"

class TForm2 : public TNeoForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget *owner = nullptr);
};
