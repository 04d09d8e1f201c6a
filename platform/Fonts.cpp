#include "platform/Platform.h"

#include <QStringList>

namespace {
const QStringList songFaces = {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                               QStringLiteral("Noto Serif CJK SC"), QStringLiteral("DejaVu Sans")};
const QStringList sansFaces = {QStringLiteral("DejaVu Sans"), QStringLiteral("AR PL UMing CN")};
} // namespace

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("宋体"), songFaces);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), songFaces);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sansFaces);
}

QFont SongFont(int pixelHeight)
{
    QFont font;
    QStringList families{QStringLiteral("宋体")};
    families += songFaces;
    font.setFamilies(families);
    font.setPixelSize(pixelHeight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont SansSerifFont(int pixelHeight)
{
    QFont font;
    QStringList families{QStringLiteral("MS Sans Serif")};
    families += sansFaces;
    font.setFamilies(families);
    font.setPixelSize(pixelHeight);
    return font;
}
