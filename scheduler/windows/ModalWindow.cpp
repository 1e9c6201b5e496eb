/*
 * Shows a reused modal dialog above CurrentParentWindow and reports whether it was accepted.
 */
#include "ModalWindow.h"

#include "desktop.h"
#include "RunState.h"

#include <QDialog>

bool showModal(QDialog* form)
{
    desktop::setTransientParent(form, CurrentParentWindow);
    if (form->isVisible())
        form->hide();
    return form->exec() == QDialog::Accepted;
}
