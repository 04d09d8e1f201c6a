#pragma once
// What the preview pages add so that the author sees the bar chosen: with
// a scope, a box that the scope matches (made from one of its selectors: a
// tag, classes, an id, attributes), or where no selector can be given to an
// element alone, a box of ours that the chosen bar is drawn on, with a note
// line saying which; and for the browser's page, the switches that put
// <html> into each theme (the class or attribute of a selector, or the
// colour scheme).

#include "base/ColourParts.h"
#include "base/ModernStyle.h"
#include "base/StylesheetForm.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// What an element must carry to match a compound selector by itself.
struct ElementMatch {
    QString tag; // lower case; empty for any element
    QStringList classes;
    QString id;
    QList<QPair<QString, QString>> attributes; // name, value (empty: only there)
    bool operator==(const ElementMatch &) const = default;
};

// The element for one selector of an accepted list, or nothing where it
// needs more than itself (a combinator, a pseudo-class, an attribute
// operator other than "=", the universal selector) or names an element
// that cannot be a scrolling box.
std::optional<ElementMatch> ElementFor(const QString &selector);

// The id of our own box where no selector can be matched.
inline constexpr char SampleBoxId[] = "tavrel-sample";

struct ScopeSample {
    QString matched; // the scope's selector the box matches; empty: our own box
    QString element; // the box, its content inside
    QString note; // one line for above or below the box
    // With no selector matched: a STYLE element that draws the chosen bar on
    // our box; empty otherwise.
    QStringList styleLines;
};

// The sample for the style's scope, the box given `boxStyle` (its size and
// place; the box scrolls both ways) and `content`, which must be phrasing
// content (it may stand in a P element); nothing without a scope.
std::optional<ScopeSample> SampleForScope(const SlotTexts &texts, const ModernStyle &style, const QString &boxStyle,
                                          const QString &content);

// One button of the browser page's theme row: its caption, and what it puts
// on <html> after taking off what every other button put there; or, where
// the page cannot put itself into that theme, the reason it shows instead.
struct ThemeSwitch {
    QString caption; // 浅色, 深色, or the theme's selector
    QStringList classes;
    QString id;
    QList<QPair<QString, QString>> attributes;
    QString colorScheme; // "dark", "light" or empty
    QString cannot; // shown instead of switching
};

// The row: 浅色, then 深色 with a twin, then each named theme; empty when
// there is nothing to switch.
QList<ThemeSwitch> ThemeSwitches(const ModernStyle &style);

// The row as markup and its small script: buttons that switch <html> and a
// span that says what the last one did.
QString ThemeSwitchMarkup(const QList<ThemeSwitch> &switches);

// The preview page (PreviewLines) with the sample of the scope at the top
// of its body, where the small preview window shows it; the same page
// without a scope.
QStringList ScopedPreviewLines(const SlotTexts &texts, StylesheetForm form, const ModernStyle &style);
