// The export in other tools' formats: the colours as CSS custom properties,
// design tokens, a Tailwind CSS fragment or a GIMP palette, the format
// chosen by the save dialog's file type.
#include "base/SaveOrThrow.h"
#include "editor/Unit1.h"
#include "output/ColourFormats.h"
#include "platform/Platform.h"

#include <QFileInfo>

namespace {

struct FormatFilter {
    ColourFormat format;
    const char *description;
    const char *patterns;
};

// One entry of the save dialog a format, in the order of FilterIndex.
constexpr FormatFilter FormatFilters[] = {
    {ColourFormat::Vars, "CSS 变量 (*.css)", "*.css"},
    {ColourFormat::Dtcg, "设计令牌 DTCG (*.tokens.json)", "*.tokens.json;*.json"},
    {ColourFormat::Tailwind, "Tailwind CSS v4 (*.css)", "*.css"},
    {ColourFormat::Gpl, "GIMP 调色板 (*.gpl)", "*.gpl"},
};

QString Filter()
{
    QStringList entries;
    for (const FormatFilter &filter : FormatFilters)
        entries << QString::fromUtf8(filter.description) + u'|' + QLatin1String(filter.patterns);
    return entries.join(u'|');
}

} // namespace

void TForm1::N21Click()
{
    SaveDialog1->Filter = Filter();
    if (!SaveDialog1->Execute())
        return;
    const int index = qBound(1, SaveDialog1->FilterIndex, int(std::size(FormatFilters))) - 1;
    const ColourFormat format = FormatFilters[index].format;

    // The same question and the same rule for the name as the CSS export.
    const std::optional<QString> path = ChosenSavePath(u'.' + QLatin1String(ColourFormatExtension(format)));
    if (!path)
        return;
    // The formats draw the modern bar whatever the View menu's form: the
    // modern style window's choices and twin hold for them.
    const ModernStyle style = ModernOptionsWithTwin();
    // A palette is named after its file, as GIMP names one it imports.
    const FormatColours colours{FieldTexts(), style, QFileInfo(*path).completeBaseName()};
    SaveOrThrow(*path, ColourFormatText(format, colours), CannotCreateFile, SaveFault);
}
