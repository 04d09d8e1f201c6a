#include "platform/ColorDialog.h"

#include "platform/Platform.h"

#include <QColorDialog>
#include <QPointer>

namespace {

// Qt keeps custom colours in one store for the whole process and writes that
// store into the user's Qt settings (shared by every Qt program) whenever a
// colour dialog is destroyed. Our custom colours live in the dialog object
// instead: they go into Qt's store only while the dialog is open, and the
// store gets its own values back afterwards, so nothing of ours is saved and
// nothing of the user's other programs is overwritten.
class CustomColourLoan {
public:
    explicit CustomColourLoan(std::array<QColor, TColorDialog::CustomColourCount> &ours)
        : m_ours(ours)
    {
        for (int i = 0; i < TColorDialog::CustomColourCount; ++i) {
            m_shared[i] = QColorDialog::customColor(i);
            QColorDialog::setCustomColor(i, m_ours[i]);
        }
    }
    ~CustomColourLoan()
    {
        for (int i = 0; i < TColorDialog::CustomColourCount; ++i) {
            m_ours[i] = QColorDialog::customColor(i);
            QColorDialog::setCustomColor(i, m_shared[i]);
        }
    }
    CustomColourLoan(const CustomColourLoan &) = delete;
    CustomColourLoan &operator=(const CustomColourLoan &) = delete;

private:
    std::array<QColor, TColorDialog::CustomColourCount> &m_ours;
    std::array<QColor, TColorDialog::CustomColourCount> m_shared;
};

} // namespace

TColorDialog::TColorDialog(QWidget *owner)
    : m_owner(owner)
{
    m_custom.fill(QColor(Qt::white));
}

TColorDialog::~TColorDialog()
{
    delete m_dialog;
}

bool TColorDialog::Execute()
{
    if (!m_dialog) {
        m_dialog = new QColorDialog(m_owner);
        // Qt's own dialog always shows its custom colours; a platform dialog might not.
        m_dialog->setOption(QColorDialog::DontUseNativeDialog);
    }
    const QPointer<QColorDialog> dialog(m_dialog);
    const CustomColourLoan loan(m_custom);
    dialog->setCurrentColor(ToQColor(Color));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return false;
    if (accepted)
        Color = FromQColor(dialog->selectedColor());
    return accepted;
}
