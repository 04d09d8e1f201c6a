#pragma once
// Colour picking through the desktop portal, for sessions in which the screen
// cannot be read (Wayland): the desktop shows its own picking and answers
// with the colour. The call never blocks; the answer comes as a signal.

#include "editor/HexColour.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

class TColourPortal : public QObject {
    Q_OBJECT
public:
    explicit TColourPortal(QObject *parent = nullptr);

    // Asks the desktop for a colour, unless an earlier request has no answer
    // yet. `parentWindow` is the X window the desktop may tie its picking to.
    void Pick(quintptr parentWindow);
    bool Pending() const { return m_pending; }

signals:
    void Picked(TColor colour);
    void Cancelled();
    // No portal, an error, or an answer without a colour. `detail` is for
    // diagnostics only.
    void Failed(const QString &detail);

private slots:
    // Slot of the request's Response signal; QtDBus finds it by name.
    void Response(uint response, const QVariantMap &results);

private:
    void Listen(const QString &requestPath);
    void StopListening();
    void Fail(const QString &detail);
    void CallReturned(QDBusPendingCallWatcher *call);

    bool m_pending = false;
    QString m_requestPath;
    int m_requests = 0;
    QDBusServiceWatcher *m_serviceWatcher = nullptr;
};
