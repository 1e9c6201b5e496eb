#include "PropertySheet.h"

#include "MessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace crt {
namespace {

// +1 for the next page, -1 for the previous one, 0 for any other key.
int pageStep(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        if (key.key() == Qt::Key_PageDown || key.key() == Qt::Key_Tab)
            return 1;
        if (key.key() == Qt::Key_PageUp || key.key() == Qt::Key_Backtab)
            return -1;
    }
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (tab && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return -1;
    return 0;
}

}

PropertySheet::PropertySheet(const QList<Control*>& controls, const QList<PropertyPage*>& pages, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_tabs(new QTabWidget(this))
{
    setWindowTitle(tr("Property Pages"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    m_apply->setText(tr("&Apply"));
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &PropertySheet::ok);
    connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &PropertySheet::cancel);
    connect(m_apply, &QPushButton::clicked, this, &PropertySheet::apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    for (PropertyPage* page : m_pages) {
        m_tabs->addTab(page, page->caption());
        connect(page, &PropertyPage::changedChanged, this, &PropertySheet::updateApply);
    }
    setSelection(controls);
    // Seen before the focused input sees them (a list would take Ctrl+Page Down).
    qApp->installEventFilter(this);
}

bool PropertySheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    const int step = pageStep(*static_cast<QKeyEvent*>(event));
    const int count = m_tabs->count();
    if (step == 0 || count < 2)
        return QDialog::eventFilter(watched, event);
    m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
    return true;
}

void PropertySheet::setSelection(const QList<Control*>& controls)
{
    for (PropertyPage* page : m_pages)
        page->setSelectedControls(controls);
    updateApply();
}

void PropertySheet::updateApply()
{
    bool any = false;
    for (PropertyPage* page : m_pages)
        any = any || page->Changed();
    m_apply->setEnabled(any);
}

bool PropertySheet::apply()
{
    bool wrote = false;
    for (PropertyPage* page : m_pages) {
        if (!page->Changed())
            continue;
        wrote = true;
        try {
            page->ApplyChanges();
        } catch (const RuntimeError& e) {
            emit applied();
            MsgBox(e.description(), mb::Critical, windowTitle(), this);
            return false;
        }
        page->setChanged(false);
    }
    if (wrote)
        emit applied();
    return true;
}

void PropertySheet::ok()
{
    if (apply())
        accept();
}

void PropertySheet::cancel()
{
    reject();
}

}
