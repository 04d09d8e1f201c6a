#pragma once
// An area that draws nothing of itself (what lies below shows through) and
// reports clicks of the left button; used as a hot spot over a picture. It is
// a picture control without a picture.

#include "widgets/Image.h"

class TPaintBox : public TImage {
public:
    explicit TPaintBox(QWidget *parent)
        : TImage(parent)
    {}
};
