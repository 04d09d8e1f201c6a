#pragma once
// Answers the modal windows a command opens, in order, from inside their own
// event loops: each answer runs once the next modal window is showing. What
// each window said is kept for the test to check; a modal window without an
// answer left is closed and listed as unexpected, so a test never hangs.

#include "platform/Platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

class ModalScript {
public:
    using Answer = std::function<void(QWidget *)>;

    struct Seen {
        QString title;
        QString text; // a message box's text, a file dialog's starting path
        bool expected = true;
    };

    ModalScript()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    ModalScript &Then(Answer answer)
    {
        m_answers.push_back(std::move(answer));
        return *this;
    }

    // Ready-made answers ------------------------------------------------------

    // Types the text into the input box with key events, then clicks 确定.
    static Answer Type(const QString &text)
    {
        return [text](QWidget *window) {
            auto *box = qobject_cast<TInputBoxDialog *>(window);
            if (!box)
                return Reject(window);
            box->Edit()->clear();
            TypeInto(box->Edit(), text);
            QTest::mouseClick(box->OkButton(), Qt::LeftButton);
        };
    }
    static Answer CancelInput()
    {
        return [](QWidget *window) {
            auto *box = qobject_cast<TInputBoxDialog *>(window);
            if (!box)
                return Reject(window);
            TypeInto(box->Edit(), QStringLiteral("typed"));
            QTest::mouseClick(box->CancelButton(), Qt::LeftButton);
        };
    }
    // Clicks the message box button whose caption starts with `caption`
    // ("是", "否", "确定").
    static Answer Press(const QString &caption)
    {
        return [caption](QWidget *window) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (!box)
                return Reject(window);
            for (QAbstractButton *button : box->buttons()) {
                if (button->text().startsWith(caption)) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            Reject(window);
        };
    }
    static Answer Yes() { return Press(QStringLiteral("是")); }
    static Answer No() { return Press(QStringLiteral("否")); }
    static Answer Ok() { return Press(QStringLiteral("确定")); }
    // Puts the path into the file dialog's name line and accepts it.
    static Answer ChooseFile(const QString &path)
    {
        return [path](QWidget *window) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            if (!dialog)
                return Reject(window);
            dialog->selectFile(path);
            // selectFile() of a file in another folder fills the name box
            // only once that folder is listed, on the model's own thread; a
            // busy machine would accept the name left from the last use. The
            // whole path typed into the box is what the accept reads.
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            // The dialog's own accept (virtual; protected in QFileDialog),
            // as the accept button would run it.
            static_cast<QDialog *>(dialog)->accept();
        };
    }
    static Answer CancelFile()
    {
        return [](QWidget *window) { Reject(window); };
    }

    // Key events for each character; those beyond ASCII carry their text
    // alone, as an input method delivers them.
    static void TypeInto(QWidget *widget, const QString &text)
    {
        for (QChar ch : text) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(widget, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // -------------------------------------------------------------------------

    const QList<Seen> &seen() const { return m_seen; }
    bool AllAnswered() const { return m_answers.empty(); }
    QStringList Titles() const
    {
        QStringList titles;
        for (const Seen &s : m_seen)
            titles << (s.expected || s.title.startsWith(QLatin1String("stuck: "))
                           ? s.title
                           : QStringLiteral("unexpected: ") + s.title);
        return titles;
    }

private:
    static void Reject(QWidget *window)
    {
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    }

    void Poll()
    {
        QWidget *window = QApplication::activeModalWidget();
        if (!window || !window->isVisible())
            return;
        if (window == m_last && m_last->isVisible()) {
            // An answer that did not close its window would hang the test.
            if (m_answered.elapsed() > StuckAfterMs) {
                m_seen.append({QStringLiteral("stuck: ") + window->windowTitle(), {}, false});
                Reject(window);
            }
            return;
        }
        m_last = window;
        m_answered.start();
        Seen seen{window->windowTitle(), {}, !m_answers.empty()};
        if (auto *box = qobject_cast<QMessageBox *>(window))
            seen.text = box->text();
        else if (auto *dialog = qobject_cast<QFileDialog *>(window))
            seen.text = dialog->selectedFiles().value(0);
        else if (auto *input = qobject_cast<TInputBoxDialog *>(window))
            seen.text = input->Edit()->text();
        m_seen.append(seen);
        if (m_answers.empty())
            return Reject(window);
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        answer(window);
    }

    QTimer m_timer;
    std::deque<Answer> m_answers;
    QList<Seen> m_seen;
    QPointer<QWidget> m_last;
    QElapsedTimer m_answered;
    static constexpr int StuckAfterMs = 3000;
};
