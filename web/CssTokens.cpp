/*
 * Reads CSS bytes from memory or a device and cuts them into tokens. CssInput holds a window of
 * bytes in which m_at is the next one; Peek, Ahead and Advance work inside it, and Fill refills it
 * from the device when it runs out. Lines and columns are counted by Count later than the bytes
 * are read, so places must be asked for in rising order. CssTokenizer works on a CssInput it holds
 * by reference: Next calls Read, which skips comments, notes the token's start and picks a Consume
 * method by the first byte, and then trims overlong text. SkimPlain is a faster path between two
 * Next calls and consumes up to a token boundary.
 */
#include "web/CssTokens.h"

#include "base/Utf8.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

// --- Input -----------------------------------------------------------------

CssInput::CssInput(QByteArrayView bytes, CssPosition start)
    : m_data(bytes.data())
    , m_end(bytes.size())
    , m_ended(true)
    , m_position(start)
{}

// The first read asks for at most MinimumStore bytes and Fill doubles that up to the chunk: with
// 64 KiB chunks the reads ask for 4096, 8192, 16384 and so on up to 65536 bytes.
CssInput::CssInput(QIODevice *device, qsizetype chunk, CssPosition start)
    : m_device(device)
    , m_chunk(chunk)
    , m_room(std::min(chunk, MinimumStore))
    , m_position(start)
{}

int CssInput::PeekSlow(qsizetype k)
{
    if (!Fill(k))
        return -1;
    // Fill may have moved the bytes and changed m_at, so the index is worked out only after it
    // returns.
    return static_cast<unsigned char>(m_data[m_at + k]);
}

QByteArrayView CssInput::AheadSlow()
{
    // The result can be ignored: when the input has ended, m_at equals m_end and the view below
    // comes out empty.
    Fill(0);
    return QByteArrayView(m_data + m_at, m_end - m_at);
}

// Makes m_data[m_at + need] readable if the input holds it.
bool CssInput::Fill(qsizetype need)
{
    // Bytes in memory always leave here, since their constructor sets m_ended; a keep limit
    // therefore has no effect on them.
    if (m_ended || !m_device)
        return m_at + need < m_end;
    // What lies before the next byte is no longer needed, unless it is
    // kept: count its lines, then drop it.
    qsizetype drop = m_at;
    // The limit is tested only when the window runs out, so somewhat more than the limit may be
    // kept before the bytes are let go.
    if (m_keepFrom >= 0 && m_keepLimit >= 0 && Offset() + need - m_keepFrom > m_keepLimit) {
        // Its place is known before its bytes go.
        Count(qsizetype(m_keepFrom - m_dropped));
        m_lostPlace = m_position;
        m_keepFrom = -1;
        m_keepLost = true;
    }
    if (m_keepFrom >= 0)
        drop = std::clamp<qsizetype>(qsizetype(m_keepFrom - m_dropped), 0, m_at);
    // Dropping counts and moves: it waits until the next read has no room.
    if (m_end + m_room <= m_capacity)
        drop = 0;
    // Count reads the bytes through m_data, so it must run before memmove overwrites them.
    // Afterwards m_counted is at least `drop`, which keeps it from going negative when it is
    // shifted below.
    Count(drop);
    if (drop > 0)
        std::memmove(m_store.get(), m_store.get() + drop, std::size_t(m_end - drop));
    m_dropped += drop;
    m_end -= drop;
    m_at -= drop;
    m_counted -= drop;
    // One read may bring fewer bytes than asked for, so reading goes on until the wanted byte is
    // there or the input ends.
    while (m_at + need >= m_end && !m_ended) {
        if (m_end + m_room > m_capacity) {
            // Doubling keeps the copying small when a long kept run makes the store grow again and
            // again. On the first read this gives max(0, 4096, 4096) = 4096 bytes for a chunk of
            // that size or more.
            const qsizetype capacity = std::max({m_capacity * 2, m_end + m_room, MinimumStore});
            std::unique_ptr<char[]> store(new char[std::size_t(capacity)]);
            if (m_end > 0)
                std::memcpy(store.get(), m_store.get(), std::size_t(m_end));
            m_store = std::move(store);
            m_capacity = capacity;
        }
        const qint64 got = m_device->read(m_store.get() + m_end, m_room);
        // Most inputs are short (a page's style element): reads start small
        // and grow to a chunk.
        m_room = std::min(m_chunk, m_room * 2);
        // A read of no bytes ends the input just as an error does, but only an error sets
        // m_failed. Once m_ended is set the device is not read again.
        if (got <= 0) {
            m_ended = true;
            m_failed = got < 0;
        } else {
            m_end += qsizetype(got);
        }
    }
    // The store may have been replaced in the loop, so views taken from Ahead or Kept before this
    // call must not be used after it.
    m_data = m_store.get();
    return m_at + need < m_end;
}

namespace {

// A token's text grows to CssMaxTokenText bytes and no further; CutWhole
// then drops a character cut in two, so that the text stays whole UTF-8.
void AppendKept(std::string &out, const char *data, std::size_t n)
{
    // What does not fit is dropped without a sign to the caller, which still advances over it, so
    // a token ends at the same place however long it is.
    if (out.size() < CssMaxTokenText)
        out.append(data, std::min(n, CssMaxTokenText - out.size()));
}

void AppendKept(std::string &out, char c)
{
    if (out.size() < CssMaxTokenText)
        out += c;
}

void AppendKept(std::string &out, char32_t cp)
{
    // The character is appended whole if there is room for its first byte, so the text can pass
    // the limit by up to three bytes.
    if (out.size() < CssMaxTokenText)
        AppendUtf8(out, cp);
}

void CutWhole(std::string &text)
{
    // A text below the limit was never cut, so its end is left as it stands.
    if (text.size() < CssMaxTokenText)
        return;
    std::size_t lead = text.size();
    // Steps back over at most three continuation bytes, the most a UTF-8 character has, to find
    // the byte that starts the last character.
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80 && text.size() - lead < 3)
        --lead;
    if (lead == 0)
        return;
    const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
    const std::size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    // A text cut after E2 82, the first two of the three bytes of a euro sign, has a lead byte
    // that promises 3 and only 2 bytes present, so both go. A complete last character stays.
    if (text.size() - (lead - 1) < length)
        text.resize(lead - 1);
}


// Multiplying a byte by this copies it into all eight bytes of a word; HighBits picks the top bit
// of each.
constexpr std::uint64_t EachByte = 0x0101010101010101ull;
constexpr std::uint64_t HighBits = 0x8080808080808080ull;

std::uint64_t Word(const unsigned char *p)
{
    std::uint64_t word;
    // Copied rather than read through a cast pointer, since p may stand at any address and need
    // not be aligned for a 64-bit load.
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether one of the eight bytes is `c`.
bool HasByte(std::uint64_t word, unsigned char c)
{
    // The XOR turns a byte equal to `c` into zero. Taking 1 from a zero byte borrows and sets its
    // high bit, while ~v rules out bytes that had it set before. A borrow may mark a further byte
    // above a real match, which does not matter for a yes or no.
    const std::uint64_t v = word ^ (EachByte * c);
    return ((v - EachByte) & ~v & HighBits) != 0;
}

// The bytes among eight that start a character in UTF-8: all but the
// continuation bytes (10xxxxxx).
int CharacterStarts8(std::uint64_t word)
{
    // The shift brings each byte's bit 6 under its bit 7, so a high bit remains just where a byte
    // reads 10xxxxxx. The multiplication then sums the eight marks into the top byte: C3 A9
    // followed by six ASCII letters has one mark and gives 7 characters.
    const std::uint64_t continuation = word & ~(word << 1) & HighBits;
    return 8 - int(((continuation >> 7) * EachByte) >> 56);
}

// Bytes that start a character in UTF-8: all but the continuation bytes.
qint64 CharacterStarts(const unsigned char *p, qsizetype n)
{
    qint64 count = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t word = Word(p + i);
        count += (word & HighBits) == 0 ? 8 : CharacterStarts8(word); // ASCII, mostly
    }
    for (; i < n; ++i)
        count += (p[i] & 0xC0) != 0x80;
    return count;
}

} // namespace

// Moves m_position on to the byte at index upTo of m_data. It never goes back: an index already
// passed leaves the position as it is.
void CssInput::Count(qsizetype upTo)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(m_data);
    const qsizetype n = upTo - m_counted;
    if (n <= 0)
        return;
    const unsigned char *from = p + m_counted;
    // Long runs without a CR (comments, strings, skimmed values) are
    // counted at once, by the line; shorter ones eight bytes at a time
    // where none of them ends a line, byte by byte where one does.
    if (n > 64 && !std::memchr(from, '\r', std::size_t(n))) {
        const unsigned char *end = from + n;
        const unsigned char *after = nullptr; // the last line's start
        qint64 lfs = 0;
        for (const unsigned char *at = from;;) {
            const void *lf = std::memchr(at, '\n', std::size_t(end - at));
            if (!lf)
                break;
            ++lfs;
            after = at = static_cast<const unsigned char *>(lf) + 1;
        }
        if (!after) {
            m_position.column += CharacterStarts(from, n);
        } else {
            // If the bytes counted before ended with a CR, an LF at the start here is the second
            // half of that CR LF, whose line was already counted.
            m_position.line += lfs - (m_afterCr && from[0] == '\n' ? 1 : 0);
            m_position.column = 1 + CharacterStarts(after, end - after);
        }
        // The run holds no CR, so its last byte cannot be one.
        m_afterCr = false;
        m_counted = upTo;
        return;
    }
    // In locals: the bytes may alias the members.
    qint64 line = m_position.line;
    qint64 column = m_position.column;
    bool afterCr = m_afterCr;
    const unsigned char *end = from + n;
    for (const unsigned char *at = from; at < end;) {
        if (end - at >= 8) {
            const std::uint64_t word = Word(at);
            // A byte under 0x0E borrows in the subtraction and sets a high bit, and a byte from
            // 0x80 up has its own. So 'a' (0x61 - 0x0E = 0x53) passes and LF (0x0A) does not. Tabs
            // fail too and are caught by the next test.
            if ((((word - EachByte * 0x0E) | word) & HighBits) == 0) {
                // ASCII with no byte under 0x0E, where the line ends are.
                afterCr = false;
                column += 8;
                at += 8;
                continue;
            }
            if (!HasByte(word, '\n') && !HasByte(word, '\r')) {
                afterCr = false;
                column += CharacterStarts8(word);
                at += 8;
                continue;
            }
        }
        // The word holds a line end, or fewer than eight bytes are left. One byte is taken, and
        // the next round tries a whole word again from there.
        const unsigned char b = *at++;
        if (b > '\r') {
            afterCr = false;
            column += (b & 0xC0) != 0x80;
        } else if (b == '\r') {
            // The line is counted at the CR itself, and an LF right after it changes nothing. In
            // "a\r\nb" the CR moves to column 1 of the next line, the LF leaves it there, and b
            // stands in column 1.
            ++line;
            column = 1;
            afterCr = true;
        } else if (b == '\n') {
            if (!afterCr) {
                ++line;
                column = 1;
            }
            afterCr = false;
        } else {
            afterCr = false;
            ++column;
        }
    }
    m_position.line = line;
    m_position.column = column;
    m_afterCr = afterCr;
    m_counted = upTo;
}

CssPosition CssInput::At(qint64 offset)
{
    // The offset must not lie before m_dropped, because the bytes to count would be gone. An
    // offset before an earlier one returns the later place.
    Count(qsizetype(offset - m_dropped));
    return m_position;
}

// --- Tokens ----------------------------------------------------------------

namespace {

// A form feed ends a line for the tokens, but Count gives it a column and no new line.
bool IsNewline(int c)
{
    return c == '\n' || c == '\r' || c == '\f';
}

bool IsWhitespace(int c)
{
    return c == ' ' || c == '\t' || IsNewline(c);
}

constexpr bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsHex(int c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr int HexValue(int c)
{
    // Needs a byte that IsHex accepts. Setting bit 0x20 makes a letter small: 'F' becomes 'f',
    // which gives 5 + 10 = 15.
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Takes what Peek returns, so the bytes of a character outside ASCII are 0x80 and up, and the -1
// of the input's end is refused.
constexpr bool IsIdentStart(int c)
{
    // NUL reads as U+FFFD, which is not ASCII.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80 || c == 0;
}

constexpr bool IsIdentChar(int c)
{
    return IsIdentStart(c) || IsDigit(c) || c == '-';
}

// The bytes a name runs over at once: letters, digits, '_', '-' and every
// byte of a character outside ASCII (NUL, which reads as U+FFFD, is not).
constexpr std::array<bool, 256> PlainNameBytes = [] {
    std::array<bool, 256> table{};
    // Starting at 1 leaves NUL false, so ConsumeName's run stops there and U+FFFD can be written
    // in its place.
    for (int c = 1; c < 256; ++c)
        table[std::size_t(c)] = IsIdentChar(c);
    return table;
}();

// The bytes that skimming steps over one by one, as part of whatever token
// they are in: all but blanks, brackets, quotes, "/", "\\", ",", ":" and ";".
constexpr std::array<bool, 256> SkimmedPlainBytes = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[std::size_t(c)] = std::string_view(" \t\n\r\f,:()[]\"'/;{}\\").find(char(c)) == std::string_view::npos;
    return table;
}();

constexpr char32_t Replacement = 0xFFFD;

// A byte that an unquoted address holds as it is.
bool IsPlainUrlByte(int c)
{
    // Blanks and control bytes fail the first test and end a run; ConsumeUrl's loop then decides
    // whether they end the address or spoil it.
    return c > 0x20 && c != 0x7F && c != ')' && c != '"' && c != '\'' && c != '(' && c != '\\';
}

} // namespace

// Rebuilt from the resolved text, so it can differ from the source: a string in single quotes
// comes back in double ones, and a bad string or address comes back without its content.
std::string CssTokenText(const CssToken &t)
{
    switch (t.type) {
    case CssTokenType::Ident: return t.text;
    case CssTokenType::Function: return t.text + '(';
    case CssTokenType::AtKeyword: return '@' + t.text;
    case CssTokenType::Hash: return '#' + t.text;
    case CssTokenType::String: return '"' + t.text + '"';
    case CssTokenType::BadString: return "\"";
    case CssTokenType::Url: return "url(" + t.text + ')';
    case CssTokenType::BadUrl: return "url()";
    case CssTokenType::Delim: return t.text;
    case CssTokenType::Number: return t.text;
    case CssTokenType::Percentage: return t.text + '%';
    case CssTokenType::Dimension: return t.text + t.unit;
    case CssTokenType::Whitespace: return " ";
    case CssTokenType::Cdo: return "<!--";
    case CssTokenType::Cdc: return "-->";
    case CssTokenType::Colon: return ":";
    case CssTokenType::Semicolon: return ";";
    case CssTokenType::Comma: return ",";
    case CssTokenType::OpenSquare: return "[";
    case CssTokenType::CloseSquare: return "]";
    case CssTokenType::OpenParen: return "(";
    case CssTokenType::CloseParen: return ")";
    case CssTokenType::OpenCurly: return "{";
    case CssTokenType::CloseCurly: return "}";
    case CssTokenType::End: return std::string();
    }
    return std::string();
}

void CssTokenizer::ConsumeComments()
{
    // A loop, since another comment may follow directly after the first.
    while (m_in.Peek() == '/' && m_in.Peek(1) == '*') {
        m_in.Advance(2);
        for (;;) {
            const QByteArrayView ahead = m_in.Ahead();
            if (ahead.isEmpty())
                return; // an unclosed comment runs to the end
            const qsizetype star = ahead.indexOf('*');
            if (star < 0) {
                m_in.Advance(ahead.size());
                continue;
            }
            m_in.Advance(star + 1);
            if (m_in.Peek() == '/') {
                m_in.Advance();
                break;
            }
        }
    }
}

bool CssTokenizer::ValidEscape(qsizetype k)
{
    // A backslash before a line end or the end of the input escapes nothing.
    return m_in.Peek(k) == '\\' && !IsNewline(m_in.Peek(k + 1)) && m_in.Peek(k + 1) != -1;
}

bool CssTokenizer::StartsIdent(qsizetype k)
{
    const int c = m_in.Peek(k);
    if (c == '-') {
        const int d = m_in.Peek(k + 1);
        // "-a", "--" and a minus before an escape start a name; "-1" does not.
        return IsIdentStart(d) || d == '-' || ValidEscape(k + 1);
    }
    if (IsIdentStart(c))
        return true;
    return c == '\\' && ValidEscape(k);
}

bool CssTokenizer::StartsNumber(qsizetype k)
{
    const int c = m_in.Peek(k);
    if (c == '+' || c == '-') {
        const int d = m_in.Peek(k + 1);
        // "+5" and "+.5" start a number; "+." and "+a" do not.
        return IsDigit(d) || (d == '.' && IsDigit(m_in.Peek(k + 2)));
    }
    if (c == '.')
        return IsDigit(m_in.Peek(k + 1));
    return IsDigit(c);
}

// After the backslash.
void CssTokenizer::ConsumeEscape(std::string &out)
{
    const int c = m_in.Peek();
    if (c == -1) {
        AppendKept(out, Replacement);
        return;
    }
    if (IsHex(c)) {
        char32_t value = 0;
        int digits = 0;
        // At most six digits belong to the escape, which also keeps the value far from
        // overflowing.
        while (digits < 6 && IsHex(m_in.Peek())) {
            value = value * 16 + char32_t(HexValue(m_in.Peek()));
            m_in.Advance();
            ++digits;
        }
        // One blank after the digits ends the escape and belongs to it, with CR LF taken as one.
        // In "\41 b" the digits give 'A', the blank goes, and b follows directly.
        if (m_in.Peek() == '\r' && m_in.Peek(1) == '\n')
            m_in.Advance(2);
        else if (IsWhitespace(m_in.Peek()))
            m_in.Advance();
        // Zero, surrogates and values past the last code point have no valid UTF-8 form and become
        // U+FFFD.
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            value = Replacement;
        AppendKept(out, value);
        return;
    }
    // Any other character stands for itself; a multi-byte one is copied
    // whole, since its later bytes are identifier bytes in every context.
    AppendKept(out, char(c));
    m_in.Advance();
}

void CssTokenizer::ConsumeName(std::string &out)
{
    for (;;) {
        // A run of plain name bytes at once.
        const QByteArrayView ahead = m_in.Ahead();
        qsizetype run = 0;
        while (run < ahead.size() && PlainNameBytes[static_cast<unsigned char>(ahead[run])])
            ++run;
        AppendKept(out, ahead.data(), std::size_t(run));
        m_in.Advance(run);
        // Past the run: the end of the bytes in memory, a NUL, an escape,
        // or the name's end.
        const int c = m_in.Peek();
        if (c == '\\') {
            if (!ValidEscape(0))
                return;
            m_in.Advance();
            ConsumeEscape(out);
        } else if (IsIdentChar(c)) {
            // An ordinary name byte gets here when the run stopped at the end of the window and
            // Peek fetched the next piece. It is taken alone, and the next round goes on with a
            // run.
            if (c == 0)
                AppendKept(out, Replacement);
            else
                AppendKept(out, char(c));
            m_in.Advance();
        } else {
            return;
        }
    }
}

void CssTokenizer::ConsumeDigits(std::string &out)
{
    for (;;) {
        const QByteArrayView ahead = m_in.Ahead();
        qsizetype run = 0;
        while (run < ahead.size() && IsDigit(static_cast<unsigned char>(ahead[run])))
            ++run;
        AppendKept(out, ahead.data(), std::size_t(run));
        m_in.Advance(run);
        // A run that fills the whole window may go on in the next piece, so only another byte
        // after it or the end of the input stops the loop.
        if (run < ahead.size() || ahead.isEmpty())
            return;
    }
}

// The caller has checked that a number starts here. The text keeps the number as written, sign and
// exponent included.
void CssTokenizer::ConsumeNumeric(CssToken &token)
{
    std::string &repr = token.text;
    if (m_in.Peek() == '+' || m_in.Peek() == '-') {
        repr += char(m_in.Peek());
        m_in.Advance();
    }
    ConsumeDigits(repr);
    // The point needs a digit after it, so "1." gives the number 1 and leaves the point to the
    // next token.
    if (m_in.Peek() == '.' && IsDigit(m_in.Peek(1))) {
        repr += '.';
        m_in.Advance();
        ConsumeDigits(repr);
    }
    if ((m_in.Peek() | 0x20) == 'e') {
        const int d = m_in.Peek(1);
        // Looks past a sign for the digit an exponent needs. "1e3" and "1e-3" are numbers, while
        // in "1em" no digit follows and the e starts the unit.
        const qsizetype digitAt = (d == '+' || d == '-') ? 2 : 1;
        if (IsDigit(m_in.Peek(digitAt))) {
            for (qsizetype k = 0; k < digitAt; ++k) {
                repr += char(m_in.Peek());
                m_in.Advance();
            }
            ConsumeDigits(repr);
        }
    }
    if (StartsIdent(0)) {
        token.type = CssTokenType::Dimension;
        ConsumeName(token.unit);
    } else if (m_in.Peek() == '%') {
        m_in.Advance();
        token.type = CssTokenType::Percentage;
    } else {
        token.type = CssTokenType::Number;
    }
}

void CssTokenizer::ConsumeIdentLike(CssToken &token)
{
    ConsumeName(token.text);
    // The name's escapes are already resolved, so an escaped spelling of url counts as well, in
    // capital or small letters.
    const bool isUrl = token.text.size() == 3 && (token.text[0] | 0x20) == 'u' && (token.text[1] | 0x20) == 'r'
                       && (token.text[2] | 0x20) == 'l';
    if (m_in.Peek() != '(') {
        token.type = CssTokenType::Ident;
        return;
    }
    m_in.Advance();
    if (isUrl) {
        // The blanks are only looked at, not consumed, until the byte after them shows whether a
        // quoted or a bare address follows.
        qsizetype k = 0;
        while (IsWhitespace(m_in.Peek(k)))
            ++k;
        const int c = m_in.Peek(k);
        if (c != '"' && c != '\'') {
            m_in.Advance(k);
            // The text held the name until now; from here it collects the address.
            token.text.clear();
            ConsumeUrl(token);
            return;
        }
        // url("...") is a function whose argument is a string; the spaces
        // before it become a whitespace token.
        if (k > 1)
            m_in.Advance(k - 1);
    }
    token.type = CssTokenType::Function;
}

void CssTokenizer::ConsumeString(CssToken &token, int quote)
{
    token.type = CssTokenType::String;
    for (;;) {
        // A run of ordinary bytes at once: strings hold data addresses.
        const QByteArrayView ahead = m_in.Ahead();
        qsizetype run = 0;
        while (run < ahead.size()) {
            const char c = ahead[run];
            if (c == quote || c == '\\' || c == '\n' || c == '\r' || c == '\f')
                break;
            ++run;
        }
        // While skimming, the run is only stepped over; escapes are still decoded below, because
        // that is what finds their ends.
        if (!m_skimming)
            AppendKept(token.text, ahead.data(), std::size_t(run));
        m_in.Advance(run);
        const int c = m_in.Peek();
        if (c == -1)
            return; // an unclosed string ends with the input
        if (c == quote) {
            m_in.Advance();
            return;
        }
        if (IsNewline(c)) {
            token.type = CssTokenType::BadString; // the line end stays for the next token
            return;
        }
        if (c == '\\') {
            const int d = m_in.Peek(1);
            if (d == -1) {
                m_in.Advance();
            } else if (IsNewline(d)) {
                // A backslash before a line end continues the string on the next line and adds
                // nothing to the text; with CR LF that is three bytes to step over.
                m_in.Advance(d == '\r' && m_in.Peek(2) == '\n' ? 3 : 2);
            } else {
                m_in.Advance();
                ConsumeEscape(token.text);
            }
        }
    }
}

void CssTokenizer::ConsumeUrl(CssToken &token)
{
    token.type = CssTokenType::Url;
    while (IsWhitespace(m_in.Peek()))
        m_in.Advance();
    // Reads on to the closing bracket of a bad address, so that the rest of it does not turn into
    // tokens. Escapes are read as such, since an escaped ")" must not end it.
    auto consumeRemnants = [this] {
        for (;;) {
            const int c = m_in.Peek();
            if (c == -1)
                return;
            if (c == ')') {
                m_in.Advance();
                return;
            }
            if (ValidEscape(0)) {
                m_in.Advance();
                std::string ignored;
                ConsumeEscape(ignored);
            } else {
                m_in.Advance();
            }
        }
    };
    for (;;) {
        const int c = m_in.Peek();
        if (c == -1)
            return;
        if (c == ')') {
            m_in.Advance();
            return;
        }
        if (IsWhitespace(c)) {
            while (IsWhitespace(m_in.Peek()))
                m_in.Advance();
            // Blanks may stand only before the end: "url(a )" holds the address a, while "url(a
            // b)" is bad.
            if (m_in.Peek() == ')' || m_in.Peek() == -1) {
                if (m_in.Peek() == ')')
                    m_in.Advance();
                return;
            }
            token.type = CssTokenType::BadUrl;
            consumeRemnants();
            return;
        }
        if (c == '"' || c == '\'' || c == '(' || (c >= 0 && c <= 8) || c == 0x0B || (c >= 0x0E && c <= 0x1F)
            || c == 0x7F) {
            token.type = CssTokenType::BadUrl;
            consumeRemnants();
            return;
        }
        if (c == '\\') {
            if (!ValidEscape(0)) {
                token.type = CssTokenType::BadUrl;
                consumeRemnants();
                return;
            }
            m_in.Advance();
            ConsumeEscape(token.text);
            continue;
        }
        // A run of ordinary bytes at once: addresses can be long.
        const QByteArrayView ahead = m_in.Ahead();
        // The checks above have already passed the first byte, so the run starts at 1 and each
        // round moves on.
        qsizetype run = 1;
        while (run < ahead.size() && IsPlainUrlByte(static_cast<unsigned char>(ahead[run])))
            ++run;
        if (!m_skimming)
            AppendKept(token.text, ahead.data(), std::size_t(run));
        m_in.Advance(run);
    }
}

CssToken CssTokenizer::Next()
{
    CssToken token;
    Next(token);
    return token;
}

void CssTokenizer::Next(CssToken &token)
{
    // Passing the same token again reuses the memory of its strings, which the form returning a
    // token cannot do.
    Read(token);
    if (token.text.size() >= CssMaxTokenText) [[unlikely]]
        CutWhole(token.text);
    if (token.unit.size() >= CssMaxTokenText) [[unlikely]]
        CutWhole(token.unit);
}

void CssTokenizer::Read(CssToken &token)
{
    // Released before comments are read, so that a long comment is not kept along with the last
    // token. While holding, the held bytes must stay and nothing is released.
    if (!m_holding)
        m_in.Release();
    if (m_in.Peek() == '/')
        ConsumeComments();
    m_start = m_in.Offset();
    if (!m_holding) {
        // The token's bytes stay for its place; an endless one's place is
        // taken before they go.
        m_in.KeepFrom(m_start);
        m_in.LimitKept(qint64(CssMaxTokenText));
    }
    // The position is not reset: a token that is not placed below still carries the one from its
    // last use.
    token.text.clear();
    token.unit.clear();
    token.hashIsId = false;
    const int c = m_in.Peek();
    // Blanks and closing marks start no rule, declaration or value that a
    // reader places; their lines are counted with the next token's.
    if (m_placing && !m_skimming && !IsWhitespace(c) && c != ';' && c != '}' && c != ')' && c != ']')
        token.position = m_in.At(m_start);
    auto single = [&](CssTokenType type) {
        token.type = type;
        m_in.Advance();
    };
    auto delim = [&] {
        token.type = CssTokenType::Delim;
        token.text = char(c);
        m_in.Advance();
    };
    switch (c) {
    // Nothing is stepped over, so each later call comes back here and returns End again.
    case -1: token.type = CssTokenType::End; return;
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '\f':
        token.type = CssTokenType::Whitespace;
        while (IsWhitespace(m_in.Peek()))
            m_in.Advance();
        return;
    case '"':
    case '\'':
        m_in.Advance();
        ConsumeString(token, c);
        return;
    case '#':
        if (IsIdentChar(m_in.Peek(1)) || ValidEscape(1)) {
            token.type = CssTokenType::Hash;
            m_in.Advance();
            // Asked after the "#" and before the name is consumed: "#a1" can be an id, while "#1a"
            // is a Hash that cannot.
            token.hashIsId = StartsIdent(0);
            ConsumeName(token.text);
            return;
        }
        delim();
        return;
    case '(': single(CssTokenType::OpenParen); return;
    case ')': single(CssTokenType::CloseParen); return;
    case '[': single(CssTokenType::OpenSquare); return;
    case ']': single(CssTokenType::CloseSquare); return;
    case '{': single(CssTokenType::OpenCurly); return;
    case '}': single(CssTokenType::CloseCurly); return;
    case ',': single(CssTokenType::Comma); return;
    case ':': single(CssTokenType::Colon); return;
    case ';': single(CssTokenType::Semicolon); return;
    case '+':
    case '.':
        if (StartsNumber(0)) {
            ConsumeNumeric(token);
            return;
        }
        delim();
        return;
    case '-':
        if (StartsNumber(0)) {
            ConsumeNumeric(token);
        } else if (m_in.Peek(1) == '-' && m_in.Peek(2) == '>') {
            // Tested before StartsIdent, because "--" also starts a name and would swallow the
            // mark.
            token.type = CssTokenType::Cdc;
            m_in.Advance(3);
        } else if (StartsIdent(0)) {
            ConsumeIdentLike(token);
        } else {
            delim();
        }
        return;
    case '<':
        if (m_in.Peek(1) == '!' && m_in.Peek(2) == '-' && m_in.Peek(3) == '-') {
            token.type = CssTokenType::Cdo;
            m_in.Advance(4);
            return;
        }
        delim();
        return;
    case '@':
        if (StartsIdent(1)) {
            token.type = CssTokenType::AtKeyword;
            m_in.Advance();
            ConsumeName(token.text);
            return;
        }
        delim();
        return;
    case '\\':
        if (ValidEscape(0)) {
            ConsumeIdentLike(token);
            return;
        }
        delim();
        return;
    default: break;
    }
    if (IsDigit(c)) {
        ConsumeNumeric(token);
    } else if (IsIdentStart(c)) {
        ConsumeIdentLike(token);
    } else {
        // Bytes from 0x80 up start a name, so what is left is ASCII and the one byte is a whole
        // character.
        delim();
    }
}

bool CssTokenizer::SkimPlain(std::vector<CssTokenType> &open)
{
    // Scans the bytes in memory without consuming them: i runs ahead, and only what lies before
    // `boundary` is given up at the end. No further piece is read here, so the view stays valid
    // throughout.
    const QByteArrayView ahead = m_in.Ahead();
    const unsigned char *p = reinterpret_cast<const unsigned char *>(ahead.data());
    const qsizetype n = ahead.size();
    qsizetype i = 0;
    qsizetype boundary = 0; // the last place known to be between tokens
    for (;;) {
        // Names and numbers at once.
        while (i < n && SkimmedPlainBytes[p[i]])
            ++i;
        // A name at the end of the window may go on in the next piece. With "red, 1p" in memory,
        // boundary is 5, after the blank, and "1p" is left for Next to read whole.
        if (i >= n)
            break;
        const unsigned char c = p[i];
        switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '\f':
        case ',':
        case ':': boundary = ++i; continue;
        case '(':
            // "url(" may start an address, which holds brackets of its own.
            if (i - boundary >= 3 && (p[i - 3] | 0x20) == 'u' && (p[i - 2] | 0x20) == 'r' && (p[i - 1] | 0x20) == 'l')
                break;
            // The closer is stored rather than the opener, so a closing bracket can be compared
            // with the top directly.
            open.push_back(CssTokenType::CloseParen);
            boundary = ++i;
            continue;
        case '[':
            open.push_back(CssTokenType::CloseSquare);
            boundary = ++i;
            continue;
        case ')':
        case ']':
            // A closing bracket that does not match the innermost open one is stepped over and
            // leaves `open` unchanged.
            if (!open.empty() && open.back() == (c == ')' ? CssTokenType::CloseParen : CssTokenType::CloseSquare))
                open.pop_back();
            boundary = ++i;
            continue;
        case '"':
        case '\'': {
            // A string without escapes or line ends, whole in memory.
            qsizetype j = i + 1;
            while (j < n && p[j] != c && p[j] != '\\' && p[j] != '\n' && p[j] != '\r' && p[j] != '\f')
                ++j;
            if (j >= n || p[j] != c) {
                // What came before the quote is complete, so Next starts at the string itself and
                // deals with its escapes, line ends or missing end.
                boundary = i;
                break;
            }
            boundary = i = j + 1;
            continue;
        }
        case '/':
            // A slash as the last byte in memory may be the start of a comment, so it is left as
            // well.
            if (i + 1 >= n || p[i + 1] == '*')
                break;
            ++i;
            continue;
        case ';':
            if (open.empty()) {
                ++i;
                // Only the blanks already in memory are stepped over; those in the next piece come
                // as a Whitespace token.
                while (i < n && IsWhitespace(p[i]))
                    ++i;
                m_in.Advance(i);
                return true;
            }
            // Inside brackets the semicolon does not end the value here; it is left for Next to
            // return as a token.
            boundary = i;
            break;
        case '{':
        case '}': boundary = i; break;
        // The boundary stays where it was, since the escape may stand inside a name: "a\62" must
        // be read again from the a.
        case '\\': break;
        default: ++i; continue;
        }
        break;
    }
    // The brackets pushed or popped all lie before the boundary, so Next does not meet them a
    // second time.
    m_in.Advance(boundary);
    return false;
}
