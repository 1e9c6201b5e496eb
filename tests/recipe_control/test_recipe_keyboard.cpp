// The recipe control on a page of the host window, driven by keys alone:
// leaving the grid by Tab, a new recipe typed into the new-record row, the
// settings dialog's refresh seconds, and the access keys against the host's
// menu.
#include "RecipeFixture.h"

#include "CheckBox.h"
#include "ComboBox.h"
#include "ConnectionPage.h"
#include "HScrollBar.h"
#include "HostWindow.h"
#include "ModalForm.h"
#include "OptionButton.h"
#include "Page.h"
#include "Printer.h"
#include "PropertySheet.h"
#include "RptModule1.h"
#include "SettingsDialog.h"
#include "TextBox.h"
#include "Timer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace crt;

namespace {

// The key goes to whatever widget holds focus at the moment of the call, so each press lands where
// the previous key left the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Each character is sent as its own key click through toLatin1, so only Latin-1 text can be typed
// this way.
void type(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// The item views' warnings while it lives (an editor closed twice, one
// closed after the view dropped it).
class ViewWarnings {
public:
    // The constructor empties any earlier capture and installs the handler. It keeps the previous
    // handler so messages can be passed on, and the destructor puts that handler back.
    ViewWarnings() { s_caught.clear(); s_previous = qInstallMessageHandler(&ViewWarnings::handle); }
    ~ViewWarnings() { qInstallMessageHandler(s_previous); }
    QStringList caught() const { return s_caught; }

private:
    // Only messages that mention QAbstractItemView are recorded. Every message, recorded or not,
    // still reaches the previous handler, so normal log output continues.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (text.contains(QLatin1String("QAbstractItemView")))
            s_caught << text;
        if (s_previous)
            s_previous(type, context, text);
    }
    // The state is static because a QtMessageHandler is a plain function pointer and carries no
    // object.
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_caught;
};

} // namespace

// The control first on the page of a host window, a text box after it.
class RecipeKeyboard : public RecipeFixture {
protected:
    void SetUp() override
    {
        RecipeFixture::SetUp();
        // The registry path points into the fixture's directory and is set before the loader is
        // built, and TearDown unsets it again.
        qputenv("VX_CONTROL_REGISTRY", dir.filePath(QStringLiteral("controls.reg")).toLocal8Bit());
        loader = std::make_unique<ControlLoader>();
        // The page takes the loader by reference, which is why the loader member is declared
        // before the window and so outlives it.
        page = new pagehost::Page(*loader);
        window = std::make_unique<pagehost::HostWindow>(page);
        control->setParent(page);
        control->move(0, 0);
        control->show();
        // The line edit is created after the control joins the page, so Tab from the control
        // reaches it. It sits 8 pixels below the control.
        after = new QLineEdit(page);
        after->move(0, control->height() + 8);
        open();
        window->show();
        window->activateWindow();
        // Every key in these tests goes to QApplication::focusWidget(), which stays null until the
        // window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        // The control goes first because it is a child of the page inside the window. Destroying
        // the window first would delete the control through the page while the unique_ptr still
        // held it.
        control.reset();
        window.reset();
        qunsetenv("VX_CONTROL_REGISTRY");
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // stored reads the recordset behind the grid, while shown reads what the view's model
    // displays. The tests compare the two to show that a value reached the data and not only the
    // screen.
    QString stored(int row, int field) const
    {
        return control->Adodc1->recordset()->value(row, field).toString();
    }
    QString shown(int row, int col) const
    {
        return grid().view()->model()->index(row, col).data().toString();
    }
    // The model's last row is the new-record row, which carries "*" in its vertical header.
    int newRecordRow() const { return grid().view()->model()->rowCount() - 1; }
    int currentRow() const { return grid().view()->currentIndex().row(); }
    // Opens the cell by F2 and types text over what it holds.
    void typeInto(int row, int col, const QString& text)
    {
        grid().view()->setFocus();
        current(row, col);
        press(Qt::Key_F2);
        ASSERT_TRUE(grid().isEditing());
        // Ctrl+A selects the cell's existing text, so the typed text replaces it instead of being
        // appended.
        press(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }
    // A key that leaves the cell; Enter's commit is queued by the view.
    void leave(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(key, modifiers);
        // Processing events lets the view's queued commit after Enter run before the test checks
        // the result.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<ControlLoader> loader;
    pagehost::Page* page = nullptr;
    std::unique_ptr<pagehost::HostWindow> window;
    QLineEdit* after = nullptr;
};

// Tab must move focus to the line edit after the control, and Shift+Tab to cmdScroll[3]. This
// holds even when a cell editor is open. An open cell's text is committed on the way out, and a
// closed cell's stored value is left unchanged.
TEST_F(RecipeKeyboard, TabAndShiftTabLeaveTheGridAlsoFromAnOpenCell)
{
    struct Case {
        const char* name;
        const char* typed;   // "" leaves the cell closed
        Qt::KeyboardModifiers modifiers;
        bool forward;
    };
    const Case cases[] = {
        {"Tab", "", Qt::NoModifier, true},
        {"Shift+Tab", "", Qt::ShiftModifier, false},
        {"Tab from an open cell", "Rye", Qt::NoModifier, true},
        {"Shift+Tab from an open cell", "Oat", Qt::ShiftModifier, false},
    };
    // Each case uses the next row, so "Rye" goes into row 2 and "Oat" into row 3, and no case
    // reuses a value another case wrote.
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().view()->setFocus();
        current(row, 1);
        const QString typed = QString::fromLatin1(c.typed);
        if (!typed.isEmpty()) {
            press(Qt::Key_F2);
            ASSERT_TRUE(grid().isEditing());
            press(Qt::Key_A, Qt::ControlModifier);
            type(typed);
        }
        const QString before = stored(row, 1);
        press(Qt::Key_Tab, c.modifiers);
        // The cast gives both branches of the conditional the same type, QWidget*.
        EXPECT_EQ(focused(), c.forward ? static_cast<QWidget*>(after) : control->cmdScroll[3]);
        EXPECT_FALSE(grid().isEditing());
        EXPECT_EQ(grid().col(), 1) << "the current cell stays";
        // With no text typed, the value read just before the key must survive unchanged.
        EXPECT_EQ(stored(row, 1), typed.isEmpty() ? before : typed);
        ++row;
    }
    EXPECT_EQ(texts(), QStringList());
}

// A privilege of 2 against an access privilege of 3 refuses the edit. The editor then stays open
// with focus, and the stored value is kept.
TEST_F(RecipeKeyboard, ARefusedValueKeepsTheCellOpenAndTheFocus)
{
    control->setPrivilege(2);
    control->setAccessPrivilege(3);
    const QString before = stored(0, 1);
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        grid().view()->setFocus();
        current(0, 1);
        press(Qt::Key_F2);
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("Rye"));
        QLineEdit* editor = grid().editor();
        press(Qt::Key_Tab, modifiers);
        EXPECT_TRUE(grid().isEditing());
        EXPECT_EQ(focused(), editor);
        EXPECT_EQ(stored(0, 1), before);
        // Escape closes the refused editor so the next pass opens a fresh one. Each of the two
        // keys adds one message, which gives the two copies checked below.
        press(Qt::Key_Escape);
    }
    EXPECT_EQ(texts(), QStringList(2, QStringLiteral("You don't have the Privilege to modify data.")));
}

// After the new-record row is left by a key, it becomes an ordinary record and a fresh new-record
// row appears below it. For example, with 3 records the new row is 3. After "Scone" the count is
// 4, the new row is 4, and the "*" header moves from row 3 to row 4. Return keeps the focus in the
// grid, while Tab and Shift+Tab leave it.
TEST_F(RecipeKeyboard, TheNewRecordRowIsLeftByKeysAsAnyOtherRow)
{
    // The capture catches view warnings such as an editor closed twice during the row's commit.
    ViewWarnings warnings;
    struct Case {
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;   // "grid", "next", "previous"
    };
    const Case cases[] = {
        {"Scone", Qt::Key_Return, Qt::NoModifier, "grid"},
        {"Bagel", Qt::Key_Tab, Qt::NoModifier, "next"},
        {"Pita", Qt::Key_Tab, Qt::ShiftModifier, "previous"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int row = newRecordRow();
        const QString typed = QString::fromLatin1(c.typed);
        typeInto(row, 1, typed);
        leave(c.key, c.modifiers);
        const std::string focus = c.focus;
        QWidget* expected = focus == "grid" ? static_cast<QWidget*>(grid().view())
            : focus == "next"               ? static_cast<QWidget*>(after)
                                            : control->cmdScroll[3];
        EXPECT_EQ(focused(), expected);
        EXPECT_FALSE(grid().isEditing());
        EXPECT_EQ(currentRow(), row) << "on the row just added";
        EXPECT_EQ(grid().col(), 1);
        // RecordCount equals row + 1 because each case adds exactly one record at the former
        // new-record row.
        EXPECT_EQ(control->RecordCount(), row + 1);
        EXPECT_EQ(shown(row, 1), typed);
        EXPECT_EQ(stored(row, 1), typed);
        EXPECT_EQ(newRecordRow(), row + 1);
        EXPECT_EQ(grid().view()->model()->headerData(row, Qt::Vertical).toString(), QString());
        EXPECT_EQ(grid().view()->model()->headerData(row + 1, Qt::Vertical).toString(), QStringLiteral("*"));
    }
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(warnings.caught(), QStringList());
}

// The same added row is edited three times: the name, then the quantity one cell to the right,
// then the name again.
TEST_F(RecipeKeyboard, ARowAddedByKeysIsEditedAgainAndSaved)
{
    ViewWarnings warnings;
    const int row = newRecordRow();
    typeInto(row, 1, QStringLiteral("Scone"));
    leave(Qt::Key_Return);
    press(Qt::Key_Right);
    typeInto(row, 2, QStringLiteral("7"));
    leave(Qt::Key_Return);
    typeInto(row, 1, QStringLiteral("Bun"));
    leave(Qt::Key_Return);
    EXPECT_EQ(focused(), grid().view());
    EXPECT_EQ(currentRow(), row);
    EXPECT_EQ(control->RecordCount(), row + 1);
    EXPECT_EQ(shown(row, 1), QStringLiteral("Bun"));
    EXPECT_EQ(shown(row, 2), QStringLiteral("7"));
    // UpdateBatch writes the changes to the database. The query joins Name and Qty, so "Bun/7"
    // shows that both later edits reached the one added record.
    control->UpdateBatch();
    EXPECT_EQ(RecipeFixture::stored(QStringLiteral("SELECT Name || '/' || Qty FROM Recipes WHERE Name = 'Bun'")),
              QStringList{"Bun/7"});
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(warnings.caught(), QStringList());
}

// The refusal covers Return, Tab and Shift+Tab alike. The same editor stays open with its text, no
// record is added, and each key adds one message, giving the three copies checked below.
TEST_F(RecipeKeyboard, ARefusedNewRecordKeepsTheCellOpenAndTheFocus)
{
    ViewWarnings warnings;
    control->setPrivilege(2);
    control->setAccessPrivilege(3);
    const int row = newRecordRow();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Tab, Qt::ShiftModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        typeInto(row, 1, QStringLiteral("Scone"));
        QLineEdit* editor = grid().editor();
        leave(k.key, k.modifiers);
        EXPECT_TRUE(grid().isEditing());
        EXPECT_EQ(grid().editor(), editor);
        EXPECT_EQ(focused(), editor);
        EXPECT_EQ(editor->text(), QStringLiteral("Scone"));
        EXPECT_EQ(currentRow(), row);
        EXPECT_EQ(control->RecordCount(), row);
        // Escape drops the typed row and returns the focus to the grid view, so each key starts
        // from the same state.
        press(Qt::Key_Escape);
        EXPECT_FALSE(grid().isEditing());
        EXPECT_EQ(focused(), grid().view());
    }
    EXPECT_EQ(texts(), QStringList(3, QStringLiteral("You don't have the Privilege to add a new record.")));
    EXPECT_EQ(warnings.caught(), QStringList());
}

// The window closes and both objects are destroyed, in TearDown's order, while the new-record
// editor is still open. This must not produce any item-view warning.
TEST_F(RecipeKeyboard, ClosingTheWindowWithTheNewRecordRowOpen)
{
    ViewWarnings warnings;
    const int row = newRecordRow();
    typeInto(row, 1, QStringLiteral("Scone"));
    window->close();
    control.reset();
    window.reset();
    EXPECT_EQ(warnings.caught(), QStringList());
}

TEST_F(RecipeKeyboard, ArrowsMoveBetweenCellsAndCtrlTabDoesNot)
{
    grid().view()->setFocus();
    current(0, 1);
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    EXPECT_EQ(grid().col(), 2);
    EXPECT_EQ(grid().view()->currentIndex().row(), 1);
    // Ctrl+Tab and Ctrl+Shift+Tab are not taken as cell moves, so the current cell stays at row 1,
    // column 2.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        press(Qt::Key_Tab, modifiers);
        EXPECT_EQ(grid().col(), 2);
        EXPECT_EQ(grid().view()->currentIndex().row(), 1);
    }
}

// Each command type option shows its own inputs. Option 2 has two inputs, the others have one. Tab
// must visit the setup button, the chosen option and then those inputs, in that order.
TEST_F(RecipeKeyboard, TheConnectionPageTabsInScreenOrder)
{
    PropertySheet sheet({control.get()}, {new Connection});
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    auto* p = static_cast<Connection*>(sheet.pages()[0]);
    const QList<QWidget*> inputs[] = {
        {p->txtRecordSource->editor()},
        {p->cboSchemaList[0]->box()},
        {p->cboSchemaList[1]->box(), p->tStoredProcParams->editor()},
        {p->txtRecordSource->editor()},
    };
    for (int option = 0; option < 4; ++option) {
        SCOPED_TRACE(option);
        p->optCommandType[size_t(option)]->setValue(true);
        // The options are one stop, the one chosen (the arrows move among them).
        const QList<QWidget*> expected = QList<QWidget*>{p->cmdConnSetup, p->optCommandType[size_t(option)]} + inputs[option];
        // The walk starts from the connection string box with a tab focus reason, as if it had
        // been reached by Tab.
        p->txtDBConnString->editor()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> forward;
        for (int i = 0; i < expected.size(); ++i) {
            press(Qt::Key_Tab);
            forward << focused();
        }
        EXPECT_EQ(forward, expected);
        // One Tab past the last input must leave the page entirely.
        press(Qt::Key_Tab);
        EXPECT_FALSE(p->isAncestorOf(focused())) << "the page's last input leads out of it";
        QList<QWidget*> backward;
        for (int i = 0; i < expected.size(); ++i) {
            press(Qt::Key_Tab, Qt::ShiftModifier);
            // Prepending puts the backward walk into forward order, so it can be compared with the
            // same list. One more Shift+Tab must then land back on the start box.
            backward.prepend(focused());
        }
        EXPECT_EQ(backward, expected);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), p->txtDBConnString->editor());
    }
}

TEST_F(RecipeKeyboard, TabLeavesTheSqlBoxAndTheSavedSourceHoldsNoTab)
{
    // Command type 8 selects the fourth option, as the assert on optCommandType[3] confirms.
    control->setCommandType(8);
    PropertySheet sheet({control.get()}, {new Connection});
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    auto* p = static_cast<Connection*>(sheet.pages()[0]);
    p->txtDBConnString->editor()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), p->optCommandType[3]);
    // Three Left presses step from the fourth option back to the first. The assert shows that
    // arrows change the chosen option.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Left);
    ASSERT_TRUE(p->optCommandType[0]->value());
    press(Qt::Key_Tab);
    QWidget* box = p->txtRecordSource->editor();
    ASSERT_EQ(focused(), box);
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("select * from Recipes "));
    // Tab moves the focus on instead of inserting a tab character, so the text keeps only its own
    // trailing space.
    press(Qt::Key_Tab);
    EXPECT_FALSE(p->isAncestorOf(focused())) << "on to the sheet's next control";
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), box);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), p->optCommandType[0]);
    EXPECT_EQ(p->txtRecordSource->text(), QStringLiteral("select * from Recipes "));
    // Applying stores the first option as command type 1 and the text exactly as typed.
    QTest::mouseClick(sheet.applyButton(), Qt::LeftButton);
    EXPECT_EQ(control->CommandType(), 1);
    EXPECT_EQ(control->RecordSource1(), QStringLiteral("select * from Recipes "));
    EXPECT_EQ(texts(), QStringList());
}

TEST_F(RecipeKeyboard, RefreshSecondsAreSetByKeysAndApplied)
{
    RptModule1::ThreadVariables& shared = RptModule1::threadVariables();
    // Both shared values are zeroed so that any value checked afterwards can only have come from
    // the form.
    shared.AutoRefreshOn = 0;
    shared.AutoRefreshSeconds = 0;
    // The form runs modal; it is driven from its own event loop once active.
    bool driven = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* form = qobject_cast<frmSettings*>(QApplication::activeModalWidget());
        if (!form || !form->isActiveWindow())
            return;
        poll.stop();
        form->chkAutoRefresh->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        // The bar's image is taken before it gets focus, so the later grab can show that its look
        // changed.
        const QImage unfocused = form->HSrlTimerSec->grab().toImage();
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), form->HSrlTimerSec) << "after the check box";
        EXPECT_NE(form->HSrlTimerSec->grab().toImage(), unfocused) << "the bar shows its focus";

        // With a large change of 10 the steps can be traced. End goes to 60 and Home to 0. Right
        // twice gives 2, PageDown gives 12, Left gives 11, PageUp gives 1 and PageDown gives 11
        // again. The label must follow each value.
        form->HSrlTimerSec->setLargeChange(10);
        const struct {
            Qt::Key key;
            int seconds;
        } steps[] = {{Qt::Key_End, 60},      {Qt::Key_Home, 0},  {Qt::Key_Right, 1},  {Qt::Key_Right, 2},
                     {Qt::Key_PageDown, 12}, {Qt::Key_Left, 11}, {Qt::Key_PageUp, 1}, {Qt::Key_PageDown, 11}};
        for (const auto& s : steps) {
            press(s.key);
            EXPECT_EQ(form->HSrlTimerSec->value(), s.seconds) << s.key;
            EXPECT_EQ(form->lblTimerSec->text(), QString::number(s.seconds));
        }
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), form->cmdApply);
        // Space on the Apply button applies the 11 seconds before the form is closed.
        press(Qt::Key_Space);
        driven = true;
        form->cmdClose->click();
    });
    poll.start();
    press(Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return driven; }, 5000));
    EXPECT_EQ(shared.AutoRefreshOn, 1);
    EXPECT_EQ(shared.AutoRefreshSeconds, 11);
    EXPECT_TRUE(control->Timer1->enabled());
    // The timer interval is in milliseconds, so 11 seconds gives 11000.
    EXPECT_EQ(control->Timer1->interval(), 11000);
}

TEST_F(RecipeKeyboard, AltPPressesPrintAtTheFirstPressAndAltGOpensTheHostMenu)
{
    // Printing goes to a PDF in the test directory, and the dialog handler counts each request and
    // cancels it, so no real printer or dialog is involved.
    Printer::setPdfOutput(dir.filePath(QStringLiteral("table.pdf")));
    int asked = 0;
    const auto previous = Printer::setPrintDialogHandler([&](QPrinter&) {
        ++asked;
        return false;   // Cancel
    });
    grid().view()->setFocus();
    QTest::keyClick(window.get(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked > 0; }, 2000));
    // The extra wait gives a second print request time to appear, so a count of exactly 1 shows
    // that one Alt+P prints once.
    QTest::qWait(200);
    EXPECT_EQ(asked, 1);
    // No popup is open, so Alt+P went to Print and not to the host window's menu.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The previous handler and the default output are restored before the menu part of the test.
    Printer::setPrintDialogHandler(previous);
    Printer::setPdfOutput(QString());

    // Alt+G must open the host's menu as a popup, which Escape then closes.
    QTest::keyClick(window.get(), Qt::Key_G, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
