// A stand-in for the desktop's portal on a private session bus, written from
// the interface's description: it owns org.freedesktop.portal.Desktop and
// answers org.freedesktop.portal.Screenshot.PickColor the way it is told.
//
//   e2e_stand_in_portal ANSWER [DELAY_MS]
//
// ANSWER is "colour:R,G,B" (channels from 0 to 1, sent as (ddd)), "cancel"
// (response 1), "failure" (response 2), "nocolour" (response 0 without a
// colour) or "error" (an error reply to the call itself). The Response
// signal follows the call's reply after DELAY_MS (default 0). Every call is
// written to stdout as "PickColor parent=… token=…"; "ready" once the name
// is owned.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");

// Travels over D-Bus as the structure (ddd). The two operators below write and read the channels
// in the same order, which must stay red, green, blue.
struct Rgb {
    double red = 0, green = 0, blue = 0;
};

QDBusArgument &operator<<(QDBusArgument &argument, const Rgb &rgb)
{
    argument.beginStructure();
    argument << rgb.red << rgb.green << rgb.blue;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Rgb &rgb)
{
    argument.beginStructure();
    argument >> rgb.red >> rgb.green >> rgb.blue;
    argument.endStructure();
    return argument;
}

} // namespace

// Lets a QVariant hold an Rgb, which the results map needs. The macro has to stand outside any
// namespace, so the unnamed one is closed and reopened around it.
Q_DECLARE_METATYPE(Rgb)

namespace {

// Serves one object path. A PickColor call is logged, gets its reply at once and is followed by a
// Response signal from a timer, except for "error", which ends with the error reply. The answer
// and delay are fixed at construction, so repeated calls get the same treatment.
class Portal : public QDBusVirtualObject {
public:
    Portal(QString answer, int delay)
        : m_answer(std::move(answer))
        , m_delay(delay)
    {}

    QString introspect(const QString &) const override
    {
        // Only describes the interface to clients that ask; handleMessage does its own matching by
        // name, so a new method has to be added in both places.
        return QStringLiteral("<interface name=\"org.freedesktop.portal.Screenshot\">"
                              "<method name=\"PickColor\"><arg type=\"s\" name=\"parent_window\" direction=\"in\"/>"
                              "<arg type=\"a{sv}\" name=\"options\" direction=\"in\"/>"
                              "<arg type=\"o\" name=\"handle\" direction=\"out\"/></method>"
                              "<property name=\"version\" type=\"u\" access=\"read\"/></interface>");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Returning false tells QtDBus that the message was not handled here. A call that leaves
        // out the interface name is turned down too.
        if (message.interface() != QLatin1String("org.freedesktop.portal.Screenshot")
            || message.member() != QLatin1String("PickColor"))
            return false;
        const QList<QVariant> arguments = message.arguments();
        const QString parent = arguments.value(0).toString();
        QVariantMap options;
        // A nested a{sv} arrives still marshalled as a QDBusArgument and has to be cast
        // explicitly. Without such an argument the options stay empty, and so does the token.
        if (arguments.size() > 1 && arguments[1].canConvert<QDBusArgument>())
            options = qdbus_cast<QVariantMap>(arguments[1].value<QDBusArgument>());
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        std::printf("PickColor parent=%s token=%s\n", qPrintable(parent), qPrintable(token));
        // Output to a pipe is buffered in blocks, so without the flush a waiting reader would not
        // see the line.
        std::fflush(stdout);

        if (m_answer == QLatin1String("error")) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                                     QStringLiteral("stand-in refuses")));
            return true;
        }
        // The request object's path, as the interface describes it.
        QString sender = message.service().mid(1);
        // Object paths may not contain dots. A sender ":1.42" with the token "t1" gives
        // "/org/freedesktop/portal/desktop/request/1_42/t1".
        sender.replace(u'.', u'_');
        const QString handle = QStringLiteral("%1/request/%2/%3").arg(kObject, sender, token);
        // Sent before the timer is started, so the caller gets the handle ahead of the signal even
        // with a delay of 0.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));

        // The lambda works on its own copies, because the message and local variables are out of
        // scope by the time it runs.
        QTimer::singleShot(m_delay, [handle, answer = m_answer, connection] {
            QDBusMessage response = QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"),
                                                               QStringLiteral("Response"));
            // Code 0 with an empty map is what "nocolour" gets, and also any answer that no branch
            // below recognises.
            uint code = 0;
            QVariantMap results;
            if (answer == QLatin1String("cancel")) {
                code = 1;
            } else if (answer == QLatin1String("failure")) {
                code = 2;
            } else if (answer.startsWith(QLatin1String("colour:"))) {
                // Skips the seven characters of "colour:", so "colour:1,0.5,0" yields 1, 0.5 and
                // 0. A missing or unreadable channel becomes 0, and values are not limited to the
                // range.
                const QStringList parts = answer.mid(7).split(u',');
                Rgb rgb{parts.value(0).toDouble(), parts.value(1).toDouble(), parts.value(2).toDouble()};
                // The key in the results is spelled "color", unlike the prefix on the command
                // line.
                results.insert(QStringLiteral("color"), QVariant::fromValue(rgb));
            }
            response << code << results;
            QDBusConnection(connection).send(response);
        });
        return true;
    }

private:
    QString m_answer;
    int m_delay;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Must come before the first colour is sent, as QtDBus can marshal only types registered with
    // it.
    qDBusRegisterMetaType<Rgb>();
    const QStringList args = application.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s ANSWER [DELAY_MS]\n", argv[0]);
        return 2;
    }
    // A delay that is not a number becomes 0. The portal lives until main returns, so it outlasts
    // the event loop that serves it.
    Portal portal(args[1], args.size() > 2 ? args[2].toInt() : 0);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name is claimed, so a client that sees the name appear
    // finds the object already there.
    if (!bus.isConnected() || !bus.registerVirtualObject(kObject, &portal) || !bus.registerService(kService)) {
        std::fprintf(stderr, "cannot serve the portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    // Printed only after both registrations have succeeded, so a test can wait for this line
    // before starting the program.
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
