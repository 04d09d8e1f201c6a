#include "output/PageText.h"

#include <algorithm>

PageText::PageText(QByteArray page, PageCodec codec)
    : m_page(std::move(page))
    , m_codec(codec)
    , m_text(DecodePage(m_page, codec))
{
    m_shown.reserve(m_text.size());
    qsizetype crlf = 0, lf = 0, cr = 0;
    const qsizetype n = m_text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = m_text[i];
        if (c == u'\r' && i + 1 < n && m_text[i + 1] == u'\n') {
            m_crlf.push_back(m_shown.size());
            m_shown += u'\n';
            ++crlf;
            ++i;
        } else if (c == u'\r') {
            m_shown += u'\n';
            ++cr;
        } else {
            // A text box takes U+2029 for a paragraph break, too; showing it
            // as one keeps an untouched page equal to what the box gives back.
            m_shown += c == QChar::ParagraphSeparator ? QChar(u'\n') : c;
            if (c == u'\n')
                ++lf;
        }
    }
    if (lf > crlf && lf >= cr)
        m_lineEnd = "\n";
    else if (cr > crlf && cr > lf)
        m_lineEnd = "\r";
}

qsizetype PageText::ShownPosition(qsizetype byteOffset) const
{
    if (byteOffset < 0)
        return -1;
    const qsizetype text = ::TextPosition(m_page, m_codec, byteOffset);
    // The k-th CR LF starts at m_crlf[k] + k in the decoded text; each one
    // before the position takes one character less in the box.
    qsizetype lo = 0, hi = qsizetype(m_crlf.size());
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (m_crlf[mid] + mid < text)
            lo = mid + 1;
        else
            hi = mid;
    }
    return text - lo;
}

qsizetype PageText::TextPosition(qsizetype shownPosition) const
{
    const auto before = std::lower_bound(m_crlf.begin(), m_crlf.end(), shownPosition) - m_crlf.begin();
    return shownPosition + before;
}

qsizetype PageText::BytePosition(qsizetype textPosition) const
{
    // Decoding and encoding give back the page's own bytes, so the encoded
    // length of a piece of text is the length of the bytes it came from.
    return EncodePage(QStringView(m_text).first(textPosition), m_codec).size();
}

QByteArray PageText::Edited(const QString &edited, qsizetype *unencodable, const QString *loaded) const
{
    if (unencodable)
        *unencodable = 0;
    const QString &old = loaded && loaded->size() == m_shown.size() ? *loaded : m_shown;
    const qsizetype shorter = std::min(old.size(), edited.size());
    qsizetype prefix = 0;
    while (prefix < shorter && old[prefix] == edited[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == edited[edited.size() - 1 - suffix])
        ++suffix;
    if (prefix == old.size() && prefix == edited.size())
        return m_page;
    // A character outside the BMP is one pair of code units; never cut one.
    if (prefix > 0 && old[prefix - 1].isHighSurrogate())
        --prefix;
    if (suffix > 0 && old[old.size() - suffix].isLowSurrogate() && old.size() - suffix - 1 >= prefix
        && old[old.size() - suffix - 1].isHighSurrogate())
        --suffix;

    const qsizetype keepBefore = BytePosition(TextPosition(prefix));
    const qsizetype afterText = TextPosition(old.size() - suffix);
    const qsizetype keepAfter = EncodePage(QStringView(m_text).sliced(afterText), m_codec).size();

    QString changed = edited.mid(prefix, edited.size() - suffix - prefix);
    if (m_lineEnd != "\n")
        changed.replace(u'\n', QString::fromLatin1(m_lineEnd));
    QByteArray middle = EncodePage(changed, m_codec, unencodable);

    // A CR that comes to stand right before an LF would make one line end of
    // the two the box showed. Where the new part meets a kept one that way,
    // the new part's line end is written as CR LF instead (or, when nothing
    // new is written, the kept CR gets its LF).
    const QByteArrayView before = QByteArrayView(m_page).first(keepBefore);
    const QByteArrayView after = QByteArrayView(m_page).last(keepAfter);
    if (!middle.isEmpty()) {
        if (before.endsWith('\r') && middle.startsWith('\n'))
            middle.prepend('\r');
        if (middle.endsWith('\r') && after.startsWith('\n'))
            middle.append('\n');
    } else if (before.endsWith('\r') && after.startsWith('\n')) {
        middle = "\n";
    }

    QByteArray page;
    page.reserve(keepBefore + middle.size() + keepAfter);
    page += before;
    page += middle;
    page += after;
    return page;
}
