#pragma once
// The page that 在浏览器中预览 opens in the desktop's browser. The preview
// page is made for the small preview window: in a browser window of ordinary
// size it has no scroll bar at all. This page has the preview page's head
// (the stylesheet in the form chosen) and a body made for a browser: larger
// than any screen both ways, so the window shows both of its bars, and a box
// whose content scrolls, so the bars of an element show too. It is written
// beside the preview page, whose pictures it shows.

#include "base/ColourParts.h"
#include "base/StylesheetForm.h"
#include "base/ModernStyle.h"

#include <QRect>
#include <QString>
#include <QStringList>

// Where the scrolling box lies on the page, in CSS pixels, its bars included.
inline constexpr QRect BrowserPreviewBox{24, 120, 360, 200};
// With a scope, the box the scope matches (or our own, the chosen bar drawn
// on it) beside it, a note line below it; with a twin or named themes, a
// row of buttons above the boxes puts <html> into each theme.
inline constexpr QRect BrowserScopeBox{408, 120, 360, 200};

// The whole page, meant to be written as GB2312/GBK like the preview page.
QStringList BrowserPreviewLines(const SlotTexts &texts, StylesheetForm form, const ModernStyle &style = {});

// The page's file beside the preview page: "preview.htm" gives
// "preview-browser.htm" in the same folder.
QString BrowserPreviewPagePath(const QString &previewPage);
