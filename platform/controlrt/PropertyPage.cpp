/*
 * Keeps the selected controls as QPointers, so a control destroyed while the page is open drops
 * out of SelectedControls. setChanged signals only on a real change, and F1 reaches the help
 * helper before the widget.
 */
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
    // Keys the help helper does not take go on to QWidget.
    if (!helpKeyPressed(this, event, m_helpFile))
        QWidget::keyPressEvent(event);
}

const DispatchTable& PropertyPage::dispatchTable() const
{
    static const DispatchTable empty;
    return empty;
}

}
