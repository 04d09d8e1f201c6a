#pragma once
// The insert command's decision and edit on a web page. The page is handled
// as bytes and never re-encoded: only the replaced range changes, whatever
// the page's encoding or line ends.

#include "base/ColourParts.h"
#include "base/PageFile.h"
#include "output/PageEncoding.h"
#include "output/Stylesheet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

enum class InsertionCase {
    Replace, // an earlier block, start marker through end marker, is replaced
    HeadTag, // the page's "<HEAD>" is replaced by the block, which opens with "<head>"
    Manual, // no safe place: the user pastes the block by hand
    Refused, // the page is UTF-16 or UTF-32, which the program cannot edit
};

struct PageInsertion {
    InsertionCase insertionCase = InsertionCase::Manual;
    // The insertion variant joined with CR LF; for the clipboard in the manual case.
    QString block;
    // How the page's bytes read as text: for the manual window, and the
    // encoding the block is written in. Known in the manual case and
    // wherever the encoding changes the outcome; otherwise left unread.
    std::optional<PageCodec> codec;

    // Replace and HeadTag: the page's bytes [replaceFrom, replaceFrom +
    // replaceLength) give way to blockBytes (the block in the page's encoding).
    qsizetype replaceFrom = -1;
    qsizetype replaceLength = 0;
    QByteArray blockBytes;

    // Manual: a pair of markers around text that is no block of ours.
    bool foreignPair = false;
    // Manual: a marker's text inside a script, a comment, a title or other
    // text that is not markup, and no earlier block of ours to replace.
    bool markersInText = false;
    // Manual: the first "<HEAD>" is not where a browser builds the head (it
    // follows the body's start, or stands in svg or math content).
    bool headNotTheHead = false;

    // Refused: the page's encoding, "UTF-16" or "UTF-32".
    const char *refusedEncoding = nullptr;

    // Manual: byte offsets of the first "<HEAD>" and the first "</HEAD>"
    // that are markup (not in a comment, a script or other raw text, nor
    // in a pre element), or -1 where there is none (TextPosition turns them into text positions).
    qsizetype headAt = -1;
    qsizetype headEndAt = -1;

    // Only from InsertIntoPage: the new page for Replace and HeadTag, the page
    // unchanged for Manual.
    QByteArray page;
};

// The decision alone; the page is not touched. For a writer that copies the
// unchanged parts of a large page straight from its file.
PageInsertion PlanInsertion(QByteArrayView page, const SlotTexts &texts, StylesheetForm form = StylesheetForm::Classic,
                            const ModernStyle &style = {});

// The decision and the edit. Pass the page by std::move to edit it in place,
// without a copy.
PageInsertion InsertIntoPage(QByteArray page, const SlotTexts &texts, StylesheetForm form = StylesheetForm::Classic,
                             const ModernStyle &style = {});

// The insert command's decision on a page file, reading further into a large
// page whenever its start does not settle the case (only an earlier block
// near the top does). An unreadable rest gives nullopt.
std::optional<PageInsertion> PlanPageInsertion(PageFile &page, const SlotTexts &texts,
                                               StylesheetForm form = StylesheetForm::Classic,
                                               const ModernStyle &style = {});
