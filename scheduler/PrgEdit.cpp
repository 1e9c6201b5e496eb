#include "PrgEdit.h"

TPrgEditForm* PrgEditForm = nullptr;

TPrgEditForm::TPrgEditForm()
{
    setObjectName(QStringLiteral("PrgEditForm"));
    resize(456, 431);
}
