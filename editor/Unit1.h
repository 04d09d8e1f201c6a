#pragma once
// The main window: the colour editor. Its controls are the model: the eight
// colour fields are the only store of the current colours. The handlers are
// spread over the subsystem folders (editor/, schemes/, output/, app/).

#include "base/ColourParts.h"
#include "base/HexColour.h"
#include "base/StylesheetForm.h"
#include "frame/NeoWin.h"
#include "base/ModernStyle.h"
#include "widgets/ComboBox.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

struct FileFault;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QKeyEvent;
class QTimer;
class QToolBar;
class QToolButton;
class TColorDialog;
class TColourPortal;
class TLoupe;
class TColourLabel;
class TEdit;
class TOpenDialog;
class TSaveDialog;
class TShape;

// The colour fields' key filter: drops every key a colour text never needs.
void ColourFieldKeyFilter(QChar &key);

class TForm1 : public TNeoForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget *owner = nullptr);
    ~TForm1() override;

    // --- Controls, by their designer names -------------------------------
    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton9 = nullptr; // 新建
    QToolButton *ToolButton8 = nullptr; // 打开
    QToolButton *ToolButton6 = nullptr; // 保存
    QToolButton *ToolButton2 = nullptr; // 导出CSS
    QToolButton *ToolButton1 = nullptr; // 另存为方案
    QToolButton *ToolButton13 = nullptr; // 将代码插入到文件
    QToolButton *ToolButton3 = nullptr; // 预览
    QToolButton *ToolButton5 = nullptr; // 查看代码
    QToolButton *ToolButton11 = nullptr; // 帮助
    QToolButton *ToolButton12 = nullptr; // 我的网站

    QMenu *PopupMenu1 = nullptr; // 文件(&F)
    QMenu *PopupMenu2 = nullptr; // 查看(&V)
    QMenu *PopupMenu3 = nullptr; // 帮助(&H)
    QAction *N13 = nullptr; // 新建(&N)
    QAction *N12 = nullptr; // 打开(&O)
    QAction *S3 = nullptr; // 保存(&S)
    QAction *N14 = nullptr; // 导出CSS(&I)
    QAction *N15 = nullptr; // 另存为方案
    QAction *N17 = nullptr; // 插入文件
    QAction *N21 = nullptr; // 导出其他格式(&E)...
    QAction *N16 = nullptr; // 退出
    QAction *N4 = nullptr; // 查看代码
    QAction *N5 = nullptr; // 预览效果
    QAction *N18 = nullptr; // 兼容现代浏览器(&M), checkable
    QAction *N19 = nullptr; // 在浏览器中预览(&B)
    QAction *N20 = nullptr; // 现代样式设置(&T)...
    QAction *N8 = nullptr; // 帮助文件
    QAction *N9 = nullptr; // 我的网站
    QAction *N10 = nullptr; // 关于...

    // The drawn scroll bar, in stacking order (later ones lie on top).
    TColourLabel *Label23 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr,
                 *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr, *Label18 = nullptr,
                 *Label19 = nullptr, *Label20 = nullptr, *Label21 = nullptr, *Label22 = nullptr;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr;
    TEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr,
          *Edit7 = nullptr, *Edit8 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr,
                *SpeedButton5 = nullptr, *SpeedButton6 = nullptr, *SpeedButton7 = nullptr, *SpeedButton8 = nullptr;

    QFrame *Panel1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;

    QGroupBox *GroupBox2 = nullptr;
    QLabel *Label9 = nullptr;
    TComboBox *ComboBox1 = nullptr;
    QToolButton *SpeedButton9 = nullptr;
    QLabel *Label8 = nullptr;
    TShape *Shape1 = nullptr;
    QTimer *Timer1 = nullptr;
    // The picker's loupe, and its next update between samples (one a frame at most).
    TLoupe *Loupe = nullptr;
    QTimer *LoupeTimer = nullptr;
    // Colour picking by the desktop, where the screen cannot be read.
    TColourPortal *ColourPortal = nullptr;

    QLabel *Image1 = nullptr; // logo

    TColorDialog *ColorDialog1 = nullptr;
    TSaveDialog *SaveDialog1 = nullptr;
    TOpenDialog *OpenDialog1 = nullptr;

    // The hidden line buffers in which outputs are built and pages are read.
    QStringList RichEdit1;
    QStringList RichEdit2;

    // --- Editor state, read here, changed only by the window's own handlers.
    int CurrentSlot() const { return m_currentSlot; }
    bool BaseColourMode() const { return m_baseColourMode; }
    QPoint LastSamplePos() const { return m_lastSamplePos; }
    // A scheme of the list: its name and the colours of the list file's
    // parts. Record 0 belongs to the placeholder and stays empty.
    struct SchemeEntry {
        QString name;
        SlotTexts colours;
        bool operator==(const SchemeEntry &) const = default;
    };
    const std::array<SchemeEntry, 100> &SchemeTable() const { return m_schemeTable; }
    int CurrentSchemeIndex() const { return m_currentSchemeIndex; }
    // Whether picking shows the loupe where the screen can be read; measurements switch it off.
    void SetUseLoupe(bool use) { m_useLoupe = use; }
    // The preview page path, read once at creation.
    const QString &PreviewPath() const { return m_previewPath; }
    void SetPreviewPath(const QString &path) { m_previewPath = path; }

    // Failures that the window's saves act out: a seam that tests pass in,
    // null otherwise.
    const FileFault *SaveFault = nullptr;

    // --- Slot access -------------------------------------------------------
    TEdit *Field(int slot) const; // Edit1 ... Edit8
    TEdit *Field(ColourPart part) const { return Field(int(part)); }
    QToolButton *DialogButton(int slot) const; // SpeedButton1 ... SpeedButton8
    QLabel *Caption(int slot) const; // Label1 ... Label7
    SlotTexts FieldTexts() const;
    // The stylesheet form the outputs carry: modern while N18 is checked.
    StylesheetForm OutputForm() const;
    // The modern style window's values: read from the settings file the
    // first time they are wanted, so a run that never wants them never reads
    // them; the default style while the form is classic.
    ModernStyle OutputStyle();
    ModernStyle ModernOptions();
    // The window's values with the twin's colours, whatever the form (the
    // other formats always draw the modern bar).
    ModernStyle ModernOptionsWithTwin();

    // --- Handlers: creation and closing (the settings file) ----------------
    void FormCreate() override;
    void FormClose() override;

    // --- Handlers: colour entry ------------------------------------------
    void Edit1KeyPress(TEdit *sender, QChar &key);
    void Edit1Click();
    void Edit2Click();
    void Edit3Click();
    void Edit4Click();
    void Edit5Click();
    void Edit6Click();
    void Edit7Click();
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void Edit6Change();
    void Edit7Change();
    void Edit8Change();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void CheckBox1Click();
    void ResetAndClearField(int slot);

    // --- Handlers: the drawn scroll bar ----------------------------------
    void Label13MouseMove();
    void Label15MouseMove();
    void Label10MouseMove();
    void Label14MouseMove();
    void Label11MouseMove();
    void Label12MouseMove();
    void Label22MouseMove();
    void FormMouseMove();

    // --- Handlers: the screen colour picker -------------------------------
    void Shape1MouseDown(Qt::MouseButton button);
    void Shape1MouseUp(Qt::MouseButton button);
    void Timer1Timer();
    void Shape1MouseMove(QPoint position);
    void Shape1KeyDown(QKeyEvent *event);
    void LoupeFollow();
    void ColourPortalPicked(TColor colour);
    void ColourPortalFailed();

    // --- Handlers: the scheme library --------------------------------------
    void ReadSchemeList();
    void ComboBox1Click();
    void N3Click(); // save as scheme
    void SpeedButton9Click(); // delete scheme
    void ToolButton9Click(); // new
    void ToolButton8Click(); // open a scheme file
    void ToolButton6Click(); // save a scheme file

    // --- Handlers: stylesheet output ---------------------------------------
    void ToolButton5Click(); // view code
    void ToolButton2Click(); // export CSS
    void N21Click(); // export the colours in another tool's format
    void ToolButton3Click(); // preview
    void ToolButton13Click(); // insert into a page
    void N19Click(); // preview in the desktop's web browser
    void N20Click(); // the modern style window

    // --- Handlers: help, website, about, exit -------------------------------
    void N8Click(); // help file
    void ToolButton12Click(); // my website
    void N10Click(); // about
    void N16Click(); // exit

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // The file that a save writes for the name chosen in SaveDialog1: with
    // the extension added where it is missing, and an existing file replaced
    // only on the user's Yes. None: write nothing.
    std::optional<QString> ChosenSavePath(const QString &extension);

    // Colour entry and the drawn scroll bar.
    void HandleChange(int slot);
    void ChooseColour(int slot);
    void EnableSchemeCommands(bool on);
    void EnterBaseColourMode();
    void LeaveBaseColourMode();
    void MarkSlot(int marked);
    void PointAtSlot(int slot);

    // The keys of the controls that take no focus of their own (Keyboard.cpp).
    void BindKeys();
    void MovePane(bool forward);
    std::vector<QWidget *> SelectionPane() const;
    void ReturnFromSelection();
    // The colour slot whose field F6 left; 0 for none.
    int PaneReturnSlot() const;

    void CreateToolBar();
    void CreateMenus();
    void CreateScrollBar();
    void CreateColourSlots();
    void CreateBasePanel();
    void CreateSelectionBox();
    void BindEvents();
    void BeginPicking();
    void EndPicking();
    bool LoupeShown() const;
    void ShowLoupeAt(QPoint position);

    QPointer<QWidget> m_paneReturn; // where F6 came from into the selection box
    bool m_deleteFocused = false; // SpeedButton9 is the window's focus, active or not
    int m_currentSlot = 0;
    bool m_baseColourMode = false;
    QPoint m_lastSamplePos{0, 0};
    Qt::MouseButton m_pickButton = Qt::NoButton; // the button that started the picking
    std::array<SchemeEntry, 100> m_schemeTable{};
    // The same records' lines as the list file holds them (name first), so
    // that a deletion writes the others back byte for byte.
    std::array<std::array<QByteArray, 1 + ListFileParts.size()>, 100> m_schemeTableBytes{};
    int m_currentSchemeIndex = 0;
    QString m_previewPath;
    // The modern style, once read; taken says the window changed it, so
    // that the close writes it.
    std::optional<ModernStyle> m_modernStyle;
    bool m_modernStyleTaken = false;
    bool m_useLoupe = true;
    // The way back from a picking (Escape): the target field's text and the
    // swatch's fill from before the press.
    int m_pickTarget = 1;
    QString m_pickUndoText;
    TColor m_pickUndoFill = 0xFFFFFF;
    int m_loupeFrameMilliseconds = 16;
    QPoint m_loupePointer; // where the last move took the pointer
    QElapsedTimer m_loupeClock; // since the loupe's last update
};

// The main window, from start-up to the end (made in app/Forms.cpp).
extern TForm1 *Form1;
