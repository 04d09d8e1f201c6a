/*
 * Picks the path to write by asking two callbacks, so the choice itself touches no disk;
 * NameExists has the form that the exists callback takes.
 */
#include "base/SaveTarget.h"

#include <QFile>

#include <sys/stat.h>

bool NameExists(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

SaveTarget ChooseSaveTarget(const QString &chosen, const QString &extension,
                            const std::function<bool(const QString &)> &exists,
                            const std::function<bool(const QString &)> &replace)
{
    SaveTarget result;
    if (chosen.isEmpty())
        return result;
    const bool hasExtension = chosen.endsWith(extension, Qt::CaseSensitive);
    // With ".css", "a.CSS" becomes "a.CSS.css".
    const QString target = hasExtension ? chosen : chosen + extension;
    if (!exists(target)) {
        result.path = target;
        return result;
    }
    result.asked = true;
    if (replace(target)) {
        result.path = target;
    } else if (hasExtension) {
        // After No, "a.css" leads to "a.css.css"; if that is taken, path stays empty though asked
        // is true.
        const QString second = chosen + extension;
        if (!exists(second))
            result.path = second;
    }
    return result;
}
