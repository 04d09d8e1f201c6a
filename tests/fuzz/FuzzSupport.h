#pragma once
// What the fuzz targets share: splitting an input into its parts, and checks
// that abort with a readable message (libFuzzer keeps the input as a crash).

#include "base/ColourParts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Under the address sanitizer every allocation records the stack it was
// made from, which took more of a run than the code under test in the
// targets that build texts. Detection is the same without it, and a report
// still shows where the fault lies; for the allocation's and the free's
// stacks, run the saved input again with ASAN_OPTIONS=malloc_context_size=30.
//
// Freed memory waits in a quarantine before it is handed out again; with the
// default 256 MB every allocation comes from memory long out of the cache,
// which costs a target that builds many small texts a fifth of its speed. A
// target may set FUZZ_QUARANTINE_MB before this header to a smaller one, no
// less than twice the most it frees in one input of the largest size
// libFuzzer makes (4 KB): a block freed during an input then stays poisoned
// for the rest of it, and a use after free is found as before.
// (Each target includes this header once.)
#define FUZZ_TEXT(x) #x
#define FUZZ_QUARANTINE_TEXT(mb) ":quarantine_size_mb=" FUZZ_TEXT(mb)
extern "C" const char *__asan_default_options()
{
#ifdef FUZZ_QUARANTINE_MB
    return "malloc_context_size=0" FUZZ_QUARANTINE_TEXT(FUZZ_QUARANTINE_MB);
#else
    return "malloc_context_size=0";
#endif
}

namespace fuzz {

// Printable form of bytes, shortened, for a failure message.
inline std::string ShownBytes(QByteArrayView bytes)
{
    std::string out;
    const qsizetype shown = std::min<qsizetype>(bytes.size(), 200);
    for (qsizetype i = 0; i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (shown < bytes.size())
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

inline std::string Shown(const QByteArray &bytes)
{
    return ShownBytes(bytes);
}
inline std::string Shown(const QString &text)
{
    return ShownBytes(text.toUtf8());
}

[[noreturn]] inline void Fail(const char *file, int line, const char *condition, const std::string &detail)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n%s\n", file, line, condition, detail.c_str());
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzz::Fail(__FILE__, __LINE__, #condition, (detail));                                                    \
    } while (0)

// The input up to its first line feed, and the rest after it. Seeds stay
// readable: a first line of parameters, then a real file.
struct Parts {
    QByteArray head;
    QByteArray rest;
};

inline Parts SplitFirstLine(const uint8_t *data, size_t size)
{
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lf = all.indexOf('\n');
    if (lf < 0)
        return {all, {}};
    return {all.left(lf), all.mid(lf + 1)};
}

// The field texts from "t1|t2|...", slot k's the k-th, as UTF-8; missing
// ones are empty. The seeds are written for slots 1 to 8.
inline SlotTexts FieldTexts(const QByteArray &head)
{
    SlotTexts texts;
    const QList<QByteArray> pieces = head.split('|');
    for (int slot = 1; slot <= SlotCount && slot <= pieces.size(); ++slot)
        texts[slot] = QString::fromUtf8(pieces[slot - 1]);
    return texts;
}

inline qsizetype CommonPrefix(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

inline qsizetype CommonSuffix(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

// How `after` differs from `before`, as the smallest single range: the
// common start and end are kept, `removed` gave way to `added`.
struct Difference {
    qsizetype at = 0;
    QByteArray removed;
    QByteArray added;
};

inline Difference Diff(const QByteArray &before, const QByteArray &after)
{
    const qsizetype prefix = CommonPrefix(before, after);
    const qsizetype suffix = std::min(CommonSuffix(before, after), std::min(before.size(), after.size()) - prefix);
    return {prefix, before.mid(prefix, before.size() - prefix - suffix),
            after.mid(prefix, after.size() - prefix - suffix)};
}

} // namespace fuzz
