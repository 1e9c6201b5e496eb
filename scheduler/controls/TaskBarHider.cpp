#include "TaskBarHider.h"

#include "application.h"

#include <QWidget>

TNoTask::TNoTask(QObject* owner)
    : QObject(owner)
{
    if (!desktop::application().designing())
        return;
    auto* form = qobject_cast<QWidget*>(owner);
    if (!form || !form->isWindow())
        throw TFormNotOwner();
    if (form->findChildren<TNoTask*>(QString(), Qt::FindDirectChildrenOnly).size() > 1)
        throw TDuplicateComponent();
}

void TNoTask::Loaded()
{
    if (!desktop::application().designing())
        apply();
}

void TNoTask::setHideForm(bool hide)
{
    m_hideForm = hide;
    apply();
}

void TNoTask::apply()
{
    // The window that carries the application's title is the application
    // object itself: whatever the title, it is found, and it is ours.
    desktop::application().setTaskbarButtonVisible(!m_hideForm);
}
