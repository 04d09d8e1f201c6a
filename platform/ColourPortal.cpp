/*
 * Asks the desktop portal for a colour over D-Bus and reports the outcome as a signal. Pick
 * subscribes to the request's Response signal, sends the call and returns; CallReturned then sees
 * only the method reply, an error or the request's path, while the colour itself arrives in
 * Response. m_pending holds off a second request until the first has ended, and m_requestPath
 * names the subscription in force, empty when there is none.
 */
#include "platform/ColourPortal.h"

#include "base/Guard.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMetaObject>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString objectPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The request object the portal makes for our token: its path is known
// before the call, so the answer cannot come before we listen for it.
QString RequestPath(const QDBusConnection &bus, const QString &token)
{
    // The bus name ":1.42" with token "tavrel3" gives a path ending in "request/1_42/tavrel3".
    QString sender = bus.baseService();
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// results["color"] is (ddd), sRGB from 0 to 1.
std::optional<TColor> ColourOf(const QVariantMap &results)
{
    const QVariant value = results.value(QStringLiteral("color"));
    // QtDBus hands over a structure inside a variant map still packed; a missing key fails this
    // test too.
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    // Checked before unpacking, because the reads below fit only three doubles in a structure.
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    double red = 0, green = 0, blue = 0;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    return ColourFromUnitRgb(red, green, blue);
}

} // namespace

TColourPortal::TColourPortal(QObject *parent)
    : QObject(parent)
{}

void TColourPortal::Pick(quintptr parentWindow)
{
    // A repeated press is dropped without a signal.
    if (m_pending)
        return;
    m_pending = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Fail(QStringLiteral("no session bus: %1").arg(bus.lastError().message()));
        return;
    }
    // A portal that goes away while the desktop picks will never answer.
    if (!m_serviceWatcher) {
        m_serviceWatcher = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(m_serviceWatcher, &QDBusServiceWatcher::serviceUnregistered, this, Guarded([this] {
                    // Fail empties the path at once but clears m_pending later, so the path test
                    // prevents a second report in between.
                    if (m_pending && !m_requestPath.isEmpty())
                        Fail(QStringLiteral("the portal left the bus"));
                }));
    }

    // A new number for each request keeps a late answer to an earlier one off this path.
    const QString token = QStringLiteral("tavrel%1").arg(++m_requests);
    Listen(RequestPath(bus, token));
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, objectPath, screenshotInterface, QStringLiteral("PickColor"));
    // Window 60817415 becomes "x11:3a00007"; zero names no window.
    const QString parent = parentWindow ? QStringLiteral("x11:%1").arg(parentWindow, 0, 16) : QString();
    call << parent << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, Guarded(this, &TColourPortal::CallReturned));
}

void TColourPortal::CallReturned(QDBusPendingCallWatcher *call)
{
    // Deferred, since the watcher is still emitting the signal that led here.
    call->deleteLater();
    // Response or a failure may have ended the request before this reply is handled.
    if (!m_pending)
        return;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        Fail(reply.error().name() + u' ' + reply.error().message());
        return;
    }
    // Older portals chose the request's path themselves.
    const QString handle = reply.value().path();
    if (handle != m_requestPath)
        Listen(handle);
}

void TColourPortal::Listen(const QString &requestPath)
{
    // The old path is needed to disconnect, so this comes before it is overwritten.
    StopListening();
    m_requestPath = requestPath;
    // QtDBus binds signals of the bus only by the slot's signature.
    QDBusConnection::sessionBus().connect(service, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                                          SLOT(Response(uint, QVariantMap)));
}

void TColourPortal::StopListening()
{
    if (m_requestPath.isEmpty())
        return;
    // These arguments must match those in Listen, or the subscription stays.
    QDBusConnection::sessionBus().disconnect(service, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                                             SLOT(Response(uint, QVariantMap)));
    m_requestPath.clear();
}

void TColourPortal::Response(uint response, const QVariantMap &results)
{
    // QtDBus calls this; a failure stops here.
    Guard([&] {
        if (!m_pending)
            return;
        // State is reset before any signal goes out, so a receiver can call Pick again at once.
        StopListening();
        m_pending = false;
        if (response == 1) {
            emit Cancelled();
            return;
        }
        // Code 0 is success and 1 a cancel; code 2 is reported as "response 2".
        const std::optional<TColor> colour = response == 0 ? ColourOf(results) : std::nullopt;
        if (!colour) {
            emit Failed(response == 0 ? QStringLiteral("an answer without a colour")
                                      : QStringLiteral("response %1").arg(response));
            return;
        }
        emit Picked(*colour);
    });
}

void TColourPortal::Fail(const QString &detail)
{
    StopListening();
    // Reported from the event loop, never from inside the press that asked.
    QMetaObject::invokeMethod(this, Guarded([this, detail] {
                                  // Until this runs, Pick still ignores new requests.
                                  m_pending = false;
                                  emit Failed(detail);
                              }),
                              Qt::QueuedConnection);
}
