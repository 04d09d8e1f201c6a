/*
 * Translates flag bits into a Qt message box, runs it modally and maps the button pressed back to
 * a result code. Without an owner it belongs to the active window.
 */
#include "platform/Platform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

int MessageBox(const QString &text, const QString &caption, unsigned flags, QWidget *owner)
{
    QMessageBox box(owner ? owner : QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
    // The icon is a number in bits 4 to 7, not separate flags: 0x30 is a warning, not stop plus
    // question. Flags 0x34 thus give a warning icon here and the Yes/No buttons below.
    switch (flags & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QPushButton *yes = nullptr;
    QPushButton *no = nullptr;
    QPushButton *ok = nullptr;
    if ((flags & 0xF) == MB_YESNO) {
        yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        // Escape and the close control answer No, as on the platform's own box.
        box.setEscapeButton(no);
    } else {
        ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    box.exec();
    if (yes && box.clickedButton() == yes)
        return IDYES;
    // Every ending other than a click on Yes counts as No.
    if (no)
        return IDNO;
    return IDOK;
}
