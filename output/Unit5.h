#pragma once
// The manual insertion window: the page with its head tags marked.

#include "frame/NeoWin.h"

class TForm5 : public TNeoForm {
    Q_OBJECT
public:
    explicit TForm5(QWidget *owner = nullptr);
};
