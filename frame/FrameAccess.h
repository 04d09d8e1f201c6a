#pragma once
// What screen readers are told about the frame: each window is a frame named
// by its title, the caption buttons are buttons, and the menu bar's buttons
// form one menu bar whose menus are its children. Nothing here changes what
// is drawn.

// Installs the frame's accessibility factory; later calls do nothing. The
// frame's constructor calls it, before any part of the window is made.
void InstallFrameAccessibility();
