#pragma once
// A web page as the manual insertion window shows it and the way the window's
// text goes back into the page. A text box knows only one kind of line break,
// so the page's CR LF, lone CR and lone LF all show as "\n". Writing back
// keeps the page's own bytes before and after the part the user changed:
// line ends, the encoding and anything the box cannot show survive there
// byte for byte, and only the changed part is encoded anew.

#include "output/PageEncoding.h"

#include <QByteArray>
#include <QString>
#include <vector>

class PageText {
public:
    PageText() = default;
    PageText(QByteArray page, PageCodec codec);

    const QByteArray &Page() const { return m_page; }
    PageCodec Codec() const { return m_codec; }

    // The text for the box: the page decoded, every line end as "\n".
    const QString &Shown() const { return m_shown; }

    // The position in Shown() of the character that starts at byteOffset of
    // the page (which must start a character); -1 for -1.
    qsizetype ShownPosition(qsizetype byteOffset) const;

    // The page with Shown() changed into `edited`. The line breaks of the
    // changed part are written as the page's usual line end. Characters the
    // page's encoding cannot hold become "?"; their number goes to
    // *unencodable. `loaded`, when given, is what the text box gave back
    // right after it took Shown(): a box turns characters it keeps for
    // itself (U+FDD0, U+FDD1) into line breaks, and comparing with what it
    // really showed keeps those characters, and the line ends around them,
    // out of the change. It must be as long as Shown().
    QByteArray Edited(const QString &edited, qsizetype *unencodable = nullptr,
                      const QString *loaded = nullptr) const;

    // The line end the page uses most: CR LF, LF or CR; CR LF for a page
    // without any.
    QByteArray LineEnd() const { return m_lineEnd; }

private:
    qsizetype TextPosition(qsizetype shownPosition) const;
    qsizetype BytePosition(qsizetype textPosition) const;

    QByteArray m_page;
    PageCodec m_codec = PageCodec::Utf8;
    QString m_text; // the page decoded, line ends as they are
    QString m_shown; // m_text with every line end as "\n"
    // Positions in m_shown of the "\n"s that stand for a CR LF, ascending.
    std::vector<qsizetype> m_crlf;
    QByteArray m_lineEnd = "\r\n";
};
