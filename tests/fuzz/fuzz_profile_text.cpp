// Profile strings on INI bytes. Input: a first line "section|key|value",
// then the file. A written key reads back as written; every other key of
// the file reads as before; only that key's line changes (or one line is
// added); writing the same again changes nothing.
#include "FuzzSupport.h"

#include "base/Gbk.h"
#include "base/ProfileText.h"

#include <array>

namespace {

// The names the settings file uses, and some near them, so that the fuzzer's
// files meet the written key among keys that must not move.
const std::array<const char *, 4> Sections = {"Form", "path", "FORM", "Other"};
const std::array<const char *, 10> Keys = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5",
                                           "Edit6", "Edit7", "path",  "EDIT1", "x"};

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

// Names are the program's own: one line, no "]" in a section, no "=" in a
// key, no blank at either end, a key not taken for a section or a comment.
// The file holds a name as GBK, whose second bytes can be "]" (0x5D, as in
// "怾"), so a section's bytes must hold none either.
bool UsableName(const QString &name, bool section)
{
    if (name.isEmpty() || IsBlank(name.front()) || IsBlank(name.back()) || name.contains(u'\r') || name.contains(u'\n')
        || !IsGbkEncodable(name))
        return false;
    if (section)
        return !name.contains(u']') && !ToGbk(name).contains(']');
    return !name.contains(u'=') && name.front() != u'[' && name.front() != u';';
}

QString Pick(const QByteArray &piece, bool section, uint8_t choice)
{
    const QString name = QString::fromUtf8(piece);
    if (UsableName(name, section))
        return name;
    return QString::fromLatin1(section ? Sections[choice % Sections.size()] : Keys[choice % Keys.size()]);
}

// What a value reads back as: line breaks cannot be part of a value, and
// characters outside GBK are written as "?".
QString Stored(QString value)
{
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    return FromGbk(ToGbk(value));
}

const QString Missing = QStringLiteral("\x01missing");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::Parts parts = fuzz::SplitFirstLine(data, size);
    const QList<QByteArray> head = parts.head.split('|');
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    const QString section = Pick(head.value(0), true, choice);
    const QString key = Pick(head.value(1), false, choice / 4);
    const QString value = QString::fromUtf8(head.mid(2).join('|'));
    const QByteArray &file = parts.rest;

    const bool existed = ReadProfileString(file, section, key, Missing) != Missing;
    const QByteArray written = WriteProfileString(file, section, key, value);

    const QString back = ReadProfileString(written, section, key, Missing);
    FUZZ_CHECK(back == Stored(value), "[" + fuzz::Shown(section) + "] " + fuzz::Shown(key) + " = " + fuzz::Shown(value)
                                          + " read back as " + fuzz::Shown(back) + " from " + fuzz::Shown(written));

    // The names as texts, made once for every input.
    static const std::array<QString, Sections.size()> sectionNames = [] {
        std::array<QString, Sections.size()> names;
        for (std::size_t i = 0; i < Sections.size(); ++i)
            names[i] = QString::fromLatin1(Sections[i]);
        return names;
    }();
    static const std::array<QString, Keys.size()> keyNames = [] {
        std::array<QString, Keys.size()> names;
        for (std::size_t i = 0; i < Keys.size(); ++i)
            names[i] = QString::fromLatin1(Keys[i]);
        return names;
    }();
    for (std::size_t si = 0; si < Sections.size(); ++si) {
        for (std::size_t ki = 0; ki < Keys.size(); ++ki) {
            const char *s = Sections[si], *k = Keys[ki];
            const QString &otherSection = sectionNames[si], &otherKey = keyNames[ki];
            if (otherSection.compare(section, Qt::CaseInsensitive) == 0
                && otherKey.compare(key, Qt::CaseInsensitive) == 0)
                continue;
            const QString before = ReadProfileString(file, otherSection, otherKey, Missing);
            const QString after = ReadProfileString(written, otherSection, otherKey, Missing);
            FUZZ_CHECK(before == after, "[" + std::string(s) + "] " + k + " was " + fuzz::Shown(before) + ", is "
                                            + fuzz::Shown(after) + " after writing " + fuzz::Shown(key) + " into "
                                            + fuzz::Shown(file));
        }
    }

    // Only the key's own value changes, within its line; a missing key adds
    // lines and takes nothing away.
    const fuzz::Difference diff = fuzz::Diff(file, written);
    if (existed) {
        FUZZ_CHECK(!diff.removed.contains('\n') && !diff.removed.contains('\r') && !diff.added.contains('\n')
                       && !diff.added.contains('\r'),
                   fuzz::Shown(file) + " became " + fuzz::Shown(written));
    } else {
        FUZZ_CHECK(diff.removed.isEmpty(), fuzz::Shown(file) + " became " + fuzz::Shown(written));
    }

    FUZZ_CHECK(WriteProfileString(written, section, key, value) == written, fuzz::Shown(written));
    return 0;
}
