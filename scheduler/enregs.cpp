#include "enregs.h"

TEnregsousForm* EnregsousForm = nullptr;

TEnregsousForm::TEnregsousForm()
{
    setObjectName(QStringLiteral("EnregsousForm"));
    setWindowTitle(QStringLiteral("Enregistrer sous ..."));
    resize(282, 88);
}
