#pragma once
// The modern style window: a colour field for each of its parts (the
// thumb's faces under the pointer and pressed ...), laid out from its row
// table, then the bar's width, the elements it is drawn for, the dark twin
// and the kept gutter, then where the twin applies and the twin's own state
// colours. Each colour field has a colour-dialog button and shows its colour
// as the main window's fields do. Its values go into every modern output;
// "确定" takes them, "取消" leaves them.

#include "frame/NeoWin.h"
#include "base/ColourParts.h"
#include "base/ModernStyle.h"

#include <optional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;
class TColorDialog;
class TComboBox;
class TEdit;

class TForm7 : public TNeoForm {
    Q_OBJECT
public:
    explicit TForm7(QWidget *owner = nullptr);
    ~TForm7() override;

    // The colour fields and their captions, one row a part of
    // ModernStyleParts: Field() and Caption().
    QLabel *Label3 = nullptr; // 宽度：
    TComboBox *ComboBox1 = nullptr; // 16（经典）, 12, 8（细）
    QLabel *Label4 = nullptr; // 作用范围：
    TEdit *Edit3 = nullptr; // the scope
    QLabel *Label5 = nullptr; // 深色方案：
    TComboBox *ComboBox2 = nullptr; // （无）, then the list's schemes
    QCheckBox *CheckBox1 = nullptr; // 预留滚动条位置
    QLabel *Label6 = nullptr; // 深色方案生效于：
    TComboBox *ComboBox3 = nullptr; // in the order of DarkWhen
    TEdit *Edit5 = nullptr; // the twin's selector, beside ComboBox3
    QLabel *Label7 = nullptr; // the note on the pointer target's size, for the width
    TColorDialog *ColorDialog1 = nullptr; // shared by the colour fields
    QPushButton *Button1 = nullptr; // 确定
    QPushButton *Button2 = nullptr; // 取消

    // The field of one of ModernStyleParts, and its caption.
    TEdit *Field(ColourPart part) const { return m_fields[part]; }
    QLabel *Caption(ColourPart part) const { return m_captions[part]; }
    QToolButton *DialogButton(ColourPart part) const { return m_dialogButtons[part]; }
    // The twin's own colour of a state part (深色悬停颜色 ...), its caption
    // and its button; null for the other parts.
    TEdit *DarkField(ColourPart part) const { return m_darkFields[part]; }
    QLabel *DarkCaption(ColourPart part) const { return m_darkCaptions[part]; }
    QToolButton *DarkDialogButton(ColourPart part) const { return m_darkDialogButtons[part]; }

    // The dark twin's choices: the list's scheme names, in list order.
    void SetSchemeNames(const QStringList &names);
    // Puts the style into the controls, to be shown and edited. A twin's
    // name that the list no longer has shows as （无）, and the window says
    // so when it opens, once for that name.
    void SetStyle(const ModernStyle &style);
    // The values that "确定" took at the last showing; nothing after "取消",
    // Escape or the close picture.
    const std::optional<ModernStyle> &TakenStyle() const { return m_taken; }

    // The controls' values, or the message that names the first invalid one
    // (the focus then goes to its control).
    std::optional<ModernStyle> ControlsStyle(QString *problem);

    void Button1Click(); // take the values and close, or say what is wrong
    void Button2Click(); // close, taking nothing
    void ShowTargetSizeNote(); // for the width chosen

    void FormShow() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TEdit *NewColourField(const QRect &bounds, const QRect &buttonBounds, QToolButton **button);
    void ChooseColour(TEdit *field);
    void EnableDarkControls();

    PartSet<TEdit *> m_fields; // null for the parts the window does not show
    PartSet<QLabel *> m_captions;
    PartSet<QToolButton *> m_dialogButtons;
    PartSet<TEdit *> m_darkFields;
    PartSet<QLabel *> m_darkCaptions;
    PartSet<QToolButton *> m_darkDialogButtons;
    std::optional<ModernStyle> m_taken;
    QString m_missingTwin; // to be told at the next opening
    QStringList m_toldMissing; // told already
};

// The modern style window, made when it is first opened (defined in
// app/Forms.cpp); null until then.
extern TForm7 *Form7;
