#pragma once
// The property sheet: the selected controls' pages in tabs with OK, Cancel
// and Apply. On opening, every page gets the selection (SelectionChanged).
// Apply is enabled while a page is Changed; apply() runs ApplyChanges of
// each changed page in tab order and clears its Changed; an error stops it
// there, is shown as a critical message box (through the seam) and leaves
// the sheet open. OK applies and closes, Cancel closes without applying.
// Ctrl+Page Down and Ctrl+Tab show the next page, Ctrl+Page Up and
// Ctrl+Shift+Tab the previous one, wherever the focus is in the sheet: the
// sheet takes these keys before the focused input sees them.
// The sheet is shown modeless by the host (show()); tests and pagehost
// press its buttons through apply(), ok() and cancel(). applied() tells that
// pages wrote to the controls (also when an error stopped them part way).

#include "PropertyPage.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTabWidget;

namespace crt {

class PropertySheet : public QDialog {
    Q_OBJECT
public:
    // Takes ownership of the pages.
    PropertySheet(const QList<Control*>& controls, const QList<PropertyPage*>& pages, QWidget* parent = nullptr);

    const QList<PropertyPage*>& pages() const { return m_pages; }
    void setSelection(const QList<Control*>& controls);
    bool apply();
    void ok();
    void cancel();
    QPushButton* applyButton() const { return m_apply; }

signals:
    void applied();

private:
    void updateApply();

    QList<PropertyPage*> m_pages;
    QTabWidget* m_tabs;
    QPushButton* m_apply;
};

}
