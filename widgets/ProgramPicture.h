#pragma once
// The program's own pictures, compiled in as ready pixels: what the windows
// show at start-up costs no decoding and no search for image-format plugins.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStringView>

// `name` as the picture's path under resources/, without its extension
// ("frame/LeftImage", "splash"). Null for a name the program does not have.
QImage ProgramImage(QStringView name);
QPixmap ProgramPicture(QStringView name);

// A picture for a button, with its twice-as-large form ("toolbar/0@2x")
// where there is one, which Qt shows on displays at twice the scale or more.
QIcon ProgramIcon(QStringView name);
