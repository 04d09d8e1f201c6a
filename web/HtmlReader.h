#pragma once
// A page read as an HTML tokenizer reads it: tags with their attributes,
// comments, and the text of raw-text elements (script, style, textarea,
// title and the others), which holds no markup. What looks like a tag
// inside a comment or a script is text, never a tag. Places are byte
// offsets and lines and columns in the original bytes.

#include "web/CssTokens.h"

#include <string>
#include <string_view>
#include <vector>

struct HtmlAttribute {
    std::string name; // small letters
    std::string value; // character references resolved
    CssPosition valuePosition; // the first byte of the value, where the visitor PlacesAttribute
};

// The namespace an element is made in as the tree is built.
enum class HtmlNamespace : unsigned char { Html, Svg, MathMl };

// Where a tag or a comment stands in the tree a browser builds. The reader
// follows the standard's rules for foreign content (svg, math), its
// integration points and template contents; the rest of the HTML tree is
// not built.
struct HtmlPlace {
    // Inside a template's contents: inert, never part of the page.
    bool inert = false;
    // Inside an svg or math element, at any depth (an HTML integration
    // point's HTML content included).
    bool inForeign = false;
    // Read after markup whose tree the reader cannot tell for sure (an end
    // tag in foreign content naming an HTML element that the reader does
    // not keep, a table inside an integration point...): the place is a
    // best guess.
    bool uncertain = false;
    // Text other than blanks stood between the previous tag or comment and
    // this one (known only to a visitor that WantsTextSeen).
    bool afterText = false;
};

struct HtmlTag {
    std::string name; // small letters
    bool end = false;
    bool selfClosing = false;
    std::vector<HtmlAttribute> attributes; // the first of two of one name
    qint64 offset = 0; // of "<"
    qint64 length = 0; // through ">"
    CssPosition position; // where the visitor PlacesTag
    // Inside a pre or listing element, whose text the reader sees.
    bool inPre = false;
    HtmlPlace place;
    // Of the element a start tag makes (or an end tag closes): HTML for a
    // tag processed by the HTML rules, else the foreign element's.
    HtmlNamespace ns = HtmlNamespace::Html;

    const HtmlAttribute *Attribute(std::string_view attributeName) const;
};

struct HtmlComment {
    // The comment's first bytes (enough to tell our markers); `whole` when
    // that is all of it.
    std::string start;
    bool whole = true;
    qint64 offset = 0; // of "<!--"
    qint64 length = 0; // through "-->"
    bool inPre = false;
    HtmlPlace place;
};

class HtmlVisitor {
public:
    virtual ~HtmlVisitor() = default;
    // False: tags come with their attributes' names but empty values (a
    // reader that looks only at the markup is spared keeping them).
    virtual bool WantsAttributeValues() const { return true; }
    // Whether tags of this name (small letters) and the values of
    // attributes of this name are placed in lines and columns; the others
    // keep the first place, and the reader is spared counting for them.
    virtual bool PlacesTag(const std::string &) const { return true; }
    virtual bool PlacesAttribute(const std::string &) const { return true; }
    // Whether HtmlPlace::afterText is wanted (it costs a look at every byte
    // of text); asked before each tag.
    virtual bool WantsTextSeen() const { return false; }
    // Each returns false to stop reading.
    virtual bool Tag(const HtmlTag &) { return true; }
    virtual bool Comment(const HtmlComment &) { return true; }
    // The text of a style element (`element` is its start tag) as an input
    // that ends where the element does, read from the page as it is read,
    // so a large element is never held; what the visitor leaves unread is
    // stepped over. Other raw text is stepped over without being kept.
    virtual bool WantsStyleText() const { return true; }
    virtual bool StyleText(const HtmlTag &, CssInput &) { return true; }
};

void ReadHtml(CssInput &input, HtmlVisitor &visitor);

// Where the insert command may work in a page: the first "<HEAD>" and
// "</HEAD>" written exactly so (letter case aside) and our markers, each
// only where it is markup outside pre, never inside a comment, a script,
// a style, a title, a text area or other raw text, nor in a template's
// contents; markers count only outside svg and math. -1 for none.
struct PageMarkup {
    qsizetype head = -1;
    // Whether a block put in place of `head` lands in the head element that
    // a browser builds: the tag opens the head, or comes while the head is
    // open (after a title or a meta that opened it). Text before the page's
    // first tag is taken for a server page's code and passed over.
    bool headPlaced = false;
    qsizetype headEnd = -1;
    qsizetype start = -1; // the first start marker
    qsizetype end = -1; // the first end marker
    // The first end marker after the first start marker, and the last start
    // marker before that end: the pair an earlier insertion left.
    qsizetype pairStart = -1;
    qsizetype pairEnd = -1;
};

// Stops reading once all of it is known.
PageMarkup FindPageMarkup(QByteArrayView page);
