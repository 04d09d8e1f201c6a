#pragma once
// Where a save goes, for the commands whose files have an extension of their
// own (scheme files ".tvf", stylesheets ".css"). The chosen path keeps its
// name when it ends in the extension, in lower case; otherwise the extension
// is added. An existing target is replaced only on the user's Yes; on No a
// chosen name that already ended in the extension gets it a second time,
// unless that file exists too.

#include <QString>
#include <functional>
#include <optional>

struct SaveTarget {
    std::optional<QString> path; // the file to write; none: write nothing
    bool asked = false; // whether the replace question was put
};

// `exists` tells whether a file of the given path exists; `replace` puts the
// replace question about the given path and returns true on Yes. It is called
// at most once, and only when the target exists.
// Whether the folder holds an entry of this name of any kind: a file, a
// folder, a link, also one that points nowhere (writing through it would
// create a file somewhere else).
bool NameExists(const QString &path);

SaveTarget ChooseSaveTarget(const QString &chosen, const QString &extension,
                            const std::function<bool(const QString &)> &exists,
                            const std::function<bool(const QString &)> &replace);
