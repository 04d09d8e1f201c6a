#pragma once
// Answers the modal windows that a command opens (file dialogs, message
// boxes, the program's own modal windows), one step per window in the order
// they come. A window that comes when no step is left is a test failure and
// is closed, so a command can never hang the test.

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

class ModalAnswers : public QObject {
public:
    using Step = std::function<void(QWidget *modal)>;

    ModalAnswers()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start();
    }
    ~ModalAnswers() override
    {
        EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " modal window(s) expected but never shown";
    }

    ModalAnswers &Then(Step step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }
    int Seen() const { return m_seen; }

private:
    void Poll()
    {
        // A window counts as answered until it hides: a modal window that
        // opened a message box becomes the active one again once the box is
        // gone, and is no new window then.
        std::erase_if(m_answered, [](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || std::find(m_answered.begin(), m_answered.end(), modal) != m_answered.end())
            return;
        m_answered.emplace_back(modal);
        ++m_seen;
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected modal window: " << modal->metaObject()->className() << " \""
                          << modal->windowTitle().toStdString() << "\"";
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                box->setText(box->text() + QStringLiteral(" [closed by the test]"));
            modal->close();
            return;
        }
        // Run outside this timer's own tick: a step that opens the next modal
        // window waits in its loop, and the timer must keep ticking there.
        QTimer::singleShot(0, this, [step = std::move(m_steps.front()), window = QPointer<QWidget>(modal)] {
            if (window)
                step(window);
        });
        m_steps.pop_front();
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
    std::vector<QPointer<QWidget>> m_answered;
    int m_seen = 0;
};

// A file dialog answered as a user would: the full path typed into the name
// field, then accepted.
inline ModalAnswers::Step ChooseFile(const QString &path)
{
    return [path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr) << "expected a file dialog, got " << modal->metaObject()->className();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    };
}

inline ModalAnswers::Step CancelFileDialog()
{
    return [](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr) << "expected a file dialog, got " << modal->metaObject()->className();
        dialog->reject();
    };
}

// What a message box showed, for the test to check afterwards.
struct SeenBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Presses the button whose caption is `button` ("确定", "是(&Y)", "否(&N)").
inline ModalAnswers::Step PressInBox(const QString &button, SeenBox *seen = nullptr)
{
    return [button, seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr) << "expected a message box, got " << modal->metaObject()->className();
        if (seen) {
            seen->text = box->text();
            seen->caption = box->windowTitle();
            seen->icon = box->icon();
            for (QAbstractButton *b : box->buttons())
                seen->buttons << b->text();
        }
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << button.toStdString() << " in \"" << box->text().toStdString() << "\"";
        box->close();
    };
}
