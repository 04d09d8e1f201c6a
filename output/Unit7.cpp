#include "output/Unit7.h"

#include "base/Guard.h"

#include "editor/Unit1.h"
#include "output/Stylesheet.h"
#include "platform/Platform.h"
#include "widgets/Application.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/ProgramPicture.h"

#include <QCheckBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace {

const QString WindowCaption = QStringLiteral("现代样式");

// The window's colour rows, one a part that it shows, in the order of the
// window and of its Tab order: the part (whose field takes its design name
// from the colour table), its caption exactly as shown and its place, before
// the width, scope and dark twin or after them. The window lays itself out
// from them.
enum class RowPlace { BeforeChoices, AfterChoices };
struct ColourRow {
    ColourPart part;
    const char16_t *caption;
    RowPlace place;
};

constexpr ColourRow ColourRows[] = {
    {ColourPart::Hover, u"悬停颜色：", RowPlace::BeforeChoices},
    {ColourPart::Pressed, u"按下颜色：", RowPlace::BeforeChoices},
    {ColourPart::Corner, u"角落颜色：", RowPlace::BeforeChoices},
    {ColourPart::Page, u"网页背景颜色：", RowPlace::AfterChoices},
};

consteval bool EveryShownPartHasARow()
{
    for (ColourPart part : ModernStyleParts) {
        int rows = 0;
        for (const ColourRow &row : ColourRows)
            rows += row.part == part;
        if (rows != 1)
            return false;
    }
    bool after = false;
    for (const ColourRow &row : ColourRows) {
        if (InfoOf(row.part).window != PartWindow::ModernStyle || (after && row.place == RowPlace::BeforeChoices))
            return false;
        after = row.place == RowPlace::AfterChoices;
    }
    return true;
}
static_assert(EveryShownPartHasARow(), "each part of ModernStyleParts needs exactly one row in ColourRows, the rows "
                                       "before the choices first");

consteval int RowsBeforeChoices()
{
    int n = 0;
    for (const ColourRow &row : ColourRows)
        n += row.place == RowPlace::BeforeChoices;
    return n;
}

// The dark twin's own colours, after the choice of where it applies, one row
// each: each a state part of the window, kept in ModernStyle::darkColours.
struct DarkColourRow {
    ColourPart part;
    const char16_t *caption;
};
constexpr DarkColourRow DarkColourRows[] = {
    {ColourPart::Hover, u"深色悬停颜色："},
    {ColourPart::Pressed, u"深色按下颜色："},
};

consteval bool EveryDarkRowIsAState()
{
    for (const DarkColourRow &row : DarkColourRows) {
        const ColourPartInfo &info = InfoOf(row.part);
        if (info.window != PartWindow::ModernStyle || !info.statePseudoClass)
            return false;
    }
    return true;
}
static_assert(EveryDarkRowIsAState(), "the twin's rows are state parts of the window");

// The choices of ComboBox3, in its order.
struct DarkWhenChoice {
    DarkWhen when;
    const char16_t *text;
};
constexpr DarkWhenChoice DarkWhenChoices[] = {
    {DarkWhen::Os, u"系统为深色时"},
    {DarkWhen::ColorScheme, u"网页配色为深色时"},
    {DarkWhen::Selector, u"网页元素匹配选择器时"},
};

// Places in the client area, one row a control, in the window's Tab order.
constexpr int FirstRowY = 54;
constexpr int RowStep = 30;
constexpr int CaptionLeft = 24;
constexpr int CaptionWidth = 72; // five characters and the colon
constexpr int RowY(int row)
{
    return FirstRowY + RowStep * row;
}
constexpr QRect CaptionAt(int row, int width = CaptionWidth)
{
    return {CaptionLeft, RowY(row) + 4, width, 13};
}
// The colour dialog's button right of a field, as in the main window.
constexpr QRect ButtonBeside(const QRect &field)
{
    return {field.right() + 3, field.top(), 23, 22};
}
// The twin's rows have longer captions: a wider column.
constexpr QRect WideCaptionAt(int row)
{
    return {CaptionLeft, RowY(row) + 4, 100, 13};
}
constexpr QRect WideFieldAt(int row)
{
    return {128, RowY(row), 70, 21};
}
// The width, scope and dark twin rows sit after the colour rows before them.
constexpr int WidthRow = RowsBeforeChoices();
constexpr int ScopeRow = WidthRow + 1;
constexpr int DarkRow = WidthRow + 2;
constexpr int LastRow = int(std::size(ColourRows)) + 2;
// A colour row's window row, from its index in ColourRows.
constexpr int RowOf(int index)
{
    return index < WidthRow ? index : index + 3;
}
const QRect widthLabelBounds = CaptionAt(WidthRow);
const QRect widthBounds(100, RowY(WidthRow), 100, 21);
const QRect scopeLabelBounds = CaptionAt(ScopeRow);
const QRect scopeBounds(100, RowY(ScopeRow), 206, 21);
const QRect darkLabelBounds = CaptionAt(DarkRow);
const QRect darkBounds(100, RowY(DarkRow), 150, 21);
const QRect gutterBounds(24, RowY(LastRow) + 32, 200, 17);
// After the gutter: where the twin applies, then its colours.
constexpr int DarkWhenRow = LastRow + 2;
constexpr int FirstDarkColourRow = DarkWhenRow + 1;
constexpr int LastDarkRow = FirstDarkColourRow + int(std::size(DarkColourRows)) - 1;
const QRect darkWhenLabelBounds = WideCaptionAt(DarkWhenRow);
const QRect darkWhenBounds(128, RowY(DarkWhenRow), 150, 21);
const QRect darkSelectorBounds(284, RowY(DarkWhenRow), 150, 21);
constexpr int FormWidth = 458;
// The note on the pointer target's size, below the twin's colours.
const QRect noteBounds(24, RowY(LastDarkRow) + 32, FormWidth - 48, 30);
const QRect okBounds(FormWidth / 2 - 95, RowY(LastDarkRow) + 76, 75, 25);
const QRect cancelBounds(FormWidth / 2 + 20, RowY(LastDarkRow) + 76, 75, 25);
const FormDesign design{WindowCaption, QPoint(300, 180), QSize(FormWidth, RowY(LastDarkRow) + 116), 0};
const QString NoTwin = QStringLiteral("（无）");

// The list's entries, in BarWidths order.
const char *const WidthNames[] = {"16（经典）", "12", "8（细）"};

// The message for a refused selector list of the field `field` (作用范围 ...),
// naming the character and where it is.
QString ScopeMessage(const ScopeProblem &p, const QString &field)
{
    const QString at = QString::number(p.at + 1);
    QString text = p.text;
    if (p.kind == ScopeProblem::Character && text.size() == 1 && (text[0].unicode() < 0x20 || text[0].unicode() == 0x7F))
        text = QStringLiteral("U+%1").arg(text[0].unicode(), 4, 16, QLatin1Char('0')).toUpper();
    switch (p.kind) {
    case ScopeProblem::Character: return QStringLiteral("%1第%2个字符“%3”不能用在选择器列表中。").arg(field, at, text);
    case ScopeProblem::Comment: return QStringLiteral("%1第%2个字符起的“/*”会开始一段注释。").arg(field, at);
    case ScopeProblem::OpenQuote: return QStringLiteral("%1第%2个字符的引号“%3”没有闭合。").arg(field, at, text);
    case ScopeProblem::Unbalanced: return QStringLiteral("%1第%2个字符的“%3”没有配对。").arg(field, at, text);
    case ScopeProblem::EmptySelector:
        return QStringLiteral("%1第%2个字符处的选择器是空的（多了一个逗号）。").arg(field, at);
    case ScopeProblem::Combinator:
        return QStringLiteral("%1第%2个字符的组合符“%3”一侧没有选择器。").arg(field, at, text);
    case ScopeProblem::PseudoElement:
        return QStringLiteral("%1第%2个字符的“::”是伪元素，伪元素没有自己的滚动条。").arg(field, at);
    }
    return QString();
}

// The selector list of a field, trimmed; the message and the focus on the
// field when CheckScope refuses it, the place counted in the field's own
// text, blanks before it included.
std::optional<QString> CheckedSelectors(TEdit *edit, const QString &name, QString *problem)
{
    const QString typed = edit->Text();
    const QString list = typed.trimmed();
    if (const std::optional<ScopeProblem> refused = CheckScope(list)) {
        ScopeProblem shown = *refused;
        qsizetype lead = 0;
        while (lead < typed.size() && typed[lead].isSpace())
            ++lead;
        shown.at += lead;
        *problem = ScopeMessage(shown, name);
        edit->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    return list;
}

bool IsColourText(const QString &text)
{
    bool hex = text.size() == CompleteLength;
    for (QChar c : text)
        hex = hex && HexDigitValue(c.unicode(), false) >= 0;
    return hex;
}

// The colour of a field under its caption, or the message and the focus
// when it is neither empty nor six hex digits.
bool ReadColour(TEdit *field, const QLabel *caption, std::optional<Rgb> *colour, QString *problem)
{
    const QString text = field->Text();
    if (text.isEmpty()) {
        colour->reset();
        return true;
    }
    if (!IsColourText(text)) {
        *problem = QStringLiteral("%1“%2”不是颜色，请输入六位十六进制数字RRGGBB，或者留空。")
                       .arg(caption->text().chopped(1), text);
        field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    *colour = Rgb(text.toUInt(nullptr, 16));
    return true;
}

QToolButton *NewFlatButton(QWidget *parent, const QRect &bounds)
{
    // As the main window's colour buttons: flat, out of the Tab order.
    auto *button = new QToolButton(parent);
    button->setGeometry(bounds);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(ProgramPicture(QStringLiteral("buttons/colour"))));
    button->setIconSize(QSize(16, 16));
    return button;
}

const QString ScopeName = QStringLiteral("作用范围");
const QString DarkSelectorName = QStringLiteral("深色方案的选择器");

} // namespace

TForm7::TForm7(QWidget *owner)
    : TNeoForm(design, owner)
{
    setFont(SongFont(12));
    auto label = [this](const char *text, const QRect &bounds) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(bounds);
        return l;
    };
    ColorDialog1 = new TColorDialog(this);

    for (std::size_t i = 0; i < std::size(ColourRows); ++i) {
        const ColourRow &row = ColourRows[i];
        const QString caption = QString::fromUtf16(row.caption);
        // A longer caption moves its field to the right: 12 pixels a character.
        const int width = std::max(CaptionWidth, 12 * int(caption.size()));
        m_captions[row.part] = new QLabel(caption, this);
        m_captions[row.part]->setGeometry(CaptionAt(RowOf(int(i)), width));
        const QRect field(CaptionLeft + width + 4, RowY(RowOf(int(i))), 70, 21);
        m_fields[row.part] = NewColourField(field, ButtonBeside(field), &m_dialogButtons[row.part]);
        m_fields[row.part]->setObjectName(QLatin1String(InfoOf(row.part).field));
        m_captions[row.part]->setBuddy(m_fields[row.part]);
    }
    Label3 = label("宽度：", widthLabelBounds);
    ComboBox1 = new TComboBox(this);
    ComboBox1->setGeometry(widthBounds);
    for (const char *name : WidthNames)
        ComboBox1->addItem(QString::fromUtf8(name));
    Label4 = label("作用范围：", scopeLabelBounds);
    Edit3 = new TEdit(this);
    Edit3->setGeometry(scopeBounds);
    Edit3->AutoSelect = true;
    Edit3->EditingKeys = true;
    Label5 = label("深色方案：", darkLabelBounds);
    ComboBox2 = new TComboBox(this);
    ComboBox2->setGeometry(darkBounds);
    ComboBox2->addItem(NoTwin);
    CheckBox1 = new QCheckBox(QStringLiteral("预留滚动条位置"), this);
    CheckBox1->setGeometry(gutterBounds);
    Label6 = label("深色方案生效于：", darkWhenLabelBounds);
    ComboBox3 = new TComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setGeometry(darkWhenBounds);
    for (const DarkWhenChoice &choice : DarkWhenChoices)
        ComboBox3->addItem(QString::fromUtf16(choice.text));
    Edit5 = new TEdit(this);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setGeometry(darkSelectorBounds);
    Edit5->AutoSelect = true;
    Edit5->EditingKeys = true;
    Edit5->setAccessibleName(DarkSelectorName);
    for (std::size_t i = 0; i < std::size(DarkColourRows); ++i) {
        const DarkColourRow &row = DarkColourRows[i];
        const int at = FirstDarkColourRow + int(i);
        m_darkCaptions[row.part] = new QLabel(QString::fromUtf16(row.caption), this);
        m_darkCaptions[row.part]->setGeometry(WideCaptionAt(at));
        m_darkFields[row.part] =
            NewColourField(WideFieldAt(at), ButtonBeside(WideFieldAt(at)), &m_darkDialogButtons[row.part]);
        m_darkFields[row.part]->setObjectName(QLatin1String(DarkStatePrefix) + QLatin1String(InfoOf(row.part).field));
        m_darkCaptions[row.part]->setBuddy(m_darkFields[row.part]);
    }
    Label7 = new QLabel(this);
    Label7->setGeometry(noteBounds);
    Label7->setWordWrap(true);
    ShowTargetSizeNote();
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setGeometry(okBounds);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setGeometry(cancelBounds);

    Label3->setBuddy(ComboBox1);
    Label4->setBuddy(Edit3);
    Label5->setBuddy(ComboBox2);
    Label6->setBuddy(ComboBox3);
    QList<QWidget *> order;
    for (const ColourRow &row : ColourRows) {
        if (row.place == RowPlace::BeforeChoices)
            order << m_fields[row.part];
    }
    order << ComboBox1 << Edit3 << ComboBox2;
    for (const ColourRow &row : ColourRows) {
        if (row.place == RowPlace::AfterChoices)
            order << m_fields[row.part];
    }
    order << CheckBox1 << ComboBox3 << Edit5;
    for (const DarkColourRow &row : DarkColourRows)
        order << m_darkFields[row.part];
    order << Button1 << Button2;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guarded(this, &TForm7::ShowTargetSizeNote));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm7::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm7::Button2Click));
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, Guarded(this, &TForm7::EnableDarkControls));
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, Guarded(this, &TForm7::EnableDarkControls));
    EnableDarkControls();
}

TForm7::~TForm7()
{
    delete ColorDialog1;
}

TEdit *TForm7::NewColourField(const QRect &bounds, const QRect &buttonBounds, QToolButton **button)
{
    auto *field = new TEdit(this);
    field->setGeometry(bounds);
    // As the main window's colour fields: their keys, upper case, six; and
    // the usual editing keys besides.
    field->CharCase = TEdit::TCharCase::UpperCase;
    field->MaxLength = CompleteLength;
    field->OnKeyPress = [](TEdit *, QChar &key) { ColourFieldKeyFilter(key); };
    field->AutoSelect = true;
    field->EditingKeys = true;
    // The field's background shows its colour, the window colour while it
    // holds none.
    field->OnChange = [field] {
        const QString text = field->Text();
        field->SetColor(IsColourText(text) ? HexToColour(text) : GetSysColor(COLOR_WINDOW));
    };
    *button = NewFlatButton(this, buttonBounds);
    connect(*button, &QToolButton::clicked, this, Guarded([this, field] { ChooseColour(field); }));
    return field;
}

void TForm7::ChooseColour(TEdit *field)
{
    ColorDialog1->Color = field->Color();
    if (!ColorDialog1->Execute())
        return;
    field->SetText(HexColourText(RgbOf(ColorDialog1->Color), QLatin1String()));
    field->setFocus(Qt::OtherFocusReason);
}

void TForm7::EnableDarkControls()
{
    const bool twin = ComboBox2->currentIndex() > 0;
    Edit5->setEnabled(DarkWhenChoices[std::size_t(std::max(0, ComboBox3->currentIndex()))].when == DarkWhen::Selector);
    for (const DarkColourRow &row : DarkColourRows) {
        m_darkFields[row.part]->setEnabled(twin);
        m_darkCaptions[row.part]->setEnabled(twin);
        m_darkDialogButtons[row.part]->setEnabled(twin);
    }
}

void TForm7::ShowTargetSizeNote()
{
    const int width = BarWidths[std::size_t(std::max(0, ComboBox1->currentIndex()))];
    if (width >= TargetSize) {
        Label7->clear();
        return;
    }
    // Information only: the width stays the author's choice.
    Label7->setText(QStringLiteral("目标尺寸（WCAG 2.5.8）：%1像素宽的%2小于24个CSS像素，又紧挨着轨道。")
                        .arg(width)
                        .arg(width < ThinnestWithButtons ? QStringLiteral("滑块") : QStringLiteral("箭头按钮和滑块")));
}

void TForm7::SetSchemeNames(const QStringList &names)
{
    ComboBox2->clear();
    ComboBox2->addItem(NoTwin);
    ComboBox2->addItems(names);
}

void TForm7::SetStyle(const ModernStyle &style)
{
    // Two schemes of one name can stand in a hand-made list; the first counts.
    const int twin = style.darkName.isEmpty() ? 0 : ComboBox2->findText(style.darkName, Qt::MatchExactly);
    ComboBox2->setCurrentIndex(std::max(0, twin));
    m_missingTwin = twin < 0 && !m_toldMissing.contains(style.darkName) ? style.darkName : QString();
    for (ColourPart part : ModernStyleParts) {
        const std::optional<Rgb> &colour = style.colours[part];
        Field(part)->SetText(colour ? HexColourText(*colour, QLatin1String()) : QString());
    }
    const auto width = std::find(std::begin(BarWidths), std::end(BarWidths), style.width);
    ComboBox1->setCurrentIndex(width == std::end(BarWidths) ? 0 : int(width - std::begin(BarWidths)));
    Edit3->SetText(style.scope);
    CheckBox1->setChecked(style.gutter);
    for (std::size_t i = 0; i < std::size(DarkWhenChoices); ++i) {
        if (DarkWhenChoices[i].when == style.darkWhen)
            ComboBox3->setCurrentIndex(int(i));
    }
    Edit5->SetText(style.darkSelector);
    for (const DarkColourRow &row : DarkColourRows)
        DarkField(row.part)->SetText(style.darkColours[row.part] ? HexColourText(*style.darkColours[row.part], QLatin1String()) : QString());
    EnableDarkControls();
}

std::optional<ModernStyle> TForm7::ControlsStyle(QString *problem)
{
    ModernStyle style;
    for (ColourPart part : ModernStyleParts) {
        if (!ReadColour(Field(part), Caption(part), &style.colours[part], problem))
            return std::nullopt;
    }
    style.width = BarWidths[std::size_t(std::max(0, ComboBox1->currentIndex()))];
    const std::optional<QString> scope = CheckedSelectors(Edit3, ScopeName, problem);
    if (!scope)
        return std::nullopt;
    style.scope = *scope;
    style.darkName = ComboBox2->currentIndex() > 0 ? ComboBox2->currentText() : QString();
    style.gutter = CheckBox1->isChecked();
    // The new choices after the others, in the window's order.
    style.darkWhen = DarkWhenChoices[std::size_t(std::max(0, ComboBox3->currentIndex()))].when;
    if (style.darkWhen == DarkWhen::Selector) {
        const std::optional<QString> selector = CheckedSelectors(Edit5, DarkSelectorName, problem);
        if (!selector)
            return std::nullopt;
        if (selector->isEmpty()) {
            *problem = QStringLiteral("%1是空的：请输入网页元素的选择器（如 .dark 或 [data-theme=dark]）。")
                           .arg(DarkSelectorName);
            Edit5->setFocus(Qt::OtherFocusReason);
            return std::nullopt;
        }
        style.darkSelector = *selector;
    } else if (!CheckScope(Edit5->Text().trimmed())) {
        // Kept for the next time the selector is chosen, where it would be taken.
        style.darkSelector = Edit5->Text().trimmed();
    }
    for (const DarkColourRow &row : DarkColourRows) {
        TEdit *field = DarkField(row.part);
        if (field->isEnabled()) {
            if (!ReadColour(field, DarkCaption(row.part), &style.darkColours[row.part], problem))
                return std::nullopt;
        } else if (IsColourText(field->Text())) {
            // No twin: a colour there waits for one; a half-typed one goes.
            style.darkColours[row.part] = Rgb(field->Text().toUInt(nullptr, 16));
        }
    }
    return style;
}

void TForm7::Button1Click()
{
    QString problem;
    const std::optional<ModernStyle> style = ControlsStyle(&problem);
    if (!style) {
        MessageBox(problem, WindowCaption, MB_OK | MB_ICONWARNING, this);
        return;
    }
    m_taken = style;
    Close();
}

void TForm7::Button2Click()
{
    m_taken.reset();
    Close();
}

void TForm7::FormShow()
{
    m_taken.reset();
    Field(ColourRows[0].part)->setFocus(Qt::OtherFocusReason);
    if (!m_missingTwin.isEmpty()) {
        // Over the shown window, once its modal loop runs.
        const QString name = std::exchange(m_missingTwin, QString());
        m_toldMissing << name;
        QTimer::singleShot(0, this, Guarded([this, name] {
            MessageBox(QStringLiteral("深色方案“%1”已不在方案列表中，现在为“%2”。").arg(name, NoTwin), WindowCaption,
                       MB_OK | MB_ICONINFORMATION, this);
        }));
    }
}

void TForm7::keyPressEvent(QKeyEvent *event)
{
    Guard([&] {
        switch (event->key()) {
        case Qt::Key_Escape: Button2Click(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // "确定" is the default button: Return in any control takes the values.
            Button1Click();
            return;
        default: TNeoForm::keyPressEvent(event);
        }
    });
}
