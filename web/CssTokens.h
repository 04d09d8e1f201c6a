#pragma once
// CSS tokens as the CSS syntax defines them (comments, strings with their
// escapes, url(), at-keywords, blocks, CDO/CDC), read from bytes in memory
// or from a device a piece at a time, so that a comment or a string never
// hides or invents a rule and a large sheet is never held whole.

#include <QByteArrayView>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QIODevice;

// Lines and columns count from 1; a column counts characters (UTF-8 code
// points), as editors show them. CR LF, CR and LF each end a line.
struct CssPosition {
    qint64 line = 1;
    qint64 column = 1;
    bool operator==(const CssPosition &) const = default;
};

// The bytes being read, with a look-ahead of a few bytes and the place of
// the next byte. A device is read in pieces; what was read is dropped.
class CssInput {
public:
    // Bytes in memory, whose first byte stands at `start`.
    explicit CssInput(QByteArrayView bytes, CssPosition start = {});
    // A device read in pieces of `chunk` bytes, its first byte at `start`.
    explicit CssInput(QIODevice *device, qsizetype chunk = 64 * 1024, CssPosition start = {});

    // The byte k places ahead, or -1 past the end.
    int Peek(qsizetype k = 0)
    {
        if (m_at + k < m_end)
            return static_cast<unsigned char>(m_data[m_at + k]);
        return PeekSlow(k);
    }
    // Steps over bytes already seen by Peek.
    void Advance(qsizetype n = 1) { m_at += n; }
    // The bytes from here that are already in memory (at least one unless
    // the input ended), for fast scans.
    QByteArrayView Ahead()
    {
        if (m_at < m_end)
            return QByteArrayView(m_data + m_at, m_end - m_at);
        return AheadSlow();
    }

    CssPosition Here() { return At(Offset()); }
    // The place of a byte not yet dropped, at or after every place asked
    // for before.
    CssPosition At(qint64 offset);
    // Bytes read so far.
    qint64 Offset() const { return m_dropped + m_at; }
    // Bytes from `offset` (not yet dropped) stay in memory until Release,
    // for a reader that may have to read them again.
    void KeepFrom(qint64 offset) { m_keepFrom = offset; }
    void Release() { m_keepFrom = -1; }
    // At most `bytes` are kept (-1: no bound); past them the kept bytes are
    // dropped after all, and KeptLost says so until the next bound is set.
    void LimitKept(qint64 bytes)
    {
        m_keepLimit = bytes;
        m_keepLost = false;
    }
    bool KeptLost() const { return m_keepLost; }
    // Where the kept bytes started, once lost.
    CssPosition LostKeptPlace() const { return m_lostPlace; }
    // The kept bytes up to `offset`; valid until the next read.
    QByteArrayView Kept(qint64 offset) const
    {
        return QByteArrayView(m_data + (m_keepFrom - m_dropped), offset - m_keepFrom);
    }
    // The device failed to read (the input then ends early).
    bool Failed() const { return m_failed; }

private:
    int PeekSlow(qsizetype k);
    QByteArrayView AheadSlow();
    bool Fill(qsizetype need);
    void Count(qsizetype upTo);

    QIODevice *m_device = nullptr;
    qsizetype m_chunk = 0;
    qsizetype m_room = 0; // the next read's size, up to m_chunk
    static constexpr qsizetype MinimumStore = 4096;
    // A device's bytes not yet dropped, m_end of them; not cleared before
    // a read, since each piece is read over it.
    std::unique_ptr<char[]> m_store;
    qsizetype m_capacity = 0;
    const char *m_data = nullptr;
    qsizetype m_at = 0; // next byte, in m_data
    qsizetype m_end = 0;
    qint64 m_dropped = 0; // bytes before m_data[0]
    qint64 m_keepFrom = -1; // not dropped while set
    qint64 m_keepLimit = -1;
    bool m_keepLost = false;
    CssPosition m_lostPlace;
    bool m_failed = false;
    bool m_ended = false;

    // The position of m_data[m_counted].
    qsizetype m_counted = 0;
    CssPosition m_position;
    bool m_afterCr = false;
};

enum class CssTokenType : std::uint8_t {
    Ident,
    Function, // text: the name, without "("
    AtKeyword, // text: the name, without "@"
    Hash, // text: the name, without "#"
    String, // text: the value, escapes resolved
    BadString,
    Url, // text: the address, escapes resolved
    BadUrl,
    Delim, // text: the one character
    Number,
    Percentage,
    Dimension, // text: the number; unit: its unit
    Whitespace,
    Cdo,
    Cdc,
    Colon,
    Semicolon,
    Comma,
    OpenSquare,
    CloseSquare,
    OpenParen,
    CloseParen,
    OpenCurly,
    CloseCurly,
    End,
};

struct CssToken {
    CssTokenType type = CssTokenType::End;
    std::string text; // UTF-8
    std::string unit;
    bool hashIsId = false; // a Hash that would start an identifier
    // Where it starts; kept only while the tokenizer places tokens, and not
    // for blanks, ";" and closing brackets.
    CssPosition position;
};

// A token keeps at most this much of its text, cut where a character starts:
// nothing a check compares is as long, and one endless token must not hold
// a sheet's size in memory. The rule reader reports a longer one.
inline constexpr std::size_t CssMaxTokenText = std::size_t(1) << 20;

// The text a token stands for, in CSS syntax (for messages and comparison).
std::string CssTokenText(const CssToken &token);

class CssTokenizer {
public:
    explicit CssTokenizer(CssInput &input)
        : m_in(input)
    {}
    // The next token; comments are skipped. After the last, End for ever.
    CssToken Next();
    void Next(CssToken &token);

    // Where the last token read starts (Next places only the tokens of
    // declarations' values, and only while placing).
    CssPosition Place() { return !m_holding && m_in.KeptLost() ? m_in.LostKeptPlace() : m_in.At(m_start); }
    void SetPlacing(bool placing) { m_placing = placing; }
    // Where the last token read starts.
    qint64 Start() const { return m_start; }
    // Keeps the bytes from the last token's start in memory until Release,
    // so that what was skimmed can be read again in full; past `limit`
    // bytes (-1: no bound) they are let go, and HeldLost says so.
    void Hold(qint64 limit = -1)
    {
        m_holding = true;
        m_heldFrom = m_start;
        m_in.LimitKept(limit);
    }
    // Where the held bytes start, also once they are let go (nothing is
    // placed past it while holding).
    CssPosition HeldPlace() { return m_in.KeptLost() ? m_in.LostKeptPlace() : m_in.At(m_heldFrom); }
    void Release()
    {
        m_holding = false;
        m_in.LimitKept(-1);
        m_in.Release();
    }
    bool HeldLost() const { return m_in.KeptLost(); }
    QByteArrayView Held() const { return m_in.Kept(m_start); }
    // Skimming: tokens keep their types and ends but not their places, and
    // strings and addresses not their text (for values nobody reads).
    void SetSkimming(bool skimming) { m_skimming = skimming; }
    // Between tokens of a skimmed value: steps over the bytes whose tokens
    // only a bracket in them can matter for (names, numbers, blanks, plain
    // strings, brackets other than braces), updating `open`, the closers of
    // the brackets open. Stops between tokens, before ";", a brace, a
    // comment, an escape, what may be an address, or the end of the bytes
    // in memory, for Next to read. A ";" with no bracket open ends the
    // value: it is stepped over with the blanks after it, and SkimPlain
    // returns true.
    bool SkimPlain(std::vector<CssTokenType> &open);

private:
    void Read(CssToken &token);
    void ConsumeComments();
    bool ValidEscape(qsizetype k);
    bool StartsIdent(qsizetype k);
    bool StartsNumber(qsizetype k);
    void ConsumeEscape(std::string &out);
    void ConsumeName(std::string &out);
    void ConsumeDigits(std::string &out);
    void ConsumeNumeric(CssToken &token);
    void ConsumeIdentLike(CssToken &token);
    void ConsumeString(CssToken &token, int quote);
    void ConsumeUrl(CssToken &token);

    CssInput &m_in;
    qint64 m_start = 0;
    qint64 m_heldFrom = 0;
    bool m_holding = false;
    bool m_skimming = false;
    bool m_placing = true;
};
