/*
 * Builds a tabbed dialog over the given pages, gives every page the selection and keeps Apply
 * enabled while any page reports Changed. ok closes only when apply succeeds; cancel closes
 * without writing.
 */
#include "PropertySheet.h"

#include "MessageBox.h"
#include "PageKeys.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace crt {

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
        // addTab reparents the page into the tab widget, so the dialog's widget tree deletes it.
        m_tabs->addTab(page, page->caption());
        connect(page, &PropertyPage::changedChanged, this, &PropertySheet::updateApply);
    }
    setSelection(controls);
    ChoosePagesByKeys(m_tabs->tabBar());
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
    // No signal when no page was changed.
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
