#pragma once
// Lookup of any top-level window of the display by its exact title, whichever
// program made it and whether or not it is mapped.

#include <QString>

// False when there is no X display (as on the offscreen test platform).
bool FindWindowByTitle(const QString &title);
