#pragma once
// Drop-down list (a combo box whose text is always one of its items), with
// the old platform's members: AddItem, Clear, ListCount, List, ListIndex and
// Text. Filling the list selects nothing: ListIndex stays -1 until code or
// the user picks an item. ListIndex takes -1..ListCount-1 (-1 selects
// nothing), anything else fails with error 380; setting Text picks the item
// equal to it without regard to (ASCII) case and fails with error 383 when
// there is none.
//
// Click is raised on each change of ListIndex, by the user or by code, and
// never when the index already held is set again. Clear empties the list
// without a Click.

#include "TwipsPlacement.h"

#include <QWidget>

class QComboBox;

namespace crt {

class ComboBox : public QWidget, public TwipsPlacement {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent);

    void addItem(const QString& item);
    void clear();
    int listCount() const;
    QString list(int index) const;  // "" outside the list
    int listIndex() const { return m_index; }
    void setListIndex(int index);
    QString text() const;           // the selected item, "" when none
    // The item named: the exact one, else the only one equal to it without
    // regard to (ASCII) case; -1 otherwise.
    int indexOf(const QString& text) const;
    // Selects the item indexOf finds; error 383 when there is none.
    void setText(const QString& text);
    QComboBox* box() const { return m_box; }

signals:
    void Click();

private:
    void follow(int index);

    QComboBox* m_box;
    int m_index = -1;
    bool m_filling = false;
};

}
