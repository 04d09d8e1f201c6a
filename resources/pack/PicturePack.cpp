// Turns the program's pictures into ready pixels at build time, so that the
// program shows them at start-up without a decoder or an image-format plugin.
//
//   tavrel_picture_pack <output folder> <resources folder> <picture>...
//
// Each picture (a path under the resources folder, "frame/LeftImage.png")
// becomes "<output folder>/frame/LeftImage.pixels": the header below, then
// the rows as QImage holds them, in the format that the program's pixmaps
// take (premultiplied where the picture has transparency), so that nothing
// is converted when the program shows it.
#include "base/PicturePixels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <resources folder> <picture>...\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QDir resources(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        QImage image(resources.filePath(name));
        if (image.isNull()) {
            std::fprintf(stderr, "%s: cannot read the picture\n", qPrintable(resources.filePath(name)));
            return 1;
        }
        image =
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        const QString target = output.filePath(QFileInfo(name).path() + u'/' + QFileInfo(name).completeBaseName()
                                               + QLatin1String(PicturePixels::Suffix));
        QDir().mkpath(QFileInfo(target).path());
        const PicturePixels::Header header{PicturePixels::Magic, quint32(image.width()), quint32(image.height()),
                                           quint32(image.format()), quint32(image.bytesPerLine())};
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(&header), sizeof header) != qint64(sizeof header)
            || file.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()) != image.sizeInBytes()
            || !file.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
