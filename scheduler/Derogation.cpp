/*
 * Defines the global overrides-editor pointer; the constructor only names, titles and sizes the
 * dialog.
 */
#include "Derogation.h"

TDerogationForm* DerogationForm = nullptr;

TDerogationForm::TDerogationForm()
{
    setObjectName(QStringLiteral("DerogationForm"));
    setWindowTitle(QStringLiteral("Dérogation"));
    resize(494, 372);
}
