#pragma once
// The per-user store. A program folder that its user cannot write (a
// system-wide installation) would never keep a setting, a scheme or a
// preview page; then the files the program writes live in the user's own
// folder instead, seeded once from the program folder's copies. The start
// decides this once; every path rule asks app/ProgramFiles, which follows it.

#include <QString>
#include <QStringList>

// The files a new store is given, relative to the program folder, when the
// program folder has them: the scheme list, the preview pictures, and the
// settings file named `settingsName`.
QStringList SeededFiles(const QString &settingsName);

// Whether this user can create and replace files in `folder`: the system
// allows it, and the folder has a write permission bit at all (the program's
// safe writes refuse a folder without one, whoever the user is).
bool FolderWritable(const QString &folder);

// The files folder for a program folder and a store: the program folder when
// it is writable or no store is known; otherwise the store, created when
// missing and given a copy of each seeded file it lacks, so that a newer
// installation never overwrites the user's own files. When the store cannot
// be made writable, the program folder, whose writes then report their
// failures as before.
QString ChooseFilesFolder(const QString &programFolder, const QString &settingsName, const QString &store);

// The decision for the running program, with the store that XDG_DATA_HOME
// and HOME give; makes it the files folder (SetFilesFolder). Run once, at start.
void UseUserStoreWhereNeeded();
