#pragma once
// The colour options' values: six hexadecimal digits RRGGBB as the fields
// hold them, or any CSS colour (base/CssColour). Every option that takes a
// colour reads it through ColourArgument, so they all take the same forms.

#include <QString>
#include <QStringList>

struct ColourArgumentResult {
    bool ok = false;
    QString text; // six upper-case digits, or empty for an unset slot
    QString error; // the whole message when !ok
    QString warning; // a line saying which colour stands in, when the colour was outside sRGB
};

// `what` names the option (and slot) in the messages; `mayBeEmpty` lets an
// empty text stand for an unset slot.
ColourArgumentResult ColourArgument(const QString &text, bool mayBeEmpty, const QString &what);

// A list of colours separated by commas, those inside a function's
// parentheses ("rgb(1, 2, 3)") left to the function.
QStringList SplitColourList(const QString &text);
