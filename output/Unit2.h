#pragma once
// The preview window: shows the preview page in the browser control.

#include "frame/NeoWin.h"

class TBrowserControl;

class TForm2 : public TNeoForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget *owner = nullptr);

    // Fills the client area below the title band, inside the borders.
    TBrowserControl *WebBrowser1 = nullptr;

    // Points the browser at the preview page, once, at start-up.
    void FormCreate() override;
    // Every showing loads the page again, as the preview command has just rewritten it.
    void FormShow() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void AlignBrowser();
};

// The preview window, from start-up to the end (made in app/Forms.cpp).
extern TForm2 *Form2;
