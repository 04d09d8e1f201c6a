#include "platform/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

namespace {
// Room for the detail columns at the interface's 12-pixel font, which Qt's
// defaults cut down to a few letters each.
constexpr QSize DialogSize{720, 440};
constexpr int ColumnWidths[] = {250, 80, 130, 140}; // name, size, type, date

void WidenColumns(QFileDialog &dialog)
{
    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details)
        return;
    for (int column = 0; column < int(std::size(ColumnWidths)); ++column)
        details->header()->resizeSection(column, ColumnWidths[column]);
}
} // namespace

QStringList TFileDialog::NameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(u' '));
    }
    return entries;
}

bool TFileDialog::Run(bool save, const QString &title)
{
    QFileDialog dialog(m_owner, title);
    // Qt's own dialog behaves the same on every desktop and can be driven by tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The list shows the descriptions as the program gives them; the patterns
    // only pick the files.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.resize(DialogSize);
    WidenColumns(dialog);

    const QStringList filters = NameFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(qBound(1, FilterIndex, int(filters.size())) - 1));
    }
    if (!FileName.isEmpty()) {
        const QFileInfo last(FileName);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return false;
    FileName = QDir::toNativeSeparators(chosen.first());
    // With the details hidden Qt answers with the entry as its list shows
    // it, the patterns in parentheses cut off.
    const QString selected = dialog.selectedNameFilter();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QString &entry = filters[i];
        if (entry == selected || entry.left(entry.lastIndexOf(QLatin1String(" ("))).trimmed() == selected) {
            FilterIndex = int(i) + 1;
            break;
        }
    }
    return true;
}

bool TOpenDialog::Execute()
{
    return Run(false, QStringLiteral("打开"));
}

bool TSaveDialog::Execute()
{
    return Run(true, QStringLiteral("另存为"));
}
