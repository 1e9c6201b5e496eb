/*
 * Defines the global date-time picker pointer and sizes the empty dialog.
 */
#include "Datetimepck1.h"

TDateTimePickForm* DateTimePickForm = nullptr;

TDateTimePickForm::TDateTimePickForm()
{
    setObjectName(QStringLiteral("DateTimePickForm"));
    resize(213, 220);
}
