#include "editor/MainWindowAccess.h"

#include "base/Guard.h"
#include "editor/SlotDesigns.h"
#include "editor/Unit1.h"
#include "platform/Platform.h"
#include "widgets/ColourLabel.h"
#include "widgets/Edit.h"
#include "widgets/Shape.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

namespace {

// The pieces of the drawing, as a screen reader names them.
struct PieceName {
    TColourLabel *TForm1::*label;
    const char16_t *name;
};
constexpr PieceName PieceNames[] = {
    {&TForm1::Label23, u"白色边框"},
    {&TForm1::Label10, u"按钮和滑块后的暗影"},
    {&TForm1::Label11, u"箭头按钮的外侧亮边"},
    {&TForm1::Label12, u"箭头按钮的暗边"},
    {&TForm1::Label13, u"箭头按钮的亮边"},
    {&TForm1::Label14, u"箭头按钮"},
    {&TForm1::Label15, u"箭头的上层"},
    {&TForm1::Label16, u"箭头的中层"},
    {&TForm1::Label17, u"箭头的下层"},
    {&TForm1::Label18, u"滑块的外侧亮边"},
    {&TForm1::Label19, u"滑块的暗边"},
    {&TForm1::Label20, u"滑块的亮边"},
    {&TForm1::Label21, u"滑块"},
    {&TForm1::Label22, u"轨道"},
};

const TForm1 *FormOf(const QWidget *widget)
{
    return qobject_cast<const TForm1 *>(widget->window());
}

bool Paints(const SlotDesign &design, const TForm1 &form, const TColourLabel *part)
{
    for (const PaintedPart &painted : design.Parts()) {
        if (form.*painted.label == part)
            return true;
    }
    return false;
}

// The slot whose colour the part shows: the base colour's while it is on,
// else the slot that a click on the part serves. Zero for the white frame.
int ShowingSlot(const TForm1 &form, const TColourLabel *part)
{
    if (form.BaseColourMode() && Paints(DesignOf(BaseSlot), form, part))
        return BaseSlot;
    for (const SlotDesign &design : SlotDesigns) {
        if (design.routesPointer && Paints(design, form, part))
            return design.slot;
    }
    return 0;
}

// A slot's caption without its colon and padding: "亮边颜色".
QString SlotName(const TForm1 &form, int slot)
{
    QString caption = slot == BaseSlot ? form.CheckBox1->text() : form.Caption(slot)->text();
    caption.remove(u'：').remove(u':');
    return caption.simplified().remove(u' ');
}

QString HexText(TColor colour)
{
    return HexColourText(RgbOf(colour));
}

// The parts of the drawing: what they are, what they show, and a press that
// does what a click does.
class PartAccess : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit PartAccess(TColourLabel *part)
        : QAccessibleWidget(part, ClickSlot(part) ? QAccessible::Button : QAccessible::Graphic)
    {}
    QString text(QAccessible::Text t) const override
    {
        const TForm1 *form = FormOf(widget());
        if (!form)
            return QAccessibleWidget::text(t);
        switch (t) {
        case QAccessible::Name: return PartName(*form, Part());
        // Readers that know no value text hear it as the description.
        case QAccessible::Value:
        case QAccessible::Description: return PartValue(*form, Part());
        default: return QAccessibleWidget::text(t);
        }
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The colour as a number, 0xRRGGBB; it is read, never set from outside.
    QVariant currentValue() const override { return int(ColourNumber(Part()->Color())); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 0xFFFFFF; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 0; }

    QStringList actionNames() const override
    {
        return ClickSlot(Part()) ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &action) override
    {
        if (action != pressAction() || !ClickSlot(Part()))
            return;
        // The colour dialog is modal: it opens after the reader's call returns.
        TColourLabel *part = Part();
        QMetaObject::invokeMethod(part, Guarded([part] { emit part->Click(); }), Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    static unsigned ColourNumber(TColor colour)
    {
        const QColor c = ToQColor(colour);
        return unsigned(c.red()) << 16 | unsigned(c.green()) << 8 | unsigned(c.blue());
    }

private:
    TColourLabel *Part() const { return static_cast<TColourLabel *>(widget()); }
    // The slot whose dialog a click opens; zero when a click does nothing.
    static int ClickSlot(const TColourLabel *part)
    {
        const TForm1 *form = FormOf(part);
        if (!form)
            return 0;
        for (const SlotDesign &design : SlotDesigns) {
            if (design.routesPointer && Paints(design, *form, part))
                return design.slot;
        }
        return 0;
    }
};

// The picker's swatch: the colour it picked last.
class SwatchAccess : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SwatchAccess(TShape *swatch)
        : QAccessibleWidget(swatch, QAccessible::Button)
    {}
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty() ? QStringLiteral("屏幕取色") : widget()->accessibleName();
        case QAccessible::Value:
        case QAccessible::Description: return HexText(static_cast<TShape *>(widget())->BrushColor());
        default: return QAccessibleWidget::text(t);
        }
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override
    {
        return int(PartAccess::ColourNumber(static_cast<TShape *>(widget())->BrushColor()));
    }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 0xFFFFFF; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 0; }
};

QAccessibleInterface *MainWindowAccessFactory(const QString &, QObject *object)
{
    if (auto *part = qobject_cast<TColourLabel *>(object))
        return FormOf(part) ? new PartAccess(part) : nullptr;
    if (auto *swatch = qobject_cast<TShape *>(object))
        return new SwatchAccess(swatch);
    return nullptr;
}

// What a screen reader last heard a part show, kept on the part.
constexpr const char *ToldValueKey = "tavrelToldValue";

// Tells screen readers of a part whose value is not what they were last told.
void AnnounceIfChanged(const TForm1 &form, TColourLabel *part)
{
    const char *const key = ToldValueKey;
    const QString value = PartValue(form, part);
    if (part->property(key).toString() == value)
        return;
    part->setProperty(key, value);
    QAccessibleValueChangeEvent event(part, int(PartAccess::ColourNumber(part->Color())));
    QAccessible::updateAccessibility(&event);
}

} // namespace

QString PartName(const TForm1 &form, const TColourLabel *part)
{
    for (const PieceName &piece : PieceNames) {
        if (form.*piece.label == part)
            return QString::fromUtf16(piece.name);
    }
    return {};
}

QString PartValue(const TForm1 &form, const TColourLabel *part)
{
    const int slot = ShowingSlot(form, part);
    if (slot == 0)
        return HexText(part->Color());
    const QString colour = IsComplete(form.Field(slot)->Text()) ? HexText(part->Color()) : QStringLiteral("未设置");
    return SlotName(form, slot) + QLatin1Char(' ') + colour;
}

void InstallMainWindowAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(MainWindowAccessFactory);
}

void DescribeMainWindowControls(TForm1 &form)
{
    QToolButton *const toolButtons[] = {
        form.ToolButton9, form.ToolButton8, form.ToolButton6, form.ToolButton2,  form.ToolButton1,
        form.ToolButton13, form.ToolButton3, form.ToolButton5, form.ToolButton11, form.ToolButton12,
    };
    // A picture button is called what its tool tip says.
    for (QToolButton *button : toolButtons)
        button->setAccessibleName(button->toolTip());

    // What the parts show before anything is typed needs no telling.
    for (const PieceName &piece : PieceNames)
        (form.*piece.label)->setProperty(ToldValueKey, PartValue(form, form.*piece.label));
    for (const SlotDesign &design : SlotDesigns) {
        const QString name = SlotName(form, design.slot);
        TEdit *field = form.*design.field;
        field->setAccessibleName(name);
        (form.*design.dialogButton)->setAccessibleName(name + QStringLiteral("：选择颜色"));
        // Readers say a field's label rather than its own name: the caption
        // is heard without its colon too.
        if (QLabel *caption = design.caption ? form.*design.caption : nullptr) {
            caption->setBuddy(field);
            caption->setAccessibleName(name);
        }
        // Each change of the field's text may change what its parts show;
        // looked at once the change handling has painted them.
        QObject::connect(
            field, &TEdit::Change, &form, Guarded([&form, slot = design.slot] {
                for (const PaintedPart &part : DesignOf(slot).Parts())
                    AnnounceIfChanged(form, form.*part.label);
            }),
            Qt::QueuedConnection);
    }

    form.ComboBox1->setAccessibleName(QStringLiteral("方案"));
    form.Label9->setBuddy(form.ComboBox1);
    form.Label9->setAccessibleName(QStringLiteral("方案"));
    form.SpeedButton9->setAccessibleName(form.SpeedButton9->toolTip());
    form.Shape1->setAccessibleName(QStringLiteral("屏幕取色"));
    form.Label8->setBuddy(form.Shape1);
    form.Label8->setAccessibleName(QStringLiteral("颜色"));
}
