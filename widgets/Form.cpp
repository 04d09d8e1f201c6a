#include "widgets/Form.h"

#include "base/Guard.h"
#include "widgets/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>

TForm::TForm(QWidget *owner, Qt::WindowFlags flags)
    : QWidget(owner, flags)
{}

int TForm::ShowModal()
{
    ModalResult = 0;
    // The window that was active gets the activation back afterwards, as
    // from a modal box; otherwise the keyboard would go nowhere and its tool
    // tips stop until it is clicked.
    // Right after a dialog has closed no window may be active yet (the one
    // that opened it is on its way back): then it is the main window, which
    // opens every window of the program.
    QPointer<QWidget> previous = QApplication::activeWindow();
    if (!previous && Application && Application->MainForm() != this)
        previous = Application->MainForm();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    if (isVisible())
        hide();
    setWindowModality(Qt::NonModal);
    if (previous && previous != this && previous->isVisible())
        previous->activateWindow();
    return ModalResult;
}

void TForm::showEvent(QShowEvent *event)
{
    Guard([&] {
        QWidget::showEvent(event);
        if (!event->spontaneous())
            FormShow();
    });
}

void TForm::hideEvent(QHideEvent *event)
{
    Guard([&] {
        QWidget::hideEvent(event);
        if (m_modalLoop && !event->spontaneous())
            m_modalLoop->quit();
    });
}

void TForm::closeEvent(QCloseEvent *event)
{
    Guard([&] {
        // A close asked by the system goes the same way as Close(): hidden, never
        // destroyed.
        event->ignore();
        Close();
    });
}

void TForm::Close()
{
    if (m_closing)
        return;
    m_closing = true;
    // The window closes even when its close handler fails; the failure is
    // still reported.
    Guard([this] { FormClose(); });
    hide();
    if (m_modalLoop)
        m_modalLoop->quit();
    m_closing = false;
    emit Closed();
}
