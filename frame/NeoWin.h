#pragma once
// The skinned frame window: borderless, with a title band, borders and
// window buttons drawn from pictures, moved by its caption and resized by
// its border pictures, and a menu bar of up to twelve buttons.

#include "platform/Form.h"

#include <QPoint>
#include <QSize>

class QLabel;
class QMenu;

enum BorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// What a derived window's design gives the frame before the frame's own
// construction steps run: caption, border icons, first place and size.
struct FormDesign {
    QString caption;
    QPoint position;
    QSize clientSize;
    int borderIcons = biSystemMenu | biMinimize;
};

class TNeoForm : public TForm {
    Q_OBJECT
public:
    explicit TNeoForm(const FormDesign &design, QWidget *owner = nullptr);

    void SetSizeable(bool on);
    bool Sizeable() const { return m_sizeable; }
    int BorderIcons() const { return m_borderIcons; }

    void AddMenu(int index, QMenu *menu, const QString &caption);

    QWidget *TopPanel = nullptr;
    QWidget *BottomPanel = nullptr;
    QLabel *CaptionLabel = nullptr;

private:
    bool m_sizeable = true;
    int m_borderIcons = 0;
};
