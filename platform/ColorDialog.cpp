#include "platform/ColorDialog.h"

#include "platform/SysColours.h"

#include <QColorDialog>

TColorDialog::TColorDialog(QWidget *owner)
    : m_owner(owner)
{
}

bool TColorDialog::Execute()
{
    QColorDialog dialog(ToQColor(Color), m_owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Color = FromQColor(dialog.selectedColor());
    return true;
}
