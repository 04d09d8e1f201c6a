#pragma once
// The classic scroll-bar colour properties ("scrollbar-face-color" and its
// seven sisters) as a page's stylesheets set them for its HTML and BODY
// elements, and the colours a classic scroll bar is then drawn in.
//
// Today's engines drop these properties while parsing, so they cannot be
// asked for them; the preview reads the page's own stylesheet texts instead.

#include "base/ColourParts.h"
#include "base/HexColour.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The properties one element has: a colour per part of the classic rule, or
// none (the parts that the rule does not carry stay unset).
struct ScrollbarProperties : PartSet<std::optional<Rgb>> {
    bool Empty() const;
};

// Every property inherits: what `own` leaves unset comes from `parent`.
ScrollbarProperties Inherit(const ScrollbarProperties &own, const ScrollbarProperties &parent);

// A stylesheet the page uses, in document order: the text of a <style>
// element, or the address a <link rel=stylesheet> names.
struct PageStylesheet {
    QString text;
    QString href; // set for a link; `text` is then empty
    bool operator==(const PageStylesheet &) const = default;
};

// The style elements and stylesheet links of an HTML text, skipping those
// for other media (print, say) or of another type than CSS, and anything
// inside comments and scripts.
QList<PageStylesheet> FindPageStylesheets(QStringView html);

// Whether the page renders in quirks mode: no document type, or an old or
// transitional one without a system identifier. Only there does the BODY
// rule colour the page's own scroll bars; otherwise the HTML rule does.
bool IsQuirksMode(QStringView html);

// The bytes of a linked stylesheet at an absolute address, or nothing when
// it cannot (or may not) be read.
using StylesheetReader = std::function<std::optional<QByteArray>(const QUrl &address)>;

// Reads stylesheets in document order and keeps, for HTML and BODY, the
// value of each property that wins the cascade: important over normal, then
// the more specific selector, then the later declaration. Rules count whose
// selector is HTML, BODY, "HTML BODY", "HTML > BODY" or "*" (any case);
// @media blocks count for screen and all; @import and linked sheets are read
// through the reader, relative to the sheet that names them.
class ScrollbarCascade {
public:
    explicit ScrollbarCascade(StylesheetReader reader = {});

    void AddStylesheet(QStringView css, const QUrl &base = {});
    void AddLinkedStylesheet(const QString &href, const QUrl &base);

    ScrollbarProperties Html() const { return Pick(m_html); }
    ScrollbarProperties Body() const { return Pick(m_body); }

    // Declarations met in a stylesheet: the winner for one property.
    struct Declaration {
        Rgb colour = 0;
        bool important = false;
        int specificity = 0;
        int order = 0;
    };

private:
    using Winners = PartSet<std::optional<Declaration>>;
    static ScrollbarProperties Pick(const Winners &winners);
    void ReadRules(QStringView css, const QUrl &base, int depth);
    void ReadImport(QStringView prelude, const QUrl &base, int depth);
    void ReadLinked(const QString &href, const QUrl &base, int depth);
    void Apply(QStringView selectors, QStringView block);

    StylesheetReader m_reader;
    Winners m_html;
    Winners m_body;
    int m_order = 0;
    QList<QUrl> m_reading; // sheets being read, so a loop of imports ends
};

// The colours a bar is drawn in, by part. Resolved, every part of the
// classic drawing is set, but the track while it is a 2 x 2 checkerboard of
// highlight and face, and the base colour, which only stands in for others;
// a modern style part is set where it is chosen.
struct ClassicScrollbarColours : PartColours {
    // The part's colour; 0 for a part that is unset.
    Rgb At(ColourPart part) const { return (*this)[part].value_or(0); }
};

// The classic system colours a bar takes for the properties not given.
ClassicScrollbarColours SystemScrollbarColours();

// The colours for an element's properties: those given, and for the rest
// the set derived from the base colour when there is one, otherwise the
// system colours. The derivation follows the way a widget palette is made
// from one button colour:
//   face                    = base
//   3D light and highlight  = base lightened to 150 %
//   shadow                  = base darkened to 1/1.5
//   dark shadow             = base darkened to 1/2
//   arrow                   = black on a light base (HSV value above 128), white on a dark one
//   track                   = the checkerboard of highlight and face
ClassicScrollbarColours ResolveScrollbarColours(const ScrollbarProperties &properties);


// The colours of the drawing for the field texts: the parts of the classic
// rule where they hold a colour, the rest from the base colour or the system
// colours.
ClassicScrollbarColours ResolveSlotColours(const SlotTexts &texts);

// The HSV value scaled by factor / 100; where a lightened value would pass
// the top, the excess comes off the saturation, so light colours go paler.
Rgb Lighter(Rgb colour, int factor);
// The HSV value scaled by 100 / factor.
Rgb Darker(Rgb colour, int factor);
