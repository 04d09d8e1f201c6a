#pragma once
// The application object: title, the hidden top-level window that carries the
// title (and so marks a running copy), the message loop, the standard error
// box for a failure that escapes an event handler, and application minimise.

#include "base/Guard.h" // what Qt calls of ours goes through it; this object shows its reports

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <exception>

class TForm;

// The text colour of disabled controls (the classic COLOR_GRAYTEXT).
inline const QColor GrayText{0x80, 0x80, 0x80};
// The classic light palette that Initialize applies, so that the system
// colours the editor uses (window, button face, window text) are the
// familiar ones, built on `base`.
QPalette ClassicPalette(QPalette base);

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // The files folder (platform/UserStore), fonts, translations and the palette of the platform.
    void Initialize();

    // The title is also the title of the hidden top-level window.
    void SetTitle(const QString &title);
    QString Title() const { return m_title; }
    QWidget *Handle() const { return m_handle; }

    // Creates a window, runs its creation handler, and makes the first one the main window.
    template <class T> void CreateForm(T *&reference)
    {
        reference = new T();
        Register(reference);
    }
    TForm *MainForm() const { return m_mainForm; }

    // Shows the main window and runs the message loop until the main window is closed.
    void Run();

    // The standard error box: the exception's own message, the title as caption, a stop icon.
    void ShowException(const std::exception &error);

    // Hides every window of the program at once; they come back together.
    void Minimize();
    void Restore();

    bool notify(QObject *receiver, QEvent *event) override;

signals:
    void Exception(const QString &message);

private:
    void Register(TForm *form);
    void WakeCaret();

    // The caret blinks for a while after input and then rests, so an idle
    // program does not wake up at all.
    QTimer *m_caretRest = nullptr;
    int m_caretFlashTime = 0;

    QString m_title;
    QWidget *m_handle = nullptr;
    TForm *m_mainForm = nullptr;
    QList<QPointer<QWidget>> m_minimised;
    // Each open dialog's opener, which is active again once it closes.
    QHash<QObject *, QPointer<QWidget>> m_openers;
};

extern TApplication *Application;
