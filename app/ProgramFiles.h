#pragma once
// Where the program keeps its own files. The settings file, the scheme list
// and the default preview page lie in the files folder: the program folder
// itself, so that they do not depend on the folder the program was started
// from, or, when the program folder cannot be written (a system-wide
// installation), the user's own store, which the start decides on once
// (platform/UserStore).

#include <QString>

// The settings file of the executable at `executablePath`: the text after the
// last dot of the file name replaced by "INI", or ".INI" appended when the
// name has no dot ("/opt/tavrel/tavrel" gives "/opt/tavrel/tavrel.INI").
QString SettingsPathFor(const QString &executablePath);

// The running executable's full path, or the path set for tests.
QString ProgramFilePath();
// The folder of ProgramFilePath(): the shipped files, read only.
QString ProgramFolder();

// The folder of the files the program writes: ProgramFolder() unless
// SetFilesFolder chose another.
QString FilesFolder();
// Makes `folder` the files folder; an empty text makes it the program folder again.
void SetFilesFolder(const QString &folder);

// The settings file in the files folder, named after the executable.
QString SettingsFilePath();
// The scheme list "type.lis" in the files folder.
QString SchemeListPath();
// The preview page used when the settings give none, "preview/preview.htm"
// in the files folder, beside the pictures the page shows.
QString DefaultPreviewPagePath();

// The per-user store for the values of XDG_DATA_HOME and HOME:
// "$XDG_DATA_HOME/tavrel", or "$HOME/.local/share/tavrel" when XDG_DATA_HOME
// is unset, empty or relative (which the XDG rules say to ignore). Empty when
// neither gives an absolute folder.
QString UserStoreFor(const QString &xdgDataHome, const QString &home);

// Makes the functions above act as if the executable were `executablePath`
// (tests point it into a temporary folder), with the files folder back at
// the program folder; an empty path undoes it.
void SetProgramFilePathForTesting(const QString &executablePath);
