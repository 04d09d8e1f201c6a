#pragma once
// Colour sets for tests, written by part so that a part added to the table
// cannot shift another: Parts({{ColourPart::Face, "3366CC"}, {ColourPart::Track, "C0C0C0"}}).
// A file's lines, which do come in an order, go through LinesOf with the
// parts that the file keeps.

#include "base/ColourParts.h"
#include "base/ModernStyle.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

struct PartText {
    ColourPart part;
    QString text;

    PartText(ColourPart p, const char *t)
        : part(p)
        , text(QString::fromUtf8(t))
    {}
    PartText(ColourPart p, QString t)
        : part(p)
        , text(std::move(t))
    {}
};

// The texts given, every other part empty. A part given twice is a mistake in
// the test.
inline SlotTexts Parts(std::initializer_list<PartText> texts)
{
    SlotTexts set;
    PartSet<bool> given;
    for (const PartText &t : texts) {
        if (given[t.part])
            throw std::logic_error(std::string("part given twice: ") + InfoOf(t.part).name);
        given[t.part] = true;
        set[t.part] = t.text;
    }
    return set;
}

// Line k of a file that keeps `parts` is the text of parts[k]; lines the
// list does not reach are empty. More lines than parts is a mistake.
template <std::size_t N> SlotTexts LinesOf(const std::array<ColourPart, N> &parts, const QStringList &lines)
{
    if (std::size_t(lines.size()) > N)
        throw std::logic_error("more lines than the file keeps parts");
    SlotTexts set;
    for (std::size_t k = 0; k < std::size_t(lines.size()); ++k)
        set[parts[k]] = lines[qsizetype(k)];
    return set;
}

// "face", "dark shadow" ...: for the messages of failed expectations.
inline const char *PartName(ColourPart part)
{
    return InfoOf(part).name;
}

// The modern drawing with `dark` as its dark twin, its other choices those
// of `style`.
inline ModernStyle WithTwin(const SlotTexts &dark, ModernStyle style = {})
{
    style.dark = dark;
    return style;
}
