#include "platform/Platform.h"

#include <QAccessible>

// Qt's accessibility bridge connects to the session bus the first time it is
// asked about, which is otherwise the first change of a widget's text.
void StartAccessibility()
{
    QAccessible::isActive();
}
