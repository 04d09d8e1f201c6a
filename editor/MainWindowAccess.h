#pragma once
// What screen readers are told about the main window: every control named
// by what it does, each colour field linked to its caption, and the drawn
// scroll bar's parts and the picker's swatch described with their colours.
// Nothing here changes what is drawn.

#include <QString>

class TForm1;
class TColourLabel;

// Installs the factory that describes the drawing and the swatch; later calls
// do nothing. The main window's constructor calls it before it makes them.
void InstallMainWindowAccessibility();

// Names the window's controls and links the fields to their captions; tells
// screen readers of each colour change of the drawing. Called once the
// controls exist.
void DescribeMainWindowControls(TForm1 &form);

// What a screen reader hears of a part of the drawing: the piece it is, and
// the slot whose colour it shows with that colour ("亮边颜色 #FFFFFF", or the
// slot's name and "未设置" while the slot is unset).
QString PartName(const TForm1 &form, const TColourLabel *part);
QString PartValue(const TForm1 &form, const TColourLabel *part);
