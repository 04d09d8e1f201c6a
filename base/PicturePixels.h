#pragma once
// The layout of a picture compiled into the program as ready pixels: this
// header, then `height` rows of `bytesPerLine` bytes in QImage format `format`.
// Written at build time by the picture packer (resources/pack), read by the
// program (widgets/ProgramPicture).

#include <QtGlobal>

namespace PicturePixels {

constexpr quint32 Magic = 0x58505654; // "TVPX", little-endian
constexpr const char *Suffix = ".pixels";

struct Header {
    quint32 magic;
    quint32 width;
    quint32 height;
    quint32 format;
    quint32 bytesPerLine;
};

} // namespace PicturePixels
