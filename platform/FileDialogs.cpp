#include "platform/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace {
QString QtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
    return entries.join(QStringLiteral(";;"));
}
} // namespace

bool TOpenDialog::Execute()
{
    const QString chosen = QFileDialog::getOpenFileName(m_owner, QString(), FileName, QtFilter(Filter), nullptr,
                                                        QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}

bool TSaveDialog::Execute()
{
    const QString chosen = QFileDialog::getSaveFileName(m_owner, QString(), FileName, QtFilter(Filter), nullptr,
                                                        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}
