#include "UnwritableCharacterFilter.h"

#include "FileAndTextHelpers.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

// Every change of the edit's text passes here. Code setting the text empties
// the edit's undo history first, a user's edit adds to it: only the latter is
// filtered, and only in the part that differs from the text before, so a TAB
// that came with the text stays while the user edits around it.
class UnwritableCharacterFilter : public QValidator {
public:
    explicit UnwritableCharacterFilter(QLineEdit* edit)
        : QValidator(edit)
        , m_edit(edit)
        , m_before(edit->text())
    {
    }

    State validate(QString& input, int& pos) const override
    {
        if (m_edit->isUndoAvailable()) {
            const qsizetype shortest = std::min(input.size(), m_before.size());
            qsizetype head = 0;
            while (head < shortest && input[head] == m_before[head])
                ++head;
            qsizetype tail = 0;
            while (tail < shortest - head
                   && input[input.size() - 1 - tail] == m_before[m_before.size() - 1 - tail])
                ++tail;
            for (qsizetype i = input.size() - tail - 1; i >= head; --i) {
                if (IsUnwritableCharacter(input[i])) {
                    input.remove(i, 1);
                    if (pos > i)
                        --pos;
                }
            }
        }
        m_before = input;
        return Acceptable;
    }

private:
    QLineEdit* m_edit;
    mutable QString m_before;
};

} // namespace

void DropUnwritableCharacters(QLineEdit* edit)
{
    edit->setValidator(new UnwritableCharacterFilter(edit));
}
