#pragma once
// Every colour part in one table: what it is called in the window, in the
// classic stylesheet, in a page's stylesheets and on the command line, where
// its text is kept between runs, and what stands for it while it is unset.
// Counts, orders and loops over colours are read from here, never written
// as 7 or 8.
//
// The parts 1 to 8 are the colour slots of the main window (1 highlight,
// 2 arrow, 3 dark shadow, 4 face, 5 3D light, 6 shadow, 7 track, 8 base), the
// fields Edit1 ... Edit8. A new part takes the next number: one more
// enumerator and one more row, in the same order.

#include "base/HexColour.h"

#include <QString>
#include <array>
#include <cstddef>
#include <optional>

enum class ColourPart { Highlight = 1, Arrow, DarkShadow, Face, Light3d, Shadow, Track, Base };

// Where a part's text is kept between runs; a part may be kept in several.
// The list file and scheme files hold one line a part, in table order.
enum StoredIn : unsigned {
    NotStored = 0,
    InListFile = 1u << 0, // each scheme of "type.lis", after its name
    InSchemeFile = 1u << 1, // ".tvf"
    InSettings = 1u << 2, // the settings file, at `settingsSection`/`settingsKey`
};

struct ColourPartInfo {
    ColourPart part;
    const char *field; // the design name of the control that holds its text
    const char *name; // as the command-line tool and the contrast notes name it
    // Its line of the classic rule exactly as written, up to the colour
    // ("SCROLLBAR-FACE-COLOR:#"), and the line's place in the rule, 0 first;
    // null and -1 for a part that the classic rule does not carry.
    const char *propertyText;
    int propertyRow;
    // The classic property as a page's stylesheet names it, in lower case;
    // null with `propertyText`.
    const char *cssProperty;
    unsigned storedIn;
    const char *settingsSection;
    const char *settingsKey;
    // What a reset writes into the field before it empties it.
    const char *resetText;
    // The classic system colour that a bar is drawn in while the part is not
    // given; none where the drawing makes it of others (the checkered track)
    // or where it only stands in for others (the base colour).
    std::optional<Rgb> unsetColour;
};

inline constexpr unsigned InEveryFile = InListFile | InSchemeFile | InSettings;

inline constexpr std::array ColourParts{
    ColourPartInfo{ColourPart::Highlight, "Edit1", "highlight", "SCROLLBAR-HIGHLIGHT-COLOR:#", 1,
                   "scrollbar-highlight-color", InEveryFile, "Form", "Edit1", "ffffff", 0xFFFFFF},
    ColourPartInfo{ColourPart::Arrow, "Edit2", "arrow", "SCROLLBAR-ARROW-COLOR:#", 4, "scrollbar-arrow-color",
                   InEveryFile, "Form", "Edit2", "000000", 0x000000},
    ColourPartInfo{ColourPart::DarkShadow, "Edit3", "dark shadow", "SCROLLBAR-DARKSHADOW-COLOR:#", 6,
                   "scrollbar-darkshadow-color", InEveryFile, "Form", "Edit3", "000000", 0x404040},
    ColourPartInfo{ColourPart::Face, "Edit4", "face", "SCROLLBAR-FACE-COLOR:#", 0, "scrollbar-face-color",
                   InEveryFile, "Form", "Edit4", "D4D0C8", 0xD4D0C8},
    ColourPartInfo{ColourPart::Light3d, "Edit5", "3D light", "SCROLLBAR-3DLIGHT-COLOR:#", 3,
                   "scrollbar-3dlight-color", InEveryFile, "Form", "Edit5", "D4D0C8", 0xD4D0C8},
    ColourPartInfo{ColourPart::Shadow, "Edit6", "shadow", "SCROLLBAR-SHADOW-COLOR:#", 2, "scrollbar-shadow-color",
                   InEveryFile, "Form", "Edit6", "808080", 0x808080},
    ColourPartInfo{ColourPart::Track, "Edit7", "track", "SCROLLBAR-TRACK-COLOR:#", 5, "scrollbar-track-color",
                   InEveryFile, "Form", "Edit7", "C0C0C0", std::nullopt},
    // Only the code view and the preview page carry the base colour, and
    // nothing keeps it: it is a way of typing the others.
    ColourPartInfo{ColourPart::Base, "Edit8", "base", "SCROLLBAR-BASE-COLOR: #", 7, "scrollbar-base-color",
                   NotStored, nullptr, nullptr, "D4D0C8", std::nullopt},
};

inline constexpr int ColourPartCount = int(ColourParts.size());

constexpr const ColourPartInfo &InfoOf(ColourPart part)
{
    return ColourParts[std::size_t(int(part) - 1)];
}

constexpr ColourPart PartAt(int number)
{
    return ColourPart(number);
}

namespace colour_parts_detail {

consteval bool RowsInPartOrder()
{
    for (int i = 0; i < ColourPartCount; ++i) {
        if (int(ColourParts[std::size_t(i)].part) != i + 1)
            return false;
    }
    return true;
}

consteval int CountWhere(unsigned store)
{
    int count = 0;
    for (const ColourPartInfo &info : ColourParts)
        count += (info.storedIn & store) != 0;
    return count;
}

template <unsigned Store>
consteval auto PartsWhere()
{
    std::array<ColourPart, std::size_t(CountWhere(Store))> parts{};
    std::size_t n = 0;
    for (const ColourPartInfo &info : ColourParts) {
        if (info.storedIn & Store)
            parts[n++] = info.part;
    }
    return parts;
}

consteval int ClassicCount()
{
    int count = 0;
    for (const ColourPartInfo &info : ColourParts)
        count += info.propertyText != nullptr;
    return count;
}

consteval auto ClassicOrder()
{
    std::array<ColourPart, std::size_t(ClassicCount())> rows{};
    std::array<bool, std::size_t(ClassicCount())> taken{};
    for (const ColourPartInfo &info : ColourParts) {
        if (!info.propertyText)
            continue;
        if (info.propertyRow < 0 || info.propertyRow >= ClassicCount() || taken[std::size_t(info.propertyRow)])
            throw "the classic rows must number 0 to one less than their count, each once";
        taken[std::size_t(info.propertyRow)] = true;
        rows[std::size_t(info.propertyRow)] = info.part;
    }
    return rows;
}

} // namespace colour_parts_detail

static_assert(colour_parts_detail::RowsInPartOrder(), "row k of ColourParts must be part k + 1");

// The parts that each file keeps, in table order: the lines of a scheme in
// the list file after its name, the lines of a scheme file, the settings
// file's colour keys.
inline constexpr auto ListFileParts = colour_parts_detail::PartsWhere<InListFile>();
inline constexpr auto SchemeFileParts = colour_parts_detail::PartsWhere<InSchemeFile>();
inline constexpr auto SettingsParts = colour_parts_detail::PartsWhere<InSettings>();

// The parts of the classic rule in the order of its lines.
inline constexpr auto ClassicPropertyOrder = colour_parts_detail::ClassicOrder();

// The main window's colour slots are the parts, by number; the base colour
// stands in for the others while it is used.
inline constexpr int SlotCount = ColourPartCount;
inline constexpr int BaseSlot = int(ColourPart::Base);

// One value for each part, indexed by the part or by its number (a slot).
// Not an aggregate, so that no list of values in some order can fill it.
template <typename T>
struct PartSet {
    PartSet() = default;

    std::array<T, ColourPartCount> value{};

    T &operator[](ColourPart part) { return value.at(std::size_t(int(part) - 1)); }
    const T &operator[](ColourPart part) const { return value.at(std::size_t(int(part) - 1)); }
    T &operator[](int number) { return value.at(std::size_t(number - 1)); }
    const T &operator[](int number) const { return value.at(std::size_t(number - 1)); }
    bool operator==(const PartSet &) const = default;
};

// The texts of the fields, read at the moment a command runs, and what the
// files hold: a file's reader fills the parts that the file keeps and leaves
// the others empty; its writer writes those parts alone.
using SlotTexts = PartSet<QString>;
