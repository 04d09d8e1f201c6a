// The frame's menu bar: finding and attaching its buttons, the click that
// drops a menu (and the click that only raises the button), and the timer
// that switches menus while the pointer slides along the bar.
#include "frame/NeoWin.h"
#include "frame/SpeedButton.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

const FormDesign design{QStringLiteral("菜单"), QPoint(100, 80), QSize(409, 300), biSystemMenu | biMinimize};

QPoint CentreOf(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// Runs `step` once, inside the menu's own loop, as soon as the menu is up.
void WhenShown(QMenu *menu, std::function<void()> step)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(menu, &QMenu::aboutToShow, menu, [connection, menu, step] {
        QObject::disconnect(*connection);
        QTimer::singleShot(0, menu, step);
    });
}

class MenuBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        TNeoForm::MenuState = 1;
        for (int i = 0; i < 3; ++i) {
            menus[i] = new QMenu(&window);
            items[i] = menus[i]->addAction(QStringLiteral("项目%1").arg(i));
            shown[i] = std::make_unique<QSignalSpy>(menus[i], &QMenu::aboutToShow);
        }
        window.AddMenu(0, menus[0], QStringLiteral("文件(&F)"));
        window.AddMenu(1, menus[1], QStringLiteral("查看(&V)"));
        window.AddMenu(2, menus[2], QStringLiteral("帮助(&H)"));
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // A menu that never closes would hold the test inside its loop for
        // good: after a while the watchdog closes whatever is open, so the
        // test fails instead of hanging.
        watchdog.setInterval(500);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            if (watchdogArmed.isActive())
                return;
            if (QWidget *popup = QApplication::activePopupWidget()) {
                watchdogFired = true;
                popup->close();
            }
        });
        watchdogArmed.setSingleShot(true);
        watchdogArmed.start(5000);
        watchdog.start();
    }

    void TearDown() override
    {
        EXPECT_FALSE(watchdogFired) << "a menu stayed open";
        // Nothing may be left open or ticking for the next test.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(TNeoForm::MenuState, 1);
        EXPECT_FALSE(window.MenuTimer->isActive());
    }

    TSpeedButton *Button(int index) { return window.FindMenuButton(index); }

    // A real click on the bar button; returns when its menu has closed again.
    void ClickButton(int index)
    {
        QCursor::setPos(CentreOf(Button(index)));
        QTest::mouseClick(Button(index), Qt::LeftButton, Qt::NoModifier, Button(index)->rect().center());
    }

    void Escape(int index) { QTest::keyClick(menus[index], Qt::Key_Escape); }

    // Returns once the menu timer has ticked `ticks` times more: each tick
    // is a chance for the bar to act on where the pointer is.
    void WaitForTicks(int ticks)
    {
        QSignalSpy ticked(window.MenuTimer, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(ticked.count() >= ticks, 5000);
    }

    TNeoForm window{design};
    QMenu *menus[3] = {};
    QAction *items[3] = {};
    std::unique_ptr<QSignalSpy> shown[3];
    QTimer watchdog;
    QTimer watchdogArmed;
    bool watchdogFired = false;
};

TEST_F(MenuBar, EveryTagFindsItsButtonAndOnlyAttachedButtonsShow)
{
    for (int tag = 0; tag < TNeoForm::MenuButtonCount; ++tag) {
        TSpeedButton *button = window.FindMenuButton(tag);
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_EQ(button->objectName(), QStringLiteral("MenuButton%1").arg(tag + 1));
        EXPECT_EQ(button->GroupIndex, tag + 1);
        EXPECT_EQ(button->isHidden(), tag > 2) << tag;
        EXPECT_EQ(window.Menus[tag], tag <= 2 ? menus[tag] : nullptr);
    }
    EXPECT_EQ(window.FindMenuButton(12), nullptr);
    EXPECT_EQ(window.FindMenuButton(-1), nullptr);
    EXPECT_EQ(Button(1)->text(), QStringLiteral("查看(&V)"));
    EXPECT_THROW(window.AddMenu(12, menus[0], QStringLiteral("x")), std::out_of_range);
}

TEST_F(MenuBar, SearchGoesByClassNamePrefixAndTagInCreationOrder)
{
    // A stranger created after the frame's buttons never wins over them, and a
    // button of another class or another name never matches.
    auto *later = new TSpeedButton(&window);
    later->setObjectName(QStringLiteral("MenuButtonExtra"));
    later->Tag = 4;
    auto *unnamed = new TSpeedButton(&window);
    unnamed->Tag = 20;
    EXPECT_EQ(window.FindMenuButton(4), window.MenuButtons[4]);
    EXPECT_EQ(window.FindMenuButton(20), nullptr);
    later->Tag = 30;
    EXPECT_EQ(window.FindMenuButton(30), later);
}

TEST_F(MenuBar, ClickDropsTheMenuBelowTheButtonAndHoldsItDown)
{
    WhenShown(menus[0], [&] {
        EXPECT_EQ(window.OpenMenuIndex, 0);
        EXPECT_EQ(window.LastMenuIndex, 0);
        EXPECT_TRUE(Button(0)->Down());
        EXPECT_TRUE(window.MenuTimer->isActive());
        EXPECT_EQ(menus[0]->pos(), Button(0)->mapToGlobal(QPoint(0, 16 + 2)));
        Escape(0);
    });
    ClickButton(0);
    EXPECT_EQ(shown[0]->count(), 1);
    EXPECT_EQ(window.OpenMenuIndex, -1);
}

TEST_F(MenuBar, MenuClosedOverItsButtonLeavesItDownAndTheNextClickOnlyRaisesIt)
{
    WhenShown(menus[0], [&] { Escape(0); });
    ClickButton(0);
    EXPECT_TRUE(Button(0)->Down());
    EXPECT_EQ(window.LastMenuIndex, 0);
    // Nothing is left to watch once the menu is closed.
    EXPECT_FALSE(window.MenuTimer->isActive());

    ClickButton(0);
    EXPECT_EQ(shown[0]->count(), 1) << "the second click shows no menu";
    EXPECT_FALSE(Button(0)->Down());
    EXPECT_EQ(window.LastMenuIndex, -1);

    WhenShown(menus[0], [&] { Escape(0); });
    ClickButton(0);
    EXPECT_EQ(shown[0]->count(), 2) << "the third click opens it again";
    // Leave the bar as it started.
    ClickButton(0);
}

TEST_F(MenuBar, ChoosingAnItemAwayFromTheBarRaisesTheButtonAtOnce)
{
    QSignalSpy chosen(items[1], &QAction::triggered);
    WhenShown(menus[1], [&] {
        const QPoint item = menus[1]->actionGeometry(items[1]).center();
        QCursor::setPos(menus[1]->mapToGlobal(item));
        QTest::mouseClick(menus[1], Qt::LeftButton, Qt::NoModifier, item);
    });
    ClickButton(1);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_FALSE(Button(1)->Down());
    EXPECT_FALSE(Button(1)->Hot()) << "the pointer highlight is cleared";
    EXPECT_EQ(window.LastMenuIndex, -1);
    EXPECT_FALSE(window.MenuTimer->isActive());
}

TEST_F(MenuBar, SlidingAlongTheBarOpensEachMenuInTurnWithoutAClick)
{
    // File is clicked; the pointer then goes to View, and from View to Help;
    // Help is closed with Escape while the pointer rests on its button.
    WhenShown(menus[0], [&] { QCursor::setPos(CentreOf(Button(1))); });
    WhenShown(menus[1], [&] {
        EXPECT_FALSE(menus[0]->isVisible());
        EXPECT_FALSE(Button(0)->Down()) << "the menu left behind raises its button";
        EXPECT_TRUE(Button(1)->Down());
        EXPECT_EQ(TNeoForm::MenuState, 1);
        QCursor::setPos(CentreOf(Button(2)));
    });
    WhenShown(menus[2], [&] {
        EXPECT_FALSE(menus[1]->isVisible());
        Escape(2);
    });
    ClickButton(0);
    // The click has returned with File closed; View and Help open from the
    // timer's ticks.
    QTRY_COMPARE_WITH_TIMEOUT(shown[2]->count(), 1, 2000);
    QTRY_VERIFY(!menus[2]->isVisible());
    EXPECT_EQ(shown[0]->count(), 1);
    EXPECT_EQ(shown[1]->count(), 1);
    EXPECT_FALSE(Button(1)->Down());
    EXPECT_TRUE(Button(2)->Down());
    EXPECT_EQ(window.LastMenuIndex, 2);
    QTRY_VERIFY(!window.MenuTimer->isActive());
    ClickButton(2);
}

TEST_F(MenuBar, PointerMovingWithinTheOpenMenusOwnButtonChangesNothing)
{
    WhenShown(menus[0], [&] {
        QCursor::setPos(Button(0)->mapToGlobal(QPoint(2, 2)));
        WaitForTicks(3);
        EXPECT_TRUE(menus[0]->isVisible());
        EXPECT_EQ(TNeoForm::MenuState, 1);
        EXPECT_EQ(window.OpenMenuIndex, 0);
        QCursor::setPos(Button(0)->mapToGlobal(QPoint(50, 14)));
        WaitForTicks(2);
        EXPECT_TRUE(menus[0]->isVisible());
        Escape(0);
    });
    ClickButton(0);
    EXPECT_EQ(shown[1]->count(), 0);
    EXPECT_EQ(shown[2]->count(), 0);
    ClickButton(0);
}

TEST_F(MenuBar, SwitchWaitsWhileThePointerIsOffTheBarThenOpensTheButtonItReaches)
{
    WhenShown(menus[0], [&] { QCursor::setPos(CentreOf(Button(1))); });
    ClickButton(0);
    // File has been told to close; the pointer leaves the bar before the
    // next tick.
    QCursor::setPos(window.mapToGlobal(QPoint(200, 200)));
    EXPECT_EQ(TNeoForm::MenuState, 2);
    EXPECT_TRUE(window.MenuTimer->isActive());
    WaitForTicks(3);
    EXPECT_EQ(shown[1]->count(), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    WhenShown(menus[2], [&] { Escape(2); });
    QCursor::setPos(CentreOf(Button(2)));
    QTRY_COMPARE(shown[2]->count(), 1);
    QTRY_VERIFY(!menus[2]->isVisible());
    EXPECT_EQ(shown[1]->count(), 0);
    ClickButton(2);
}

TEST_F(MenuBar, DeactivationStopsTheTimer)
{
    window.MenuTimer->start();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(!window.isActiveWindow());
    EXPECT_FALSE(window.MenuTimer->isActive());
}

TEST_F(MenuBar, AltWithTheAcceleratorLetterClicksTheButton)
{
    WhenShown(menus[0], [&] {
        EXPECT_TRUE(Button(0)->Down());
        Escape(0);
    });
    QCursor::setPos(window.mapToGlobal(QPoint(200, 200)));
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(shown[0]->count(), 1);
    QTRY_VERIFY(!menus[0]->isVisible());
    // Closed with the pointer away from the bar: the button is up again.
    EXPECT_FALSE(Button(0)->Down());
    EXPECT_EQ(shown[1]->count(), 0);
}

} // namespace
