// A stand-in program for the harness's own tests. Its windows report in
// their titles what the harness's input did to them, so a test can read the
// effect of every event from outside.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWidget>

namespace {

// Left half #3366CC with the arrow cursor, right half #CC6633 with a sizing cursor.
class MouseArea : public QWidget {
public:
    MouseArea()
    {
        setMouseTracking(true);
        setWindowTitle("probe mouse:");
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), QColor(0x33, 0x66, 0xCC));
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), QColor(0xCC, 0x66, 0x33));
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        setCursor(event->position().x() < width() / 2 ? Qt::ArrowCursor : Qt::SizeHorCursor);
    }
    void mousePressEvent(QMouseEvent *event) override { report('p', event); }
    void mouseReleaseEvent(QMouseEvent *event) override { report('r', event); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { report('d', event); }

private:
    void report(char kind, QMouseEvent *event)
    {
        const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::MiddleButton ? 2 : 3;
        const QPoint p = event->globalPosition().toPoint();
        m_events += QStringLiteral(" %1%2@%3,%4").arg(kind).arg(button).arg(p.x()).arg(p.y());
        setWindowTitle("probe mouse:" + m_events);
    }
    QString m_events;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QFile environment("probe.env");
    if (environment.open(QIODevice::WriteOnly)) {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "QT_QPA_PLATFORM", "LANG"})
            environment.write(QByteArray(name) + "=" + qgetenv(name) + "\n");
        environment.write("PWD=" + QDir::currentPath().toUtf8() + "\n");
    }
    environment.close();

    QLineEdit field;
    field.setWindowTitle("probe field:");
    field.setGeometry(100, 100, 300, 40);
    QObject::connect(&field, &QLineEdit::textChanged, [&](const QString &text) {
        field.setWindowTitle("probe field:" + text);
        if (text == "quit")
            app.exit(7);
    });
    // Proves that the alt modifier reaches Qt with the key.
    QShortcut altF(QKeySequence("Alt+F"), &field, [&] { field.insert("[alt+f]"); });
    field.show();

    MouseArea mouse;
    mouse.setGeometry(500, 100, 300, 200);
    mouse.show();

    QWidget hidden;
    hidden.setWindowTitle("probe hidden");
    hidden.winId(); // a native window that is never mapped

    return app.exec();
}
