#pragma once
// The splash window, shown for three seconds at start-up and later as the
// about box: a borderless picture that stays on top. The website address in
// the picture is a hot spot that opens the website.

#include "widgets/Form.h"

class TImage;
class TPaintBox;

class TForm6 : public TForm {
    Q_OBJECT
public:
    explicit TForm6(QWidget *owner = nullptr);

    TImage *Image1 = nullptr; // the splash picture
    TPaintBox *PaintBox1 = nullptr; // the hot spot over the address

    void Image1Click(); // closes the about box
    void PaintBox1Click(); // opens the website; the box stays

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The splash and about window, from start-up to the end (made in app/Forms.cpp).
extern TForm6 *Form6;
