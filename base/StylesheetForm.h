#pragma once
// The main window keeps the user's choice and the output commands build it,
// so the choice is shared vocabulary.

// Which stylesheet the variants carry. Classic is the one BODY rule of the
// eight colour properties alone. Modern adds, after that classic text, the
// rules that today's engines draw: the classic bar itself through the
// "::-webkit-scrollbar" pseudo-elements, and for engines that draw only the
// standard properties the two colours of "scrollbar-color" on the root,
// guarded so that it never switches the pseudo-elements off; then one
// comment line with the contrast of the two-colour thumb.
enum class StylesheetForm { Classic, Modern };
