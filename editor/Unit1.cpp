/*
 * Builds the main window and wires its controls to the form's handlers. The constructor creates
 * menus, tool bar, drawn scroll bar, colour rows and selection box in turn, and only then binds
 * events, since binding follows member pointers that creation has filled. Colour rows and their
 * events come from SlotDesigns, the scroll bar from a table of its own, and the commands from a
 * list pairing buttons with menu items. The slot accessors at the end read the same design table,
 * so they work only once the controls exist.
 */
#include "editor/Unit1.h"

#include "editor/Loupe.h"
#include "editor/MainWindowAccess.h"
#include "editor/SlotDesigns.h"
#include "frame/FrameGeometry.h"
#include "platform/Platform.h"
#include "widgets/Application.h"
#include "widgets/ColourLabel.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/ProgramPicture.h"
#include "widgets/Shape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

const FormDesign mainWindowDesign{QStringLiteral("              Tavrel 1.5"), QPoint(238, 88), QSize(409, 438),
                                  biSystemMenu | biMinimize};

// The parts of the drawn scroll bar, in stacking order.
struct ScrollBarPart {
    // Names the form's member that CreateScrollBar fills with the new label.
    TColourLabel *TForm1::*label;
    QRect bounds;
    TColor start;
};
// The bevels come from overlap, so both the order and the sizes matter. Label11 ends at x = 24 +
// 89 = 113 and leaves 10 pixels of Label10 showing up to 123; Label12 starts 8 pixels further in
// than Label11 but ends at the same 113, so Label11 shows as a strip on the left and top.
const ScrollBarPart scrollBarParts[] = {
    {&TForm1::Label23, {13, 88, 121, 321}, 0xFFFFFF},
    {&TForm1::Label10, {24, 96, 99, 297}, 0x000000},
    {&TForm1::Label11, {24, 96, 89, 89}, RGBColour(0xD3, 0xD0, 0xC8)},
    {&TForm1::Label12, {32, 104, 81, 81}, RGBColour(0x80, 0x80, 0x80)},
    {&TForm1::Label13, {32, 104, 73, 73}, 0xFFFFFF},
    {&TForm1::Label14, {40, 112, 65, 65}, RGBColour(0xD3, 0xD0, 0xC8)},
    {&TForm1::Label15, {70, 135, 6, 10}, 0x000000},
    {&TForm1::Label16, {65, 142, 16, 8}, 0x000000},
    {&TForm1::Label17, {61, 148, 24, 7}, 0x000000},
    {&TForm1::Label18, {24, 192, 89, 153}, RGBColour(0xD3, 0xD0, 0xC8)},
    {&TForm1::Label19, {32, 200, 81, 145}, RGBColour(0x80, 0x80, 0x80)},
    {&TForm1::Label20, {32, 200, 73, 137}, 0xFFFFFF},
    {&TForm1::Label21, {40, 208, 65, 129}, RGBColour(0xD3, 0xD0, 0xC8)},
    {&TForm1::Label22, {24, 360, 99, 41}, RGBColour(0xC0, 0xC0, 0xC0)},
};

constexpr int ToolBarSeparatorWidth = 8;

QToolButton *MakeFlatButton(QWidget *parent, const QRect &bounds, const QString &picture)
{
    auto *button = new QToolButton(parent);
    button->setGeometry(bounds);
    button->setAutoRaise(true);
    // A click on the button leaves the keyboard where it was, for instance in the colour field
    // being edited, and Tab passes the button by.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(ProgramIcon(picture));
    button->setIconSize(QSize(16, 16));
    return button;
}

// Group boxes in the classic etched look: the caption sits on the frame line,
// so the controls keep their places inside the box.
void StyleGroupBox(QGroupBox *box)
{
    // The 6-pixel top margin lowers the frame line so that it runs behind the caption. The
    // children are placed by setGeometry, relative to the whole box and not to its contents, so
    // the margin does not shift them.
    box->setStyleSheet(QStringLiteral("QGroupBox { border: 2px groove #f4f4f4; margin-top: 6px; }"
                                      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                                      " left: 8px; top: 0px; padding: 0px 2px; }"));
}

} // namespace

TForm1::TForm1(QWidget *owner)
    : TNeoForm(mainWindowDesign, owner)
{
    // Must come before any control is made, as the drawing's labels and the swatch are described
    // through the factory it installs.
    InstallMainWindowAccessibility();
    // Without tracking, Qt reports moves only while a mouse button is held, and the slot marks
    // would not be cleared when the pointer merely passes over the window.
    setMouseTracking(true);
    SetSizeable(false);
    // The designed place, unless part of the window would be off the screen
    // there (a small screen at a large scale): then just far enough in.
    move(frame::WholeOnScreen(geometry(), GetWorkArea()).topLeft());

    CreateMenus();
    CreateToolBar();
    CreateScrollBar();
    CreateColourSlots();
    CreateSelectionBox();

    Image1 = new QLabel(this);
    Image1->setGeometry(192, 381, 142, 27);
    Image1->setPixmap(ProgramPicture(u"logo"));
    // Moving over any control, the logo included, leaves the slot marks alone;
    // only the bare window surface clears them (FormMouseMove).
    Image1->setAttribute(Qt::WA_NoMousePropagation);

    ColorDialog1 = new TColorDialog(this);
    SaveDialog1 = new TSaveDialog(this);
    OpenDialog1 = new TOpenDialog(this);

    // The menus were made by CreateMenus; the number is the menu's place, counted from 0.
    AddMenu(0, PopupMenu1, QStringLiteral("文件(&F)"));
    AddMenu(1, PopupMenu2, QStringLiteral("查看(&V)"));
    AddMenu(2, PopupMenu3, QStringLiteral("帮助(&H)"));

    // Comes after all creation steps, including the dialogs, so each control and timer it connects
    // is already there.
    BindEvents();
    BindKeys();
    DescribeMainWindowControls(*this);
}

TForm1::~TForm1()
{
    // The body runs before the base class destroys the child controls, so nothing that happens
    // during their destruction may use these four objects. Loupe was created without a parent and
    // would not be freed otherwise.
    delete ColorDialog1;
    delete SaveDialog1;
    delete OpenDialog1;
    delete Loupe;
}

void TForm1::CreateMenus()
{
    // The window owns the menus and each menu owns its actions, so none of them is deleted by
    // hand. The actions do nothing until BindEvents connects them.
    PopupMenu1 = new QMenu(this);
    N13 = PopupMenu1->addAction(QStringLiteral("新建(&N)"));
    PopupMenu1->addSeparator();
    N12 = PopupMenu1->addAction(QStringLiteral("打开(&O)"));
    PopupMenu1->addSeparator();
    S3 = PopupMenu1->addAction(QStringLiteral("保存(&S)"));
    N14 = PopupMenu1->addAction(QStringLiteral("导出CSS(&I)"));
    N15 = PopupMenu1->addAction(QStringLiteral("另存为方案"));
    PopupMenu1->addSeparator();
    N17 = PopupMenu1->addAction(QStringLiteral("插入文件"));
    PopupMenu1->addSeparator();
    N21 = PopupMenu1->addAction(QStringLiteral("导出其他格式(&E)..."));
    PopupMenu1->addSeparator();
    N16 = PopupMenu1->addAction(QStringLiteral("退出"));

    PopupMenu2 = new QMenu(this);
    N4 = PopupMenu2->addAction(QStringLiteral("查看代码"));
    N5 = PopupMenu2->addAction(QStringLiteral("预览效果"));
    PopupMenu2->addSeparator();
    N18 = PopupMenu2->addAction(QStringLiteral("兼容现代浏览器(&M)"));
    // The tick is itself the stored setting: OutputForm reads it whenever the output form is
    // needed, so no separate flag has to be kept in step.
    N18->setCheckable(true);
    N19 = PopupMenu2->addAction(QStringLiteral("在浏览器中预览(&B)"));
    N20 = PopupMenu2->addAction(QStringLiteral("现代样式设置(&T)..."));

    PopupMenu3 = new QMenu(this);
    N8 = PopupMenu3->addAction(QStringLiteral("帮助文件"));
    PopupMenu3->addSeparator();
    N9 = PopupMenu3->addAction(QStringLiteral("我的网站"));
    N10 = PopupMenu3->addAction(QStringLiteral("关于..."));
}

void TForm1::CreateToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setAttribute(Qt::WA_NoMousePropagation);
    ToolBar1->setGeometry(8, 48, 385, 29);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Buttons side by side from the bar's left edge, two pixels below its top.
    ToolBar1->layout()->setContentsMargins(0, 2, 0, 0);
    // With no spacing the positions simply add up: the third button starts at 23 + 23 + 8 = 54.
    // Ten buttons and three gaps take 254 of the bar's 385 pixels.
    ToolBar1->layout()->setSpacing(0);

    // Flat picture buttons of the usual 23 x 22, without captions.
    auto add = [this](int picture, const QString &hint) {
        // The picture number selects an icon and says nothing about the button's place: the first
        // button uses 5, the second 6.
        auto *button = new QToolButton(ToolBar1);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(23, 22);
        button->setIcon(ProgramIcon(QStringLiteral("toolbar/%1").arg(picture)));
        button->setToolTip(hint);
        ToolBar1->addWidget(button);
        return button;
    };
    // An etched upright line in the middle of an 8-pixel gap.
    auto separator = [this] {
        auto *gap = new QFrame(ToolBar1);
        gap->setFrameShape(QFrame::VLine);
        gap->setFrameShadow(QFrame::Sunken);
        gap->setFixedSize(ToolBarSeparatorWidth, 22);
        // Keeps the line short of the top and bottom of the 22-pixel gap.
        gap->setContentsMargins(0, 3, 0, 3);
        ToolBar1->addWidget(gap);
    };
    // The order of these calls is the order on the bar, whatever the members' numbers say.
    ToolButton9 = add(5, QStringLiteral("新建"));
    ToolButton8 = add(6, QStringLiteral("打开"));
    separator();
    ToolButton6 = add(4, QStringLiteral("保存"));
    ToolButton2 = add(3, QStringLiteral("导出CSS"));
    ToolButton1 = add(2, QStringLiteral("另存为方案"));
    ToolButton13 = add(9, QStringLiteral("将代码插入到文件"));
    separator();
    ToolButton3 = add(0, QStringLiteral("预览"));
    ToolButton5 = add(1, QStringLiteral("查看代码"));
    separator();
    ToolButton11 = add(7, QStringLiteral("帮助"));
    ToolButton12 = add(8, QStringLiteral("我的网站"));
}

void TForm1::CreateScrollBar()
{
    // Qt puts a later sibling above an earlier one, so walking the table from the top yields its
    // stacking order. Creating a label out of turn would hide or uncover other parts.
    for (const ScrollBarPart &part : scrollBarParts) {
        auto *label = new TColourLabel(this, part.start);
        label->setGeometry(part.bounds);
        this->*part.label = label;
    }
}

void TForm1::CreateColourSlots()
{
    GroupBox1 = new QGroupBox(QStringLiteral("颜色设定"), this);
    GroupBox1->setAttribute(Qt::WA_NoMousePropagation);
    GroupBox1->setGeometry(144, 80, 249, 233);
    StyleGroupBox(GroupBox1);

    const QString buttonPicture = QStringLiteral("buttons/colour");
    // Creation order is also Qt's default tab order, so the keyboard walks the fields from slot 1
    // to slot 8.
    for (const SlotDesign &design : SlotDesigns) {
        // The base colour's panel comes after the rows of the group box, as
        // the tab order and the stacking want.
        if (design.box == SlotBox::Panel1 && !Panel1)
            CreateBasePanel();
        // Panel1 exists by now for a slot that needs it. Bounds are relative to the box: slot 3's
        // field at (114, 64) lies at (258, 144) in the window.
        QWidget *box = design.box == SlotBox::GroupBox1 ? static_cast<QWidget *>(GroupBox1) : Panel1;
        // Slot 8 has no caption label; the text of CheckBox1 takes that role.
        if (design.caption) {
            auto *caption = new QLabel(QString::fromUtf16(design.captionText), box);
            caption->setGeometry(design.captionBounds);
            this->*design.caption = caption;
        }
        // The fields hold colour texts: capitals, six characters as typed.
        auto *field = new TEdit(box);
        field->setGeometry(design.fieldBounds);
        field->CharCase = TEdit::TCharCase::UpperCase;
        field->MaxLength = CompleteLength;
        field->AutoSelect = design.autoSelect;
        // Only slot 8 starts disabled, which matches CheckBox1 starting unticked.
        field->setEnabled(design.startsEnabled);
        this->*design.field = field;
        QToolButton *button = MakeFlatButton(box, design.buttonBounds, buttonPicture);
        button->setEnabled(design.startsEnabled);
        this->*design.dialogButton = button;
    }
}

// Panel1 lies on top of the lower part of GroupBox1.
void TForm1::CreateBasePanel()
{
    // A child of the window and not of GroupBox1, so its place is in window coordinates. Slot 7's
    // row ends at 80 + 160 + 22 = 262, which leaves 10 pixels above the panel's top at 272.
    Panel1 = new QFrame(this);
    Panel1->setAttribute(Qt::WA_NoMousePropagation);
    Panel1->setGeometry(156, 272, 229, 33);
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setLineWidth(1);
    // A plain frame does not paint its own background; without this the grey set below would not
    // appear and the group box would show through.
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, QColor(0xCF, 0xCF, 0xCF));
    Panel1->setPalette(panelPalette);
    CheckBox1 = new QCheckBox(QStringLiteral("基本颜色："), Panel1);
    CheckBox1->setGeometry(8, 6, 81, 17);
}

void TForm1::CreateSelectionBox()
{
    GroupBox2 = new QGroupBox(QStringLiteral("选择"), this);
    GroupBox2->setAttribute(Qt::WA_NoMousePropagation);
    GroupBox2->setGeometry(144, 320, 249, 49);
    StyleGroupBox(GroupBox2);
    Label9 = new QLabel(QStringLiteral("方案："), GroupBox2);
    Label9->setGeometry(8, 20, 36, 12);
    ComboBox1 = new TComboBox(GroupBox2);
    ComboBox1->setGeometry(48, 16, 105, 20);
    // The list takes the keyboard on a click but is left out of the Tab order.
    ComboBox1->setFocusPolicy(Qt::ClickFocus);
    ComboBox1->SetColor(QColor(207, 207, 207));
    ComboBox1->addItem(QStringLiteral("没有方案"));
    // Adding the first item to an empty combo box selects it, so the selection is cleared
    // afterwards. The delete button starts disabled to match.
    ComboBox1->setCurrentIndex(-1);
    SpeedButton9 = MakeFlatButton(GroupBox2, QRect(160, 16, 23, 22), QStringLiteral("buttons/delete"));
    SpeedButton9->setToolTip(QStringLiteral("删除当前方案"));
    SpeedButton9->setEnabled(false);
    Label8 = new QLabel(QStringLiteral("颜色："), GroupBox2);
    Label8->setGeometry(184, 20, 36, 12);
    Shape1 = new TShape(GroupBox2);
    Shape1->setGeometry(224, 18, 17, 17);
    Shape1->setCursor(Qt::CrossCursor);
    Timer1 = new QTimer(this);
    // Ten ticks a second once started; nothing starts the timer here.
    Timer1->setInterval(100);
    // Has no parent, so the form's destructor must delete it.
    Loupe = new TLoupe;
    LoupeTimer = new QTimer(this);
    // Fires once for each start, so following the pointer further takes a new start each time.
    LoupeTimer->setSingleShot(true);
    ColourPortal = new TColourPortal(this);
}

void TForm1::BindEvents()
{
    // Each pass wires one slot: typing, changes, clicks and the dialog button, and then the
    // painted parts if the slot routes the pointer.
    for (const SlotDesign &design : SlotDesigns) {
        TEdit *field = this->*design.field;
        // All eight fields share this handler; the sender tells them apart, and the key is passed
        // by reference so that the handler can alter it.
        field->OnKeyPress = [this](TEdit *sender, QChar &key) { Edit1KeyPress(sender, key); };
        // Called directly by every change of the text, so that a program
        // write's failure reaches the writer.
        field->OnChange = [this, change = design.change] { (this->*change)(); };
        // Slot 8 has a null click handler, which must not be connected.
        if (design.click)
            connect(field, &TEdit::Click, this, Guarded(this, design.click));
        connect(this->*design.dialogButton, &QToolButton::clicked, this, Guarded(this, design.chooseColour));
        // The parts of the drawn scroll bar: click opens the slot's dialog, moving marks the slot.
        if (!design.routesPointer)
            continue;
        // Label14 belongs to slots 4 and 8 and Label22 to slots 7 and 8. As slot 8 was skipped
        // above, a click on Label14 opens the dialog of slot 4 alone; otherwise both handlers
        // would run.
        for (const PaintedPart &part : design.Parts()) {
            connect(this->*part.label, &TColourLabel::Click, this, Guarded(this, design.chooseColour));
            connect(this->*part.label, &TColourLabel::MouseMove, this, Guarded(this, design.pointedAt));
        }
    }
    // The clicked signal comes from the user's action and not from setChecked, so code that sets
    // the tick must itself bring the window in line.
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded(this, &TForm1::CheckBox1Click));

    connect(Shape1, &TShape::MouseDown, this, Guarded(this, &TForm1::Shape1MouseDown));
    connect(Shape1, &TShape::MouseUp, this, Guarded(this, &TForm1::Shape1MouseUp));
    connect(Timer1, &QTimer::timeout, this, Guarded(this, &TForm1::Timer1Timer));
    connect(Shape1, &TShape::MouseMove, this, Guarded(this, &TForm1::Shape1MouseMove));
    connect(Shape1, &TShape::KeyDown, this, Guarded(this, &TForm1::Shape1KeyDown));
    connect(LoupeTimer, &QTimer::timeout, this, Guarded(this, &TForm1::LoupeFollow));
    connect(ColourPortal, &TColourPortal::Picked, this, Guarded(this, &TForm1::ColourPortalPicked));
    connect(ColourPortal, &TColourPortal::Failed, this, Guarded(this, &TForm1::ColourPortalFailed));

    // Sent when the user chooses an entry, even the current one again, but not when code calls
    // setCurrentIndex.
    connect(ComboBox1, &QComboBox::activated, this, Guarded(this, &TForm1::ComboBox1Click));
    connect(SpeedButton9, &QToolButton::clicked, this, Guarded(this, &TForm1::SpeedButton9Click));

    // Tool bar buttons and menu items that run the same command share one handler.
    struct Command {
        QToolButton *button;
        QAction *item;
        void (TForm1::*handler)();
    };
    // A null button marks a command found only in the menu, while the item must be present in each
    // row, as it is connected without a test. N18 has no row because it is a tick to be read and
    // not a command.
    const Command commands[] = {
        {ToolButton9, N13, &TForm1::ToolButton9Click},
        {ToolButton8, N12, &TForm1::ToolButton8Click},
        {ToolButton6, S3, &TForm1::ToolButton6Click},
        {ToolButton2, N14, &TForm1::ToolButton2Click},
        {ToolButton1, N15, &TForm1::N3Click},
        {ToolButton13, N17, &TForm1::ToolButton13Click},
        {ToolButton3, N5, &TForm1::ToolButton3Click},
        {ToolButton5, N4, &TForm1::ToolButton5Click},
        {ToolButton11, N8, &TForm1::N8Click},
        {ToolButton12, N9, &TForm1::ToolButton12Click},
        {nullptr, N10, &TForm1::N10Click},
        {nullptr, N16, &TForm1::N16Click},
        {nullptr, N19, &TForm1::N19Click},
        {nullptr, N20, &TForm1::N20Click},
        {nullptr, N21, &TForm1::N21Click},
    };
    // A tool button calls its handler at once; a menu item's call waits in the event queue until
    // control returns to the event loop.
    for (const Command &command : commands) {
        if (command.button)
            connect(command.button, &QToolButton::clicked, this, Guarded(this, command.handler));
        // Queued, so that the popup menu has closed before the command runs.
        connect(command.item, &QAction::triggered, this, Guarded(this, command.handler), Qt::QueuedConnection);
    }
}

TEdit *TForm1::Field(int slot) const
{
    // Slots run from 1 to 8. DesignOf looks the row up with at(), so 0 or 9 throws
    // std::out_of_range instead of reading past the table; the 0 that means no slot in MarkSlot
    // must not be passed here.
    return this->*DesignOf(slot).field;
}

QToolButton *TForm1::DialogButton(int slot) const
{
    return this->*DesignOf(slot).dialogButton;
}

QLabel *TForm1::Caption(int slot) const
{
    // Tests the member pointer before applying it, since slot 8 has none. Callers must expect
    // null, as MarkSlot does.
    QLabel *TForm1::*caption = DesignOf(slot).caption;
    return caption ? this->*caption : nullptr;
}

SlotTexts TForm1::FieldTexts() const
{
    // A snapshot: later typing does not alter the returned texts, so a command works on one
    // consistent set. SlotTexts is indexed from 1 like the fields, so no shift is needed.
    SlotTexts texts;
    for (int k = 1; k <= SlotCount; ++k)
        texts[k] = Field(k)->Text();
    return texts;
}

StylesheetForm TForm1::OutputForm() const
{
    // Read afresh at each call, so a change of the tick counts from the next call on.
    return N18->isChecked() ? StylesheetForm::Modern : StylesheetForm::Classic;
}

void TForm1::mouseMoveEvent(QMouseEvent *event)
{
    // Both calls run inside Guard, as the handlers bound above run inside Guarded. FormMouseMove
    // clears the caption marks through MarkSlot(0) but leaves the current slot and the keyboard
    // focus as they are.
    Guard([&] {
        TNeoForm::mouseMoveEvent(event);
        FormMouseMove();
    });
}
