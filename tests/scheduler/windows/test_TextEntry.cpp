// Line edits and grid cell editors that must not take from the user what a
// schedule file cannot hold, and the one way reused modal windows are shown.
#include "application.h"
#include "FileAndTextHelpers.h"
#include "modal_driver.h"
#include "ModalWindow.h"
#include "RunState.h"
#include "StringGrid.h"
#include "StringGridInplaceEdit.h"
#include "typing.h"
#include "UnwritableCharacterFilter.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// TAB, CR, LF, Ω, U+0096, an emoji and a lone surrogate are dropped. Spaces, \v, \x01, U+0081 and
// the accented, euro, ÿ and question mark characters are kept.
TEST(StripUnwritableCharacters, DropsTabCrLfAndWhatWindows1252Lacks)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"", ""},
        {"POMPE_001", "POMPE_001"},
        {"a\tb", "ab"},
        {"\r\n12,5\r\n", "12,5"},
        {" a \v b\x01", " a \v b\x01"},
        {QString::fromUtf8("Été\t"), QString::fromUtf8("Été")},
        {QString::fromUtf8("Ω1"), "1"},
        {QString::fromUtf8("a\u0096b"), "ab"},
        {QString::fromUtf8("€é?ÿ\u0081"), QString::fromUtf8("€é?ÿ\u0081")},
        {QString::fromUtf8("x😀y"), "xy"},
        {QString(QChar(0xD800)) + u'z', "z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripUnwritableCharacters(c.text), c.expected) << c.text.toStdString();
}

void paste(QLineEdit* edit, const QString& text)
{
    // Pasting goes through the real clipboard and Ctrl+V, so the edit's own paste path runs.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

void drop(QLineEdit* edit, const QString& text)
{
    QMimeData data;
    data.setText(text);
    // The point is two pixels from the right edge, past the text, so dropped text lands after what
    // is there: "v" then "w" gives "vw". Enter, move and drop are sent in the order a real drag
    // delivers them.
    const QPoint at(edit->width() - 2, 4);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &move);
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &event);
}

// Describes one input case, shared by the line edit and grid cell editor tests; start is put in by
// code before act runs.
struct EntryCase {
    const char* name;
    QString start;   // set by code, cursor at the end
    std::function<void(QLineEdit*)> act;
    QString expected;
};

const std::vector<EntryCase>& entryCases()
{
    // Only what the user types, pastes or drops loses TAB, CR, LF and unwritable characters. Text
    // given by setText, or already in the field, keeps them: a paste at position 1 of "ab\tc"
    // strips its own TAB and newline but keeps the loaded TAB.
    static const std::vector<EntryCase> cases = {
        {"text set by code keeps them", "", [](QLineEdit* e) { e->setText("a\tb\r\nc"); }, "a\tb\r\nc"},
        {"typed Tab and Return insert nothing", "x",
         [](QLineEdit* e) {
             QTest::keyClick(e, Qt::Key_Tab);
             QTest::keyClick(e, Qt::Key_Return);
             QTest::keyClicks(e, "y");
         },
         "xy"},
        {"pasted text loses them", "", [](QLineEdit* e) { paste(e, "12\t5\r\n"); }, "125"},
        {"typing beside a loaded TAB keeps it", "a\tb", [](QLineEdit* e) { QTest::keyClicks(e, "c"); },
         "a\tbc"},
        {"paste beside a loaded TAB keeps it", "ab\tc",
         [](QLineEdit* e) {
             e->setCursorPosition(1);
             paste(e, "\tX\n");
         },
         "aXb\tc"},
        {"dropped text loses them", "v", [](QLineEdit* e) { drop(e, "\r\nw\t"); }, "vw"},
        {"typed characters Windows-1252 lacks are dropped", "",
         [](QLineEdit* e) { typeText(e, QString::fromUtf8("Ω€\u0096é😀?")); }, QString::fromUtf8("€é?")},
        {"pasted characters Windows-1252 lacks are dropped", "a",
         [](QLineEdit* e) { paste(e, QString::fromUtf8("Ωb\u0096€😀?é")); }, QString::fromUtf8("ab€?é")},
        {"text set by code after an edit keeps them", "",
         [](QLineEdit* e) {
             QTest::keyClicks(e, "z");
             e->setText("p\tq");
         },
         "p\tq"},
    };
    return cases;
}

TEST(DropUnwritableCharacters, LineEditDropsThemWhenTypedPastedOrDropped)
{
    for (const EntryCase& c : entryCases()) {
        QLineEdit edit;
        edit.resize(200, 24);
        // The filter is installed before the starting text is set, so every case also shows that
        // setText passes through untouched.
        DropUnwritableCharacters(&edit);
        edit.setText(c.start);
        edit.show();
        c.act(&edit);
        EXPECT_EQ(edit.text(), c.expected) << c.name;
    }
}

TEST(DropUnwritableCharacters, GridCellEditorDropsThemAndKeepsALoadedCell)
{
    for (const EntryCase& c : entryCases()) {
        TImpStringgrid grid;
        grid.resize(300, 200);
        grid.setColCount(2);
        grid.setRowCount(3);
        grid.setOptions(grid.Options() | goEditing);
        grid.setCells(1, 1, c.start);
        DropUnwritableCharacters(grid.InplaceEditor());
        grid.show();
        grid.setCol(1);
        grid.setRow(1);
        grid.ShowEditor();
        QLineEdit* editor = grid.InplaceEditor();
        ASSERT_TRUE(editor->isVisible()) << c.name;
        // A cell loaded with a TAB must open in the editor unchanged. The cursor is then put at
        // the end, as the line edit has it after setText.
        ASSERT_EQ(editor->text(), c.start) << c.name;
        editor->setCursorPosition(int(c.start.size()));
        c.act(editor);
        EXPECT_EQ(editor->text(), c.expected) << c.name;
    }
}

TEST(ShowModal, HidesAVisibleWindowAndGivesWhetherItWasAccepted)
{
    QDialog form;
    for (const bool accept : {true, false}) {
        form.show();
        bool wasModal = false;
        // showModal does not return until the dialog is closed, so the modality check and the
        // close are queued to run once the dialog is modal. The dialog was already shown, so
        // showModal has to take a visible window.
        whenReady([&] { return form.isVisible() && QApplication::activeModalWidget() == &form; },
                  [&] {
                      wasModal = form.isModal();
                      accept ? form.accept() : form.reject();
                  });
        // Both rounds reuse one dialog, which can be run modally again after being closed; the
        // result is true only for accept.
        EXPECT_EQ(showModal(&form), accept);
        EXPECT_TRUE(wasModal);
        EXPECT_FALSE(form.isVisible());
    }
}

} // namespace
