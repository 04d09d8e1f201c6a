#pragma once
// Shared by the colour editor's widget tests: the main window shown on the
// offscreen platform, answers for the colour dialog and the error box, and
// the colours the editor paints with.

#include "editor/Unit1.h"
#include "platform/Platform.h"
#include "widgets/Application.h"
#include "widgets/ColourLabel.h"
#include "widgets/Edit.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace colourtest {

constexpr TColor Black = RGBColour(0x00, 0x00, 0x00);
constexpr TColor Grey = RGBColour(0x80, 0x80, 0x80);
constexpr TColor Silver = RGBColour(0xC0, 0xC0, 0xC0);
constexpr TColor StartFace = RGBColour(0xD3, 0xD0, 0xC8);
constexpr TColor White = RGBColour(0xFF, 0xFF, 0xFF);
inline TColor WindowColour()
{
    return GetSysColor(COLOR_WINDOW);
}
inline TColor FaceColour()
{
    return GetSysColor(COLOR_BTNFACE);
}

// Answers the colour dialog each time it shows, from inside its own loop.
class ColourDialogAnswer {
public:
    using Answer = std::function<void(QColorDialog *)>;
    explicit ColourDialogAnswer(Answer answer)
        : m_answer(std::move(answer))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            ++opened;
            offered = dialog->currentColor();
            m_answer(dialog);
        });
        m_timer.start();
    }
    static ColourDialogAnswer Choose(QColor colour)
    {
        return ColourDialogAnswer([colour](QColorDialog *dialog) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        });
    }
    static Answer Cancel()
    {
        return [](QColorDialog *dialog) { dialog->reject(); };
    }

    int opened = 0;
    QColor offered;

private:
    Answer m_answer;
    QTimer m_timer;
};

// Closes every error box as it comes and counts the failures reported.
class ErrorBoxes {
public:
    ErrorBoxes()
        : reported(Application, &TApplication::Exception)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        m_timer.start();
    }
    QSignalSpy reported;

private:
    QTimer m_timer;
};

class ShownMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }

    TColorDialog *Dialog() { return window.ColorDialog1; }

    TForm1 window;
};

} // namespace colourtest
