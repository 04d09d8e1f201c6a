#include "output/Unit5.h"

namespace {
const FormDesign design{QStringLiteral("插入代码"), QPoint(242, 183), QSize(409, 328), 0};
} // namespace

TForm5::TForm5(QWidget *owner)
    : TNeoForm(design, owner)
{
}
