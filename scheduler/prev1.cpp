/*
 * A dialog that is only named and sized, 640 by 480.
 */
#include "prev1.h"

TTDGPrevForm* TDGPrevForm = nullptr;

TTDGPrevForm::TTDGPrevForm()
{
    setObjectName(QStringLiteral("TDGPrevForm"));
    resize(640, 480);
}
