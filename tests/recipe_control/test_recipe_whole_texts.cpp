// The recipe control shows every designed text whole: the control with its
// button bar, the seek and settings forms, and its own property pages.
#include "ComboBox.h"
#include "CommandButton.h"
#include "ConnectionPage.h"
#include "OperationPage.h"
#include "RecipeFixture.h"
#include "SeekDialog.h"
#include "SettingsDialog.h"
#include "whole_text.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

namespace {

// A command button draws its caption itself, wrapped under its picture.
wholetext::Options withButtonBar(QWidget* root)
{
    // Collects every CommandButton under root and records the caption lines it paints itself, with
    // mnemonic markers stripped. Each record carries the button's caption rectangle, its font and
    // the top-centred alignment the lines are drawn with.
    wholetext::Options options;
    for (CommandButton* button : root->findChildren<CommandButton*>()) {
        QStringList lines;
        for (const QString& line : button->captionLines())
            lines << wholetext::withoutMnemonic(line);
        options.drawn.push_back({button, button, button->captionRect(), lines, button->font(), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("CommandButton")});
    }
    return options;
}

void expectWhole(QWidget* window, const QString& name, const wholetext::Options& options = {})
{
    // Pending layout and paint events have to run first, or the grab and the check would see the
    // window before it is laid out.
    QApplication::processEvents();
    wholetext::keepGrab(window, QStringLiteral("recipe-") + name);
    // Each fault from cutTexts becomes its own non-fatal failure prefixed with the window's name,
    // so the windows checked after this one still run.
    for (const QString& fault : wholetext::cutTexts(window, options))
        ADD_FAILURE() << name.toStdString() << ": " << fault.toStdString();
}

class RecipeWholeTexts : public RecipeFixture {
};

TEST_F(RecipeWholeTexts, ControlFormsAndPagesShowEveryDesignedTextWhole)
{
    open();
    wholetext::Options bar = withButtonBar(control.get());
    // Every label inside the grid goes into the options' data map with a note saying what it
    // shows.
    for (QLabel* caption : grid().findChildren<QLabel*>())
        bar.data.insert(caption, QStringLiteral("the grid's caption, a property of the control"));
    expectWhole(control.get(), QStringLiteral("control"), bar);

    frmSeek seek;
    seek.show();
    expectWhole(&seek, QStringLiteral("frmSeek"));

    frmSettings settings;
    settings.show();
    expectWhole(&settings, QStringLiteral("frmSettings"));

    Operation operation;
    // The property page gets the control as its selection before it is shown and checked.
    operation.setSelectedControls({control.get()});
    operation.show();
    expectWhole(&operation, QStringLiteral("Operation"));

    Connection connection;
    connection.setSelectedControls({control.get()});
    connection.show();
    wholetext::Options schema;
    // For each schema list on the page, its inner QComboBox goes into the data map with a note
    // naming what it lists.
    for (crt::ComboBox* list : connection.cboSchemaList)
        schema.data.insert(list->findChild<QComboBox*>(), QStringLiteral("the source's tables or procedures"));
    expectWhole(&connection, QStringLiteral("Connection"), schema);
}

} // namespace
