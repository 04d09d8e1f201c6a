// What a screen reader is told by the main window's drawing and the frame:
// which piece each part is and whose colour it shows, when that changes, and
// and that pressing a part, a caption button or a menu does what a click does.
#include "ColourEditorFixture.h"

#include "editor/MainWindowAccess.h"
#include "frame/FrameImage.h"
#include "frame/SpeedButton.h"
#include "widgets/Shape.h"

#include <QAccessible>
#include <QCheckBox>
#include <QMenu>


using namespace colourtest;

namespace {

// Qt keeps and owns the interface, so callers must not delete it. The result is null for an object
// that has none, so it is asserted before use where that is in question.
QAccessibleInterface *Access(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

class DrawingAccess : public ShownMainWindow {};

TEST_F(DrawingAccess, EachPartSaysWhichPieceItIsAndWhoseColourItShows)
{
    struct Expected {
        // A pointer to member, so the table names parts without a window and window.*part picks
        // the label from the fixture's own.
        TColourLabel *TForm1::*part;
        const char16_t *name;
        const char16_t *value;
    };
    // A value is the slot's name followed by its colour, or by 未设置 while the slot is empty.
    // Several parts share a slot, such as the three arrow layers; the white frame has no slot and
    // a fixed colour.
    const Expected parts[] = {
        {&TForm1::Label23, u"白色边框", u"#FFFFFF"},
        {&TForm1::Label10, u"按钮和滑块后的暗影", u"强阴影颜色 未设置"},
        {&TForm1::Label11, u"箭头按钮的外侧亮边", u"空白部分颜色 未设置"},
        {&TForm1::Label12, u"箭头按钮的暗边", u"暗边颜色 未设置"},
        {&TForm1::Label13, u"箭头按钮的亮边", u"亮边颜色 未设置"},
        {&TForm1::Label14, u"箭头按钮", u"凸出部分颜色 未设置"},
        {&TForm1::Label15, u"箭头的上层", u"三角箭头颜色 未设置"},
        {&TForm1::Label16, u"箭头的中层", u"三角箭头颜色 未设置"},
        {&TForm1::Label17, u"箭头的下层", u"三角箭头颜色 未设置"},
        {&TForm1::Label18, u"滑块的外侧亮边", u"空白部分颜色 未设置"},
        {&TForm1::Label19, u"滑块的暗边", u"暗边颜色 未设置"},
        {&TForm1::Label20, u"滑块的亮边", u"亮边颜色 未设置"},
        {&TForm1::Label21, u"滑块", u"凸出部分颜色 未设置"},
        {&TForm1::Label22, u"轨道", u"背景颜色 未设置"},
    };
    for (const Expected &expected : parts) {
        QAccessibleInterface *part = Access(window.*expected.part);
        ASSERT_TRUE(part);
        const QString name = QString::fromUtf16(expected.name);
        EXPECT_EQ(part->text(QAccessible::Name), name);
        EXPECT_EQ(part->text(QAccessible::Value), QString::fromUtf16(expected.value)) << name.toStdString();
        ASSERT_TRUE(part->valueInterface()) << name.toStdString();
        // The frame is the one part that is a plain graphic; the action check below demands a
        // press action from all the others and none from it.
        const bool frame = expected.part == &TForm1::Label23;
        EXPECT_EQ(part->role(), frame ? QAccessible::Graphic : QAccessible::Button) << name.toStdString();
        EXPECT_EQ(part->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()), !frame)
            << name.toStdString();
    }

    window.Edit1->SetText(QStringLiteral("3366CC"));
    // Label13 and Label20 share the slot of Edit1, so one edit changes both. As a number the
    // colour has red in the highest byte: 0x3366CC. Label11 belongs to another slot and stays
    // unset.
    EXPECT_EQ(Access(window.Label13)->text(QAccessible::Value), QStringLiteral("亮边颜色 #3366CC"));
    EXPECT_EQ(Access(window.Label20)->valueInterface()->currentValue().toInt(), 0x3366CC);
    EXPECT_EQ(Access(window.Label11)->text(QAccessible::Value), QStringLiteral("空白部分颜色 未设置"));
}

TEST_F(DrawingAccess, InBaseColourModeTheFacesAndTrackShowTheBaseColour)
{
    window.CheckBox1->click();
    window.Edit8->SetText(QStringLiteral("112233"));
    // These three parts switch to the base colour together, while the highlight part keeps
    // reporting its own slot.
    for (TColourLabel *part : {window.Label14, window.Label21, window.Label22})
        EXPECT_EQ(Access(part)->text(QAccessible::Value), QStringLiteral("基本颜色 #112233"));
    EXPECT_EQ(Access(window.Label13)->text(QAccessible::Value), QStringLiteral("亮边颜色 未设置"));

    // Leaving the mode brings back the parts' own slots, still unset: the base colour was shown in
    // their place, not copied into them.
    window.CheckBox1->click();
    EXPECT_EQ(Access(window.Label14)->text(QAccessible::Value), QStringLiteral("凸出部分颜色 未设置"));
    EXPECT_EQ(Access(window.Label22)->text(QAccessible::Value), QStringLiteral("背景颜色 未设置"));
}

TEST_F(DrawingAccess, PressingAPartOpensItsSlotsDialogAsAClickDoes)
{
    // Has to exist before the press, so that an answer is ready when the colour dialog opens.
    ColourDialogAnswer answer = ColourDialogAnswer::Choose(QColor(0x12, 0x34, 0x56));
    Access(window.Label22)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The dialog may open after doAction() has returned, so the test waits for the chosen colour
    // to reach the edit box as 123456.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Edit7->Text() == QStringLiteral("123456"); }, 5000));
    // One press must open exactly one dialog.
    EXPECT_EQ(answer.opened, 1);

    // The white frame does nothing on a click, and has nothing to press.
    EXPECT_TRUE(Access(window.Label23)->actionInterface()->actionNames().isEmpty());
}

TEST_F(DrawingAccess, TheSwatchTellsThePickedColour)
{
    // The same interface is used before and after the colour changes, which shows that it reads
    // the swatch at the time of asking.
    QAccessibleInterface *swatch = Access(window.Shape1);
    EXPECT_EQ(swatch->text(QAccessible::Name), QStringLiteral("屏幕取色"));
    EXPECT_EQ(swatch->text(QAccessible::Value), QStringLiteral("#FFFFFF"));
    window.Shape1->SetBrushColor(RGBColour(0x33, 0x66, 0xCC));
    EXPECT_EQ(swatch->text(QAccessible::Value), QStringLiteral("#3366CC"));
    EXPECT_EQ(swatch->valueInterface()->currentValue().toInt(), 0x3366CC);
}

TEST_F(DrawingAccess, PressingAMenuOfTheBarOpensItOnItsFirstItem)
{
    // The second of the bar's three menus, hence index 1 in its parent below.
    QAccessibleInterface *menu = Access(window.MenuButtons[1]);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(menu->text(QAccessible::Name), QStringLiteral("查看(V)"));
    ASSERT_TRUE(menu->parent());
    EXPECT_EQ(menu->parent()->role(), QAccessible::MenuBar);
    EXPECT_EQ(menu->parent()->childCount(), 3);
    EXPECT_EQ(menu->parent()->indexOfChild(menu), 1);
    // Every action counts as a child, a separator included.
    EXPECT_EQ(menu->childCount(), window.PopupMenu2->actions().size());

    // Pressed, the menu opens as by its key: on its first item.
    QAction *active = nullptr;
    // aboutToShow comes before the menu is on screen, so the active item is read 10 ms later, once
    // the opening code has had time to select it. The menu is then closed so that its popup does
    // not stay open over the test.
    QObject::connect(window.PopupMenu2, &QMenu::aboutToShow, window.PopupMenu2, [&] {
        QTimer::singleShot(10, window.PopupMenu2, [&] {
            active = window.PopupMenu2->activeAction();
            window.PopupMenu2->close();
        });
    });
    menu->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Waiting on active also keeps this local alive until the timer's lambda, which holds a
    // reference to it, has written to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return active != nullptr; }, 5000));
    EXPECT_EQ(active, window.N4);

}

TEST_F(DrawingAccess, MenuItemsKeepNoShortcutKeys)
{
    // F10 belongs to the window, not to an item of its menus.
    for (QMenu *menu : {window.PopupMenu1, window.PopupMenu2, window.PopupMenu3}) {
        for (QAction *item : menu->actions())
            EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
    }
}

TEST(FrameAccess, AWindowIsAFrameNamedByItsTitleAndItsCloseButtonClosesIt)
{
    // The title starts with four spaces; the accessible name checked below must come without them.
    TNeoForm frame(FormDesign{QStringLiteral("    查看代码"), QPoint(100, 100), QSize(300, 200), 0});
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(Access(&frame)->role(), QAccessible::Window);
    EXPECT_EQ(Access(&frame)->text(QAccessible::Name), QStringLiteral("查看代码"));

    QAccessibleInterface *close = Access(frame.CloseImage);
    EXPECT_EQ(close->role(), QAccessible::Button);
    EXPECT_EQ(close->text(QAccessible::Name), QStringLiteral("关闭"));
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The frame lives on the stack, so closing it is seen as being hidden, and it can still be
    // asked afterwards.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 5000));
}

} // namespace
