/*
 * Wraps a QComboBox in a margin-free layout that forwards focus to it, and keeps its own index,
 * m_index, apart from Qt's current index. Each index change Qt signals reaches follow, which
 * copies it into m_index and raises Click. While addItem or clear runs, m_filling makes follow
 * ignore the signal, so filling or emptying the list raises no Click. addItem then puts Qt back on
 * m_index.
 */
#include "ComboBox.h"

#include "ErrorBoundary.h"
#include "RuntimeError.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace crt {

namespace {

// Only a to z are folded, so any other letters, accented ones included, must match exactly.
bool equalsIgnoringAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

}

ComboBox::ComboBox(QWidget* parent) : QWidget(parent), TwipsPlacement(this), m_box(new QComboBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setFocusProxy(m_box);
    connect(m_box, &QComboBox::currentIndexChanged, this, &ComboBox::follow);
}

// QComboBox selects the first item put into an empty list; the old list did not.
void ComboBox::addItem(const QString& item)
{
    m_filling = true;
    m_box->addItem(item);
    // Example: adding to an empty list makes Qt's index 0 while m_index is -1, so the box goes
    // back to -1, with its signals blocked.
    if (m_box->currentIndex() != m_index) {
        QSignalBlocker block(m_box);
        m_box->setCurrentIndex(m_index);
    }
    m_filling = false;
}

void ComboBox::clear()
{
    m_filling = true;
    m_box->clear();
    // m_filling keeps follow from taking the -1 that Qt's clear may signal, so m_index is reset
    // here directly.
    m_index = -1;
    m_filling = false;
}

int ComboBox::listCount() const { return m_box->count(); }

QString ComboBox::list(int index) const
{
    return index >= 0 && index < m_box->count() ? m_box->itemText(index) : QString();
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= m_box->count())
        throw RuntimeError(err::InvalidPropertyValue);
    m_box->setCurrentIndex(index);
}

QString ComboBox::text() const { return list(m_index); }

int ComboBox::indexOf(const QString& text) const
{
    int found = -1;
    // Counts every case-blind match, so a second one makes the answer -1.
    int caseBlind = 0;
    for (int i = 0; i < m_box->count(); ++i) {
        if (m_box->itemText(i) == text)
            return i;
        // Example: for items "Ab" and "AB", "ab" matches both case-blind and gives -1, while "AB"
        // returns 1 from the exact test.
        if (equalsIgnoringAsciiCase(m_box->itemText(i), text)) {
            found = i;
            ++caseBlind;
        }
    }
    // Items that differ only in case are never guessed between.
    return caseBlind == 1 ? found : -1;
}

void ComboBox::setText(const QString& text)
{
    const int index = indexOf(text);
    if (index < 0)
        throw RuntimeError(err::PropertyReadOnly);
    m_box->setCurrentIndex(index);
}

void ComboBox::follow(int index)
{
    // Comparing with m_index means setting the held index again raises no Click.
    if (m_filling || index == m_index)
        return;
    m_index = index;
    dropErrors([this] { emit Click(); });
}

}
