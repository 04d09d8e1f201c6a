/*
 * A picture is stored as a header followed by raw pixel lines, copied into a QImage once the
 * header agrees with the image Qt lays out. The pixmap and icon functions build on that, so a
 * picture that is absent or does not match comes out null.
 */
#include "widgets/ProgramPicture.h"

#include "base/PicturePixels.h"

#include <QResource>

#include <cstring>

QImage ProgramImage(QStringView name)
{
    const QResource resource(QLatin1String(":/") + name.toString() + QLatin1String(PicturePixels::Suffix));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const QByteArray::size_type size = resource.size();
    PicturePixels::Header header{};
    if (size < qint64(sizeof header))
        return {};
    const uchar *data = resource.data();
    std::memcpy(&header, data, sizeof header);
    QImage image(int(header.width), int(header.height), QImage::Format(header.format));
    // One copy moves all lines, so the stored padding must equal QImage's, which fills lines up to
    // four-byte multiples: 3 pixels of 3 bytes take 12 bytes, not 9.
    if (header.magic != PicturePixels::Magic || image.isNull() || qsizetype(header.bytesPerLine) != image.bytesPerLine()
        || size - qint64(sizeof header) != image.sizeInBytes())
        return {};
    // Copied out: the resource's bytes need not be aligned as QImage wants them.
    std::memcpy(image.bits(), data + sizeof header, size_t(image.sizeInBytes()));
    return image;
}

QPixmap ProgramPicture(QStringView name)
{
    return QPixmap::fromImage(ProgramImage(name), Qt::NoFormatConversion);
}

QIcon ProgramIcon(QStringView name)
{
    QIcon icon(ProgramPicture(name));
    QPixmap twice = ProgramPicture(name.toString() + QLatin1String("@2x"));
    if (!twice.isNull()) {
        // With ratio 2, a picture 48 pixels wide counts as 24 wide.
        twice.setDevicePixelRatio(2);
        icon.addPixmap(twice);
    }
    return icon;
}
