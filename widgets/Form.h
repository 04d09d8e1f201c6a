#pragma once
// Base of every window of the program: created once, then only shown and
// hidden. Closing hides the window and ends a modal showing.

#include <QWidget>

class QEventLoop;

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget *owner = nullptr, Qt::WindowFlags flags = Qt::Window);

    // Shows the window application-modal; returns when it is closed or hidden.
    int ShowModal();
    bool IsModalShowing() const { return m_modalLoop != nullptr; }
    // Runs the close handler and hides the window; the native window stays,
    // so the window comes back as it was left.
    void Close();

    // Creation, show and close handlers of the derived windows.
    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormClose() {}

    int ModalResult = 0;

signals:
    void Closed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QEventLoop *m_modalLoop = nullptr;
    bool m_closing = false;
};
