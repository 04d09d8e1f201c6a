#include "platform/Platform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

void SetClipboardText(const QString &text)
{
    // Plain text only, so that an editor pasting the code gets exactly these
    // characters and no formatting of ours.
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
