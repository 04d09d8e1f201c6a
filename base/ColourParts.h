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

enum class ColourPart { Highlight = 1, Arrow, DarkShadow, Face, Light3d, Shadow, Track, Base, Hover, Pressed, Corner, Page };

// The window whose field holds a part's text: the main window's colour slots,
// or the modern style window's state colours.
enum class PartWindow { Main, ModernStyle };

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
    const char *propertyText = nullptr;
    int propertyRow = -1;
    // The classic property as a page's stylesheet names it, in lower case;
    // null with `propertyText`.
    const char *cssProperty = nullptr;
    unsigned storedIn = NotStored;
    const char *settingsSection = nullptr;
    const char *settingsKey = nullptr;
    // What a reset writes into the field before it empties it.
    const char *resetText = "";
    // The classic system colour that a bar is drawn in while the part is not
    // given; none where the drawing makes it of others (the checkered track)
    // or where it only stands in for others (the base colour), and none for
    // a state colour, which is simply not drawn while unset.
    std::optional<Rgb> unsetColour = std::nullopt;
    PartWindow window = PartWindow::Main;
    // How each format names the part, null where the format leaves it out:
    // the custom property after "--tavrel-" (vars, and the Tailwind
    // utility's own copy), the design token, the Tailwind theme key after
    // "--color-tavrel-", the palette row.
    const char *variable = nullptr;
    const char *token = nullptr;
    const char *tailwindKey = nullptr;
    const char *paletteRow = nullptr;
    // A modern style part while it is not chosen: drawn in another part's
    // colour, or (none) not drawn at all, as a state.
    std::optional<ColourPart> unsetDrawnAs = std::nullopt;
    // For a face that the thumb takes in a state: the contrast check's pair
    // ("thumb-hover") and the word its comment starts with ("Hovered"); null
    // for a part that draws no boundary of a control.
    const char *contrastPair = nullptr;
    const char *contrastWord = nullptr;
    // For such a face: the pseudo-class of the state, after which the thumb
    // and the buttons take it (":hover"); null for any other part.
    const char *statePseudoClass = nullptr;
    // What the command-line help says of a modern style part's option.
    const char *optionHelp = nullptr;
    // For a colour that the bar stands on rather than draws (the page): the
    // name after "thumb-" and "track-" of the check's pairs of the thumb and
    // the track against it; null for the others.
    const char *backdropName = nullptr;
};

inline constexpr unsigned InEveryFile = InListFile | InSchemeFile | InSettings;

inline constexpr std::array ColourParts{
    ColourPartInfo{.part = ColourPart::Highlight,
                   .field = "Edit1",
                   .name = "highlight",
                   .propertyText = "SCROLLBAR-HIGHLIGHT-COLOR:#",
                   .propertyRow = 1,
                   .cssProperty = "scrollbar-highlight-color",
                   .storedIn = InEveryFile,
                   .settingsSection = "Form",
                   .settingsKey = "Edit1",
                   .resetText = "ffffff",
                   .unsetColour = 0xFFFFFF,
                   .variable = "highlight",
                   .token = "highlight",
                   .tailwindKey = "highlight",
                   .paletteRow = "highlight"},
    ColourPartInfo{.part = ColourPart::Arrow,
                   .field = "Edit2",
                   .name = "arrow",
                   .propertyText = "SCROLLBAR-ARROW-COLOR:#",
                   .propertyRow = 4,
                   .cssProperty = "scrollbar-arrow-color",
                   .storedIn = InEveryFile,
                   .settingsSection = "Form",
                   .settingsKey = "Edit2",
                   .resetText = "000000",
                   .unsetColour = 0x000000,
                   .variable = "arrow",
                   .token = "arrow",
                   .tailwindKey = "arrow",
                   .paletteRow = "arrow"},
    ColourPartInfo{.part = ColourPart::DarkShadow,
                   .field = "Edit3",
                   .name = "dark shadow",
                   .propertyText = "SCROLLBAR-DARKSHADOW-COLOR:#",
                   .propertyRow = 6,
                   .cssProperty = "scrollbar-darkshadow-color",
                   .storedIn = InEveryFile,
                   .settingsSection = "Form",
                   .settingsKey = "Edit3",
                   .resetText = "000000",
                   .unsetColour = 0x404040,
                   .variable = "darkshadow",
                   .token = "darkshadow",
                   .tailwindKey = "darkshadow",
                   .paletteRow = "dark shadow"},
    ColourPartInfo{.part = ColourPart::Face,
                   .field = "Edit4",
                   .name = "face",
                   .propertyText = "SCROLLBAR-FACE-COLOR:#",
                   .propertyRow = 0,
                   .cssProperty = "scrollbar-face-color",
                   .storedIn = InEveryFile,
                   .settingsSection = "Form",
                   .settingsKey = "Edit4",
                   .resetText = "D4D0C8",
                   .unsetColour = 0xD4D0C8,
                   .variable = "face",
                   .token = "face",
                   .tailwindKey = "face",
                   .paletteRow = "face"},
    ColourPartInfo{.part = ColourPart::Light3d,
                   .field = "Edit5",
                   .name = "3D light",
                   .propertyText = "SCROLLBAR-3DLIGHT-COLOR:#",
                   .propertyRow = 3,
                   .cssProperty = "scrollbar-3dlight-color",
                   .storedIn = InEveryFile,
                   .settingsSection = "Form",
                   .settingsKey = "Edit5",
                   .resetText = "D4D0C8",
                   .unsetColour = 0xD4D0C8,
                   .variable = "3dlight",
                   .token = "3dlight",
                   .tailwindKey = "3dlight",
                   .paletteRow = "3D light"},
    ColourPartInfo{.part = ColourPart::Shadow,
                   .field = "Edit6",
                   .name = "shadow",
                   .propertyText = "SCROLLBAR-SHADOW-COLOR:#",
                   .propertyRow = 2,
                   .cssProperty = "scrollbar-shadow-color",
                   .storedIn = InEveryFile,
                   .settingsSection = "Form",
                   .settingsKey = "Edit6",
                   .resetText = "808080",
                   .unsetColour = 0x808080,
                   .variable = "shadow",
                   .token = "shadow",
                   .tailwindKey = "shadow",
                   .paletteRow = "shadow"},
    ColourPartInfo{.part = ColourPart::Track,
                   .field = "Edit7",
                   .name = "track",
                   .propertyText = "SCROLLBAR-TRACK-COLOR:#",
                   .propertyRow = 5,
                   .cssProperty = "scrollbar-track-color",
                   .storedIn = InEveryFile,
                   .settingsSection = "Form",
                   .settingsKey = "Edit7",
                   .resetText = "C0C0C0",
                   .unsetColour = std::nullopt,
                   .variable = "track",
                   .token = "track",
                   .tailwindKey = "track",
                   .paletteRow = "track"},
    // Only the code view and the preview page carry the base colour, and
    // nothing keeps it: it is a way of typing the others.
    ColourPartInfo{.part = ColourPart::Base,
                   .field = "Edit8",
                   .name = "base",
                   .propertyText = "SCROLLBAR-BASE-COLOR: #",
                   .propertyRow = 7,
                   .cssProperty = "scrollbar-base-color",
                   .storedIn = NotStored,
                   .settingsSection = nullptr,
                   .settingsKey = nullptr,
                   .resetText = "D4D0C8",
                   .unsetColour = std::nullopt,
                   .paletteRow = "base"},
    // The modern form's thumb and arrow buttons under the pointer and held
    // down: only the settings keep them, and only that form draws them.
    ColourPartInfo{.part = ColourPart::Hover,
                   .field = "Edit1",
                   .name = "hover",
                   .storedIn = InSettings,
                   .settingsSection = "Modern",
                   .settingsKey = "Hover",
                   .window = PartWindow::ModernStyle,
                   .variable = "hover",
                   .token = "hover",
                   .tailwindKey = "hover",
                   .paletteRow = "hover",
                   .contrastPair = "thumb-hover",
                   .contrastWord = "Hovered",
                   .statePseudoClass = ":hover",
                   .optionHelp = "thumb and arrow buttons under the pointer"},
    ColourPartInfo{.part = ColourPart::Pressed,
                   .field = "Edit2",
                   .name = "pressed",
                   .storedIn = InSettings,
                   .settingsSection = "Modern",
                   .settingsKey = "Pressed",
                   .window = PartWindow::ModernStyle,
                   .variable = "pressed",
                   .token = "pressed",
                   .tailwindKey = "pressed",
                   .paletteRow = "pressed",
                   .contrastPair = "thumb-pressed",
                   .contrastWord = "Pressed",
                   .statePseudoClass = ":active",
                   .optionHelp = "thumb and arrow button held down"},
    // The corner where the two bars meet: drawn in the face colour while
    // unset, as the classic bar draws it; it bounds no control, so the
    // contrast check leaves it out.
    ColourPartInfo{.part = ColourPart::Corner,
                   .field = "Edit4",
                   .name = "corner",
                   .storedIn = InSettings,
                   .settingsSection = "Modern",
                   .settingsKey = "Corner",
                   .window = PartWindow::ModernStyle,
                   .variable = "corner",
                   .token = "corner",
                   .tailwindKey = "corner",
                   .paletteRow = "corner",
                   .unsetDrawnAs = ColourPart::Face,
                   .optionHelp = "the corner where the two bars meet"},
    // The page behind the bars: nothing draws it, no format names it; the
    // check holds the thumb and the track against it.
    ColourPartInfo{.part = ColourPart::Page,
                   .field = "Edit5",
                   .name = "page-colour",
                   .storedIn = InSettings,
                   .settingsSection = "Modern",
                   .settingsKey = "Page",
                   .window = PartWindow::ModernStyle,
                   .optionHelp = "the page behind the bars, for --check",
                   .backdropName = "page"},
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

consteval int CountWhere(unsigned store, PartWindow window)
{
    int count = 0;
    for (const ColourPartInfo &info : ColourParts)
        count += (info.storedIn & store) != 0 && info.window == window;
    return count;
}

template <unsigned Store, PartWindow Window = PartWindow::Main>
consteval auto PartsWhere()
{
    std::array<ColourPart, std::size_t(CountWhere(Store, Window))> parts{};
    std::size_t n = 0;
    for (const ColourPartInfo &info : ColourParts) {
        if ((info.storedIn & Store) && info.window == Window)
            parts[n++] = info.part;
    }
    return parts;
}

template <PartWindow Window>
consteval auto PartsIn()
{
    constexpr int count = [] {
        int n = 0;
        for (const ColourPartInfo &info : ColourParts)
            n += info.window == Window;
        return n;
    }();
    std::array<ColourPart, std::size_t(count)> parts{};
    std::size_t n = 0;
    for (const ColourPartInfo &info : ColourParts) {
        if (info.window == Window)
            parts[n++] = info.part;
    }
    return parts;
}

consteval int MainWindowCount()
{
    int count = 0;
    for (const ColourPartInfo &info : ColourParts)
        count += info.window == PartWindow::Main;
    return count;
}

consteval bool MainWindowPartsFirst()
{
    for (int i = 0; i < ColourPartCount; ++i) {
        if ((ColourParts[std::size_t(i)].window == PartWindow::Main) != (i < MainWindowCount()))
            return false;
    }
    return true;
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

consteval auto FormatOrder()
{
    std::array<ColourPart, std::size_t(ColourPartCount)> parts{};
    std::size_t n = 0;
    for (ColourPart part : ClassicOrder())
        parts[n++] = part;
    for (const ColourPartInfo &info : ColourParts) {
        if (!info.propertyText)
            parts[n++] = info.part;
    }
    return parts;
}

// What the formats and the modern drawing read of a row holds together: the
// Tailwind utility reads its colours through the variables, and a part drawn
// in another's colour while unset is a modern style part that takes the
// colour of a part the drawing always has.
consteval bool FormatAndDrawingColumnsAgree()
{
    for (const ColourPartInfo &info : ColourParts) {
        if (info.tailwindKey && !info.variable)
            return false;
        if (info.unsetDrawnAs
            && (info.window != PartWindow::ModernStyle || ColourParts[std::size_t(int(*info.unsetDrawnAs) - 1)].window
                                                              != PartWindow::Main))
            return false;
        if ((info.contrastPair == nullptr) != (info.contrastWord == nullptr))
            return false;
    }
    return true;
}

} // namespace colour_parts_detail

static_assert(colour_parts_detail::FormatAndDrawingColumnsAgree(),
              "a Tailwind key needs a variable; an unset part is drawn as a main window part; a contrast pair has "
              "its word");
static_assert(colour_parts_detail::RowsInPartOrder(), "row k of ColourParts must be part k + 1");
static_assert(colour_parts_detail::MainWindowPartsFirst(), "the main window's parts come first");

// The parts that each file keeps, in table order: the lines of a scheme in
// the list file after its name, the lines of a scheme file, the settings
// file's colour keys of the main window and those of the modern style window.
inline constexpr auto ListFileParts = colour_parts_detail::PartsWhere<InListFile>();
inline constexpr auto SchemeFileParts = colour_parts_detail::PartsWhere<InSchemeFile>();
inline constexpr auto SettingsParts = colour_parts_detail::PartsWhere<InSettings>();
inline constexpr auto ModernSettingsParts = colour_parts_detail::PartsWhere<InSettings, PartWindow::ModernStyle>();
// The modern style window's colours, in table order.
inline constexpr auto ModernStyleParts = colour_parts_detail::PartsIn<PartWindow::ModernStyle>();

// The parts of the classic rule in the order of its lines.
inline constexpr auto ClassicPropertyOrder = colour_parts_detail::ClassicOrder();
// The order in which the formats list the parts they name: the classic
// rule's, then the others in table order.
inline constexpr auto FormatPartOrder = colour_parts_detail::FormatOrder();

// The main window's colour slots are its parts, by number (they come first);
// the base colour stands in for the others while it is used.
inline constexpr int SlotCount = colour_parts_detail::MainWindowCount();
inline constexpr int BaseSlot = int(ColourPart::Base);

// One value for each part, indexed by the part or by its number (a slot).
// Not an aggregate, so that no list of values in some order can fill it.
template <typename T> struct PartSet {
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

// Colours by part, unset where a part has none.
using PartColours = PartSet<std::optional<Rgb>>;
