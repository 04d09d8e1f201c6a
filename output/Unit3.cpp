#include "output/Unit3.h"

namespace {
const FormDesign design{QStringLiteral("查看代码"), QPoint(257, 156), QSize(410, 335), 0};
} // namespace

TForm3::TForm3(QWidget *owner)
    : TNeoForm(design, owner)
{
}
