/*
 * Builds and runs the General page. The constructor creates the inputs, gives each a help topic,
 * lays them out on a grid and routes every input to inputChanged; the menu bar box also shows or
 * hides the position list. SelectionChanged rebuilds the three lists on every call, then loads
 * eight properties of the first selected control, one step each. ApplyChanges writes the same
 * eight back, taking check boxes as booleans and lists as their index. Because IsLoading stays set
 * through the whole load, input events raised while loading leave Changed alone.
 */
#include "OperationPage.h"

#include "CheckBox.h"
#include "ComboBox.h"
#include "Help.h"
#include "HelpFile.h"
#include "MessageBox.h"
#include "PageBanner.h"
#include "RptModule1.h"
#include "RuntimeError.h"
#include "StdFont.h"
#include "TextBox.h"

#include <QGridLayout>
#include <QLabel>

#include <cstdlib>

using namespace crt;

namespace {

// One step of SelectionChanged: a failure is shown and the next step runs.
template <class F>
void step(F f)
{
    // Only RuntimeError is caught here. Its description is shown as a critical message box.
    try {
        f();
    } catch (const RuntimeError& e) {
        MsgBox(e.description(), mb::Critical);
    }
}

// The absolute value turns a true stored as -1 into 1, the checked value the page compares
// against. For example, abs(-1) = 1, and 0 stays 0.
qint16 checkValue(const QVariant& property)
{
    return qint16(std::abs(property.toInt()));
}

} // namespace

Operation::Operation(QWidget* parent)
    : PropertyPage(parent), txtCaption(new TextBox(this)), cboBorderStyle(new ComboBox(this)),
      cboAccessPrivilege(new ComboBox(this)), chkShowMenuBar(new CheckBox(this, QStringLiteral("Show menu bar"))),
      cboMenuPosition(new ComboBox(this)),
      chkClick2SelectRecipe(new CheckBox(this, QStringLiteral("Perform Select on click in table"))),
      chkShowErrorMsg(new CheckBox(this, QStringLiteral("Show error message at runtime"))),
      chkConfirmDownLoad(new CheckBox(this, QStringLiteral("Confirmation of recipe downloading"))),
      imgBanner(new QLabel(this)), lblHelpKey(new QLabel(QStringLiteral("(Press key F1 for help on each focused field)"), this)),
      lblVersion(new QLabel(QStringLiteral("Version"), this))
{
    setCaption(QStringLiteral("General"));
    setHelpFile(kHelpFile);
    setFont(StdFont::create()->qfont());   // the pages' dialog face
    // Label1 follows this order: 0 labels the menu position list and is shown and hidden with it,
    // 1 the caption, 2 the privilege and 3 the border style.
    const char* labels[] = {"Position:", "Caption:", "Privilege:", "Border Style:"};
    for (int i = 0; i < 4; ++i)
        Label1[size_t(i)] = new QLabel(QString::fromLatin1(labels[i]), this);
    imgBanner->setPixmap(recipePageBanner());

    // Each input's topic number in the page's help file.
    setHelpContextID(txtCaption, 90);
    setHelpContextID(cboBorderStyle, 80);
    setHelpContextID(cboAccessPrivilege, 170);
    setHelpContextID(chkShowMenuBar, 205);
    setHelpContextID(cboMenuPosition, 165);
    setHelpContextID(chkClick2SelectRecipe, 95);
    setHelpContextID(chkShowErrorMsg, 200);
    setHelpContextID(chkConfirmDownLoad, 190);

    // Labels sit in column 0 and inputs in column 1. Column 2 and the empty row 10 take the spare
    // width and height, so the rows pack at the top left.
    auto* grid = new QGridLayout(this);
    grid->addWidget(imgBanner, 0, 0);
    grid->addWidget(lblHelpKey, 0, 1, 1, 2);
    grid->addWidget(Label1[1], 1, 0);
    grid->addWidget(txtCaption, 1, 1, 1, 2);
    grid->addWidget(Label1[3], 2, 0);
    grid->addWidget(cboBorderStyle, 2, 1);
    grid->addWidget(Label1[2], 3, 0);
    grid->addWidget(cboAccessPrivilege, 3, 1);
    grid->addWidget(chkShowMenuBar, 4, 0);
    grid->addWidget(Label1[0], 5, 0);
    grid->addWidget(cboMenuPosition, 5, 1);
    grid->addWidget(chkClick2SelectRecipe, 6, 0, 1, 3);
    grid->addWidget(chkShowErrorMsg, 7, 0, 1, 3);
    grid->addWidget(chkConfirmDownLoad, 8, 0, 1, 3);
    grid->addWidget(lblVersion, 9, 0, 1, 3);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(2, 1);

    // Every input reports through inputChanged. The menu bar box goes through chkShowMenuBar_Click
    // instead, so it also updates the position list.
    connect(txtCaption, &TextBox::Change, this, &Operation::inputChanged);
    for (ComboBox* list : {cboBorderStyle, cboAccessPrivilege, cboMenuPosition})
        connect(list, &ComboBox::Click, this, &Operation::inputChanged);
    for (CheckBox* box : {chkClick2SelectRecipe, chkShowErrorMsg, chkConfirmDownLoad})
        connect(box, &CheckBox::Click, this, &Operation::inputChanged);
    connect(chkShowMenuBar, &CheckBox::Click, this, &Operation::chkShowMenuBar_Click);
}

void Operation::inputChanged()
{
    if (!IsLoading)
        setChanged(true);
}

void Operation::chkShowMenuBar_Click()
{
    // Marks the page changed unless loading, then matches the position list to the box's new
    // value.
    inputChanged();
    showMenuPosition();
}

void Operation::showMenuPosition()
{
    // Only value 1 counts as shown. Any other value hides both the list and its label.
    const bool shown = chkShowMenuBar->value() == 1;
    cboMenuPosition->setVisible(shown);
    Label1[0]->setVisible(shown);
}

void Operation::SelectionChanged()
{
    // Set before any input is touched, and cleared only after the last step.
    IsLoading = true;
    step([&] {
        // List indices are the property values: border style 0 to 1, privilege 0 to 8, menu
        // position 0 to 2.
        cboBorderStyle->clear();
        cboBorderStyle->addItem(QStringLiteral("0 - None"));
        cboBorderStyle->addItem(QStringLiteral("1 - Fixed Single"));
        cboAccessPrivilege->clear();
        for (int i = 0; i <= 8; ++i)
            cboAccessPrivilege->addItem(QString::number(i));
        cboMenuPosition->clear();
        cboMenuPosition->addItem(QStringLiteral("0 - None"));
        cboMenuPosition->addItem(QStringLiteral("1 - Align Top"));
        cboMenuPosition->addItem(QStringLiteral("2 - Align Bottom"));
    });
    // QList::value(0) gives null on an empty selection. In that case the inputs keep their old
    // contents, and only the lists, visibility and version are refreshed.
    if (Control* c = SelectedControls().value(0)) {
        step([&] { txtCaption->setText(getPropertyOrThrow(*c, u"Caption").toString()); });
        // A stored value goes straight into the list index. For example, MenuPosition 2 selects "2
        // - Align Bottom".
        step([&] { cboMenuPosition->setListIndex(getPropertyOrThrow(*c, u"MenuPosition").toInt()); });
        step([&] { cboAccessPrivilege->setListIndex(getPropertyOrThrow(*c, u"AccessPrivilege").toInt()); });
        step([&] { cboBorderStyle->setListIndex(getPropertyOrThrow(*c, u"BorderStyle").toInt()); });
        step([&] { chkConfirmDownLoad->setValue(checkValue(getPropertyOrThrow(*c, u"ShowConfirmMsg"))); });
        step([&] { chkShowErrorMsg->setValue(checkValue(getPropertyOrThrow(*c, u"ShowErrorMsg"))); });
        step([&] { chkShowMenuBar->setValue(checkValue(getPropertyOrThrow(*c, u"ShowMenuBar"))); });
        step([&] { chkClick2SelectRecipe->setValue(checkValue(getPropertyOrThrow(*c, u"Click2SelectRecipe"))); });
    }
    // Runs after ShowMenuBar is loaded, so visibility matches the loaded value even without a
    // click.
    step([&] { showMenuPosition(); });
    step([&] { lblVersion->setText(RptModule1::GetVersionText()); });
    IsLoading = false;
}

void Operation::ApplyChanges()
{
    Control* c = SelectedControls().value(0);
    // With no selected control nothing is written.
    if (!c)
        return;
    putPropertyOrThrow(*c, u"Caption", txtCaption->text());
    // Check boxes are written as true only for value 1.
    putPropertyOrThrow(*c, u"ShowConfirmMsg", chkConfirmDownLoad->value() == 1);
    putPropertyOrThrow(*c, u"ShowErrorMsg", chkShowErrorMsg->value() == 1);
    putPropertyOrThrow(*c, u"ShowMenuBar", chkShowMenuBar->value() == 1);
    putPropertyOrThrow(*c, u"Click2SelectRecipe", chkClick2SelectRecipe->value() == 1);
    // Lists are written as their current index, the reverse of the load above.
    putPropertyOrThrow(*c, u"BorderStyle", cboBorderStyle->listIndex());
    putPropertyOrThrow(*c, u"AccessPrivilege", cboAccessPrivilege->listIndex());
    putPropertyOrThrow(*c, u"MenuPosition", cboMenuPosition->listIndex());
}
