#pragma once
// The rules of a stylesheet as the CSS syntax parses them (style rules,
// at-rules with their blocks, nested rules, declarations with !important),
// handed over one event at a time: what is held at once is one
// declaration or one prelude, never the sheet.

#include "web/CssTokens.h"

#include <string>
#include <vector>

struct CssDeclaration {
    std::string name; // a property in small letters; a custom property as written
    std::vector<CssToken> value; // without the blanks around it and without !important
    bool important = false;
    CssPosition position;
};

class CssRuleVisitor {
public:
    virtual ~CssRuleVisitor() = default;
    // A style rule (top level or nested) and its end; between them its
    // declarations and nested rules.
    virtual void BeginStyleRule(const std::vector<CssToken> &prelude, CssPosition) = 0;
    virtual void EndStyleRule() = 0;
    // An at-rule with a block; name in small letters, prelude trimmed.
    virtual void BeginAtRule(const std::string &name, const std::vector<CssToken> &prelude, CssPosition) = 0;
    virtual void EndAtRule() = 0;
    // An at-rule without a block (@import, @charset, @layer a, b;).
    virtual void AtStatement(const std::string &name, const std::vector<CssToken> &prelude, CssPosition) = 0;
    virtual void Declaration(const CssDeclaration &) = 0;
    // Whether the declarations of this property (as in CssDeclaration::name)
    // would be read at this point: those that are not are stepped over
    // without their values being kept, and never reach Declaration.
    virtual bool WantsDeclaration(const std::string &) { return true; }
    // A block or function nested deeper than CssMaxNesting: the rest of
    // the rule (or declaration) it stands in is stepped over unread.
    virtual void TooDeep(CssPosition) {}
    // A prelude or declaration (at its start) longer than CssMaxComponentTokens
    // tokens or CssMaxComponentBytes bytes: the rest of the rule (or
    // declaration) is stepped over unread.
    virtual void TooLong(CssPosition) {}
};

// How deep rules, and blocks and functions within a prelude or a value,
// are read.
inline constexpr int CssMaxNesting = 256;

// How long one prelude or declaration is read: what a rule or a declaration
// holds is kept while it is read, so a generated sheet of one endless
// selector list must not be held whole. Real sheets' longest are some
// hundred tokens and a few KiB (a data address is one token).
inline constexpr int CssMaxComponentTokens = 65536;
inline constexpr qint64 CssMaxComponentBytes = qint64(1) << 20;

// Whether the block of an at-rule of this name holds rules for elements (and,
// nested in a style rule, declarations), as @media and @supports do, rather
// than descriptors (@font-face) or keyframes.
bool CssAtRuleHoldsRules(const std::string &name);

// Reads a whole stylesheet. `topLevel`: a sheet, where CDO and CDC are
// skipped; false for the text of a style attribute, a list of declarations.
void ParseCssStylesheet(CssInput &input, CssRuleVisitor &visitor);
void ParseCssDeclarations(CssInput &input, CssRuleVisitor &visitor);
