/*
 * Defines the global report-form pointer and gives the empty dialog its name and size.
 */
#include "Prgprnt1.h"

TPrgPrntListForm* PrgPrntListForm = nullptr;

TPrgPrntListForm::TPrgPrntListForm()
{
    setObjectName(QStringLiteral("PrgPrntListForm"));
    resize(640, 480);
}
