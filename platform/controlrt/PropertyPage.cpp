#include "PropertyPage.h"

#include "Help.h"

#include <QKeyEvent>

namespace crt {

PropertyPage::PropertyPage(QWidget* parent) : QWidget(parent) {}

QList<Control*> PropertyPage::SelectedControls() const
{
    QList<Control*> out;
    for (const QPointer<Control>& c : m_selected) {
        if (c)
            out << c.data();
    }
    return out;
}

void PropertyPage::setSelectedControls(const QList<Control*>& controls)
{
    m_selected.clear();
    for (Control* c : controls)
        m_selected << c;
    SelectionChanged();
}

void PropertyPage::setChanged(bool changed)
{
    if (m_changed == changed)
        return;
    m_changed = changed;
    emit changedChanged(changed);
}

void PropertyPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F1 || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    int context = 0;
    for (QWidget* w = focusWidget(); w && w != this && !context; w = w->parentWidget())
        context = helpContextID(w);
    if (context && !m_helpFile.isEmpty())
        showHelp(m_helpFile, context);
}

const DispatchTable& PropertyPage::dispatchTable() const
{
    static const DispatchTable empty;
    return empty;
}

}
