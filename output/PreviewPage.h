#pragma once
// Where the preview page is written and shown: the `path` key of the
// settings file, or, when the installation left it missing or empty, the
// page "preview/preview.htm" in the files folder (app/ProgramFiles), beside
// the pictures "1.GIF" and "ad.GIF" that the program folder carries and a
// per-user store is given a copy of.

#include <QString>

// The page for a configured path (as read, possibly empty).
QString PreviewPagePath(const QString &configured);

// Reads section `path`, key `path` of the settings file and applies the rule above.
QString ReadPreviewPagePath(const QString &settingsFile);
