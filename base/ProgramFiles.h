#pragma once
// Where the program keeps its own files: the settings file and the scheme
// list lie beside the executable, so they do not depend on the folder the
// program was started from.

#include <QString>

// The settings file of the executable at `executablePath`: the text after the
// last dot of the file name replaced by "INI", or ".INI" appended when the
// name has no dot ("/opt/tavrel/tavrel" gives "/opt/tavrel/tavrel.INI").
QString SettingsPathFor(const QString &executablePath);

// The running executable's full path, or the path set for tests.
QString ProgramFilePath();
// The folder of ProgramFilePath().
QString ProgramFolder();

// The settings file beside the executable.
QString SettingsFilePath();
// The scheme list "type.lis" in the program folder.
QString SchemeListPath();

// Makes the functions above act as if the executable were `executablePath`
// (tests point it into a temporary folder); an empty path undoes it.
void SetProgramFilePathForTesting(const QString &executablePath);
