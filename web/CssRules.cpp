#include "web/CssRules.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

// Deeper blocks, and blocks and functions deeper than this in one prelude
// or value, are stepped over unread (the visitor hears where): no real
// sheet nests so far, and the reader's stack and memory stay small whatever
// the input.
constexpr int MaxNesting = CssMaxNesting;

using Type = CssTokenType;

void LowerInPlace(std::string &text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
}

std::string Lower(std::string text)
{
    LowerInPlace(text);
    return text;
}

bool EqualsFolded(const std::string &text, const char *ascii)
{
    std::size_t i = 0;
    for (; ascii[i]; ++i) {
        if (i >= text.size())
            return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
        if (c != ascii[i])
            return false;
    }
    return i == text.size();
}

void Trim(std::vector<CssToken> &tokens)
{
    while (!tokens.empty() && tokens.back().type == Type::Whitespace)
        tokens.pop_back();
    const auto first =
        std::find_if(tokens.begin(), tokens.end(), [](const CssToken &t) { return t.type != Type::Whitespace; });
    tokens.erase(tokens.begin(), first);
}

Type Closer(Type open)
{
    switch (open) {
    case Type::OpenParen:
    case Type::Function: return Type::CloseParen;
    case Type::OpenSquare: return Type::CloseSquare;
    case Type::OpenCurly: return Type::CloseCurly;
    default: return Type::End;
    }
}

class Parser {
public:
    Parser(CssInput &input, CssRuleVisitor &visitor)
        : m_tokens(input)
        , m_visitor(visitor)
    {
        // Only the tokens of declarations' values are placed as they are
        // read (the check names the addresses in them); rules and
        // declarations are placed where they start.
        m_tokens.SetPlacing(false);
        Step();
    }

    void Sheet()
    {
        for (;;) {
            switch (m_cur.type) {
            case Type::End: return;
            case Type::Whitespace:
            case Type::Cdo:
            case Type::Cdc: Step(); break;
            case Type::AtKeyword: AtRule(false, false); break;
            default: QualifiedRule(false); break;
            }
        }
    }

    void Declarations()
    {
        // A style attribute reads as the inside of a block with no end.
        BlockContents(false);
    }

private:
    // A token buffer for a prelude or a declaration, taken from those used
    // before: they nest, so they are taken and given back in turn.
    struct Buffer {
        explicit Buffer(Parser &parser)
            : pool(parser.m_pool)
        {
            if (!pool.empty()) {
                tokens.swap(pool.back());
                pool.pop_back();
            } else {
                tokens.reserve(32);
            }
        }
        ~Buffer()
        {
            tokens.clear();
            pool.push_back(std::move(tokens));
        }
        std::vector<std::vector<CssToken>> &pool;
        std::vector<CssToken> tokens;
    };

    void Step() { m_tokens.Next(m_cur); }

    // The current token joins `kept`. Short texts are copied, so that the
    // current token keeps its own buffers for the next; a long one is
    // handed over.
    void Keep(std::vector<CssToken> &kept)
    {
        CssToken &token = kept.emplace_back();
        token.type = m_cur.type;
        token.hashIsId = m_cur.hashIsId;
        token.position = m_cur.position;
        if (m_cur.text.size() > 15)
            token.text = std::move(m_cur.text);
        else if (!m_cur.text.empty())
            token.text = m_cur.text;
        if (!m_cur.unit.empty())
            token.unit = m_cur.unit;
    }

    // The current token as one component value: a block or function with
    // everything up to its matching end. Kept in `into` when given.
    void Component(std::vector<CssToken> *into)
    {
        if (m_tooDeep)
            into = nullptr;
        if (Closer(m_cur.type) == Type::End) {
            if (into && Keeps(*into))
                Keep(*into);
            Step();
            return;
        }
        std::vector<Type> open;
        do {
            const Type closer = Closer(m_cur.type);
            if (closer != Type::End) {
                open.push_back(closer);
                if (open.size() > std::size_t(MaxNesting) && !m_tooDeep) {
                    TooDeep(m_tokens.Place());
                    into = nullptr;
                }
            } else if (!open.empty() && m_cur.type == open.back()) {
                open.pop_back();
            }
            if (into && !Keeps(*into))
                into = nullptr;
            if (into)
                Keep(*into);
            Step();
        } while (!open.empty() && m_cur.type != Type::End);
    }

    // The rest of the rule or declaration being read is dropped.
    void TooDeep(CssPosition position)
    {
        m_tooDeep = true;
        m_visitor.TooDeep(position);
    }

    // A rule or declaration starts at the current token: its length is
    // counted from here.
    void StartComponent(CssPosition position)
    {
        m_tooDeep = false;
        m_componentStart = m_tokens.Start();
        m_componentPosition = position;
        m_positionHeld = false;
    }
    // One whose place is counted only if it is wanted: the tokenizer holds
    // its start (a skimmed declaration's lines are counted later, in one
    // run with what follows).
    void StartHeldComponent()
    {
        m_tooDeep = false;
        m_componentStart = m_tokens.Start();
        m_positionHeld = true;
    }
    CssPosition ComponentPosition()
    {
        if (m_positionHeld) {
            m_componentPosition = m_tokens.HeldPlace();
            m_positionHeld = false;
        }
        return m_componentPosition;
    }
    bool PastByteBound() const { return m_tokens.Start() - m_componentStart > CssMaxComponentBytes; }
    // Whether the current token may join the `kept` ones of the rule or
    // declaration being read; if not, it is too long and its rest dropped.
    bool Keeps(const std::vector<CssToken> &kept)
    {
        if (kept.size() < std::size_t(CssMaxComponentTokens) && !PastByteBound())
            return true;
        TooLong();
        return false;
    }
    // At the token that ends a rule's prelude or a declaration: its last
    // token may have taken it past the bound (that token's text is cut).
    void EndComponent()
    {
        if (!m_tooDeep && PastByteBound())
            TooLong();
    }
    void TooLong()
    {
        m_tooDeep = true;
        m_visitor.TooLong(ComponentPosition());
    }

    // After "{": steps over the block's contents and its "}".
    void SkipBlock()
    {
        int depth = 1;
        while (m_cur.type != Type::End) {
            const Type type = m_cur.type;
            Step();
            if (Closer(type) == Type::CloseCurly)
                ++depth;
            else if (type == Type::CloseCurly && --depth == 0)
                return;
        }
    }

    // `nested`: inside a block, where "}" ends the rule list; `inStyle`:
    // inside a style rule, where an at-rule's block holds declarations too.
    void AtRule(bool nested, bool inStyle)
    {
        const std::string name = Lower(m_cur.text);
        const CssPosition position = m_tokens.Place();
        StartComponent(position);
        Step();
        // The blanks before the prelude, which is kept trimmed.
        while (m_cur.type == Type::Whitespace)
            Step();
        Buffer buffer(*this);
        std::vector<CssToken> &prelude = buffer.tokens;
        for (;;) {
            switch (m_cur.type) {
            case Type::Semicolon:
                EndComponent();
                Step();
                [[fallthrough]];
            case Type::End:
                EndComponent();
                Trim(prelude);
                if (!std::exchange(m_tooDeep, false))
                    m_visitor.AtStatement(name, prelude, position);
                return;
            case Type::CloseCurly:
                if (nested) {
                    EndComponent();
                    Trim(prelude);
                    if (!std::exchange(m_tooDeep, false))
                        m_visitor.AtStatement(name, prelude, position);
                    return;
                }
                Component(&prelude);
                break;
            case Type::OpenCurly:
                EndComponent();
                Step();
                if (m_depth >= MaxNesting && !m_tooDeep)
                    TooDeep(position);
                if (!CssAtRuleHoldsRules(name) || std::exchange(m_tooDeep, false)) {
                    SkipBlock();
                    return;
                }
                Trim(prelude);
                m_visitor.BeginAtRule(name, prelude, position);
                ++m_depth;
                if (inStyle)
                    BlockContents(true);
                else
                    RuleList();
                --m_depth;
                m_visitor.EndAtRule();
                return;
            default: Component(&prelude); break;
            }
        }
    }

    void QualifiedRule(bool nested)
    {
        const CssPosition position = m_tokens.Place();
        Buffer buffer(*this);
        std::vector<CssToken> &prelude = buffer.tokens;
        StartComponent(position);
        for (;;) {
            switch (m_cur.type) {
            case Type::End: m_tooDeep = false; return; // a rule without a block is dropped
            case Type::CloseCurly:
                if (nested)
                    return;
                Component(&prelude);
                break;
            case Type::OpenCurly:
                EndComponent();
                Step();
                StyleBlock(prelude, position);
                return;
            default: Component(&prelude); break;
            }
        }
    }

    // After "{" of a style rule.
    void StyleBlock(std::vector<CssToken> &prelude, CssPosition position)
    {
        if (m_depth >= MaxNesting && !m_tooDeep)
            TooDeep(position);
        if (std::exchange(m_tooDeep, false)) {
            SkipBlock();
            return;
        }
        Trim(prelude);
        m_visitor.BeginStyleRule(prelude, position);
        ++m_depth;
        BlockContents(true);
        --m_depth;
        m_visitor.EndStyleRule();
    }

    // After "{" of an at-rule outside style rules: rules until "}".
    void RuleList()
    {
        for (;;) {
            switch (m_cur.type) {
            case Type::End: return;
            case Type::Whitespace: Step(); break;
            case Type::CloseCurly: Step(); return;
            case Type::AtKeyword: AtRule(true, false); break;
            default: QualifiedRule(true); break;
            }
        }
    }

    // Declarations and nested rules until "}" (consumed) or the end.
    // `braced`: false for a style attribute, where "}" is no end.
    void BlockContents(bool braced)
    {
        for (;;) {
            switch (m_cur.type) {
            case Type::End: return;
            case Type::Whitespace:
            case Type::Semicolon: Step(); break;
            case Type::CloseCurly:
                Step();
                if (braced)
                    return;
                break;
            case Type::AtKeyword: AtRule(true, true); break;
            default: DeclarationOrRule(); break;
            }
        }
    }

    static bool LooksLikeCustomProperty(const std::vector<CssToken> &items)
    {
        auto it = items.begin();
        if (it == items.end() || it->type != Type::Ident || it->text.rfind("--", 0) != 0)
            return false;
        ++it;
        while (it != items.end() && it->type == Type::Whitespace)
            ++it;
        return it != items.end() && it->type == Type::Colon;
    }

    void DeclarationOrRule()
    {
        Buffer buffer(*this);
        std::vector<CssToken> &items = buffer.tokens;
        CssPosition position;
        if (m_cur.type == Type::Ident) {
            StartHeldComponent();
            if (SkimmedUnwanted(items, position))
                return;
        } else {
            position = m_tokens.Place();
            StartComponent(position);
        }
        for (;;) {
            switch (m_cur.type) {
            case Type::End:
            case Type::CloseCurly:
                m_tokens.SetPlacing(false);
                EndComponent();
                if (!std::exchange(m_tooDeep, false))
                    Declare(items, position);
                return;
            case Type::Semicolon:
                m_tokens.SetPlacing(false);
                EndComponent();
                Step();
                if (!std::exchange(m_tooDeep, false))
                    Declare(items, position);
                return;
            case Type::OpenCurly:
                if (LooksLikeCustomProperty(items)) {
                    Component(&items);
                    break;
                }
                m_tokens.SetPlacing(false);
                // Measured to the block as the skim measures it, which
                // sees no tokens in between (a comment may end it).
                if (!m_tooDeep && PastByteBound())
                    TooLong();
                Step();
                StyleBlock(items, position);
                return;
            default: Component(&items); break;
            }
        }
    }

    // At a declaration's name: reads the name, the blanks and ":" as usual;
    // if the visitor does not want the property, skims the value and
    // returns true, or, should the tokens turn out to be a nested rule's
    // selector, reads them again in full and the rule after them. Gives the
    // declaration's place where it returns false, for the caller to read on.
    bool SkimmedUnwanted(std::vector<CssToken> &items, CssPosition &position)
    {
        // Past the bound a rule is too long to be read again, and the
        // bytes are let go.
        m_tokens.Hold(CssMaxComponentBytes + 64);
        Component(&items);
        while (m_cur.type == Type::Whitespace)
            Component(&items);
        if (m_cur.type != Type::Colon) {
            position = ComponentPosition();
            m_tokens.Release();
            return false;
        }
        const std::string &text = items[0].text;
        const bool custom = text.rfind("--", 0) == 0;
        m_name.assign(text);
        if (!custom)
            LowerInPlace(m_name);
        if (m_visitor.WantsDeclaration(m_name)) {
            position = ComponentPosition();
            m_tokens.Release();
            m_tokens.SetPlacing(true);
            return false;
        }
        m_tokens.SetSkimming(true);
        std::vector<Type> &open = m_open;
        open.clear();
        for (;;) {
            const Type type = m_cur.type;
            if (type == Type::End)
                break;
            if (open.empty()) {
                if (type == Type::CloseCurly)
                    break;
                if (type == Type::Semicolon) {
                    m_tokens.SetSkimming(false);
                    m_tokens.Release();
                    Step();
                    return true;
                }
                if (type == Type::OpenCurly && !custom && (PastByteBound() || m_tokens.HeldLost())) {
                    position = ComponentPosition();
                    m_tokens.SetSkimming(false);
                    m_tokens.Release();
                    items.clear();
                    TooLong();
                    Step();
                    StyleBlock(items, position);
                    return true;
                }
                if (type == Type::OpenCurly && !custom) {
                    // "a:hover {": a nested rule after all.
                    position = ComponentPosition();
                    const QByteArrayView held = m_tokens.Held();
                    m_reread.assign(held.data(), std::size_t(held.size()));
                    m_tokens.SetSkimming(false);
                    m_tokens.Release();
                    items.clear();
                    CssInput again(QByteArrayView(m_reread.data(), qsizetype(m_reread.size())), position);
                    CssTokenizer tokens(again);
                    std::size_t depth = 0;
                    for (CssToken token = tokens.Next(); token.type != Type::End; token = tokens.Next()) {
                        // Only the depth matters here: the blocks' ends are
                        // known to match, or the skim would not be here.
                        if (Closer(token.type) != Type::End) {
                            if (++depth > std::size_t(MaxNesting) && !m_tooDeep)
                                TooDeep(tokens.Place());
                        } else if (token.type == Type::CloseParen || token.type == Type::CloseSquare || token.type == Type::CloseCurly) {
                            depth = depth > 0 ? depth - 1 : 0;
                        }
                        if (!m_tooDeep && items.size() >= std::size_t(CssMaxComponentTokens))
                            TooLong();
                        if (!m_tooDeep)
                            items.push_back(std::move(token));
                    }
                    Step();
                    StyleBlock(items, position);
                    return true;
                }
            }
            const Type closer = Closer(type);
            if (closer != Type::End)
                open.push_back(closer);
            else if (!open.empty() && type == open.back())
                open.pop_back();
            if (m_tokens.SkimPlain(open)) {
                // The ";" and the blanks after it, which the block's
                // reader would step over, are behind.
                m_tokens.SetSkimming(false);
                m_tokens.Release();
                Step();
                return true;
            }
            Step();
        }
        // The end of the input or of the block, for the caller to read.
        m_tokens.SetSkimming(false);
        m_tokens.Release();
        return true;
    }

    // name ws* ":" value [! important]; anything else is dropped.
    void Declare(std::vector<CssToken> &items, CssPosition position)
    {
        Trim(items);
        if (items.size() < 2 || items[0].type != Type::Ident)
            return;
        std::size_t i = 1;
        while (i < items.size() && items[i].type == Type::Whitespace)
            ++i;
        if (i >= items.size() || items[i].type != Type::Colon)
            return;
        // A bad string or address makes the value invalid for any property.
        if (std::any_of(items.begin(), items.end(), [](const CssToken &t) {
                return t.type == Type::BadString || t.type == Type::BadUrl;
            }))
            return;
        CssDeclaration &declaration = m_declaration;
        declaration.position = position;
        declaration.name = items[0].text.rfind("--", 0) == 0 ? items[0].text : Lower(items[0].text);
        declaration.important = false;
        items.erase(items.begin(), items.begin() + qsizetype(i) + 1);
        declaration.value.swap(items);
        Trim(declaration.value);
        std::vector<CssToken> &value = declaration.value;
        if (!value.empty() && value.back().type == Type::Ident && EqualsFolded(value.back().text, "important")) {
            std::size_t bang = value.size() - 1;
            while (bang > 0 && value[bang - 1].type == Type::Whitespace)
                --bang;
            if (bang > 0 && value[bang - 1].type == Type::Delim && value[bang - 1].text == std::string_view("!")) {
                declaration.important = true;
                value.resize(bang - 1);
                Trim(value);
            }
        }
        m_visitor.Declaration(declaration);
        declaration.value.swap(items);
    }

    CssTokenizer m_tokens;
    CssRuleVisitor &m_visitor;
    CssToken m_cur;
    int m_depth = 0;
    // The prelude or declaration being read nests too deep or is too long.
    bool m_tooDeep = false;
    qint64 m_componentStart = 0;
    CssPosition m_componentPosition;
    bool m_positionHeld = false; // m_componentPosition is still to be counted
    // Shared by the readers of one thread (a page reads a sheet for each
    // style attribute; a reader within a reader takes and gives back in
    // turn, as buffers do).
    std::vector<std::vector<CssToken>> &m_pool = Pool();
    static std::vector<std::vector<CssToken>> &Pool()
    {
        thread_local std::vector<std::vector<CssToken>> pool;
        return pool;
    }
    CssDeclaration m_declaration;
    std::vector<Type> m_open; // skimming's open blocks
    std::string m_reread;
    std::string m_name;
};

} // namespace

bool CssAtRuleHoldsRules(const std::string &name)
{
    static constexpr std::array<std::string_view, 8> Names{"media",    "supports",       "layer",        "container",
                                                           "scope",    "document",       "starting-style", "-moz-document"};
    return std::any_of(Names.begin(), Names.end(), [&](std::string_view n) { return name == n; });
}

void ParseCssStylesheet(CssInput &input, CssRuleVisitor &visitor)
{
    Parser(input, visitor).Sheet();
}

void ParseCssDeclarations(CssInput &input, CssRuleVisitor &visitor)
{
    Parser(input, visitor).Declarations();
}
