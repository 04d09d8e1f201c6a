#pragma once
// The start and end markers that frame a block inserted into a page: written
// by the stylesheet, looked for by the page reader.

inline constexpr char StartMarker[] = "<!--start insert tavrel-->";
inline constexpr char EndMarker[] = "<!--end insert tavrel-->";
