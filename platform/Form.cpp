/*
 * Runs a form modally by nesting an event loop inside ShowModal, and turns Qt's show and close
 * events into FormShow and FormClose. Hiding or closing the form ends the loop, after which
 * ShowModal returns ModalResult.
 */
#include "platform/Form.h"

#include "platform/Application.h"

#include <QCloseEvent>
#include <QEventLoop>

TForm::TForm(QWidget *owner, Qt::WindowFlags flags)
    : QWidget(owner, flags)
{
}

int TForm::ShowModal()
{
    // Cleared at each showing, so an answer from an earlier one can't be returned again.
    ModalResult = 0;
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
    return ModalResult;
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising, and must not end the
    // modal run.
    if (m_modalLoop && !event->spontaneous())
        m_modalLoop->quit();
}

void TForm::closeEvent(QCloseEvent *event)
{
    // The window closes even when its close handler fails; the failure is
    // still reported.
    try {
        FormClose();
    } catch (const std::exception &error) {
        if (Application)
            Application->ShowException(error);
    }
    event->accept();
    QWidget::closeEvent(event);
    if (m_modalLoop)
        m_modalLoop->quit();
    emit Closed();
}
