#include "output/Unit2.h"

namespace {
const FormDesign design{QStringLiteral("预览效果"), QPoint(237, 243), QSize(435, 272), 0};
} // namespace

TForm2::TForm2(QWidget *owner)
    : TNeoForm(design, owner)
{
}
