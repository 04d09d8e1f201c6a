#include "platform/Fonts.h"

#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <thread>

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

namespace {
// Joined at the latest when the program ends, also on a path that never
// makes a window (a second copy refused at start).
struct WarmUpThread {
    std::thread thread;
    ~WarmUpThread()
    {
        if (thread.joinable())
            thread.join();
    }
};
std::thread &WarmUp()
{
    static WarmUpThread warmUp;
    return warmUp.thread;
}
} // namespace

void StartFontWarmUp()
{
    if (WarmUp().joinable())
        return;
    WarmUp() = std::thread([] {
        // The configuration and the font caches (the cost Qt would pay at the
        // first label), then one match of the interface face for Chinese,
        // which pages in what the first Chinese text needs.
        if (!FcInit())
            return;
        FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("AR PL UMing CN:lang=zh-cn"));
        if (!pattern)
            return;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcFontSet *fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result))
            FcFontSetDestroy(fonts);
        FcPatternDestroy(pattern);
    });
}

void FinishFontWarmUp()
{
    if (WarmUp().joinable())
        WarmUp().join();
}
