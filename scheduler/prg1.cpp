/*
 * A dialog with a program list beside three 199-row grids, plus the shared FilterMaskValue string.
 * The constructor runs FormCreate, which in run mode 1 records the window's parent as the initial
 * and the current parent.
 */
#include "prg1.h"

#include "Quvo_glob.h"
#include "desktop.h"

QString FilterMaskValue;

#include <QListWidget>
#include <QTableWidget>

TPRGForm* PRGForm = nullptr;

namespace {
constexpr int ProgramRows = 199;
}

TPRGForm::TPRGForm()
    : ListBoxPRG(new QListWidget(this))
    , StringGrid1(new QTableWidget(ProgramRows, 2, this))
    , SeqStringGrid(new QTableWidget(ProgramRows, 2, this))
    , ParamStringgrid(new QTableWidget(ProgramRows, 5, this))
{
    setObjectName(QStringLiteral("PRGForm"));
    resize(640, 480);
    ListBoxPRG->setGeometry(8, 8, 180, 460);
    // All three grids take the same place, and only StringGrid1 stays shown.
    for (QTableWidget* grid : {StringGrid1, SeqStringGrid, ParamStringgrid})
        grid->setGeometry(196, 8, 436, 460);
    SeqStringGrid->hide();
    ParamStringgrid->hide();
    FormCreate();
}

void TPRGForm::FormCreate()
{
    if (RunMode == 1) {
        InitialParentWindow = desktop::parentWindow(this);
        CurrentParentWindow = InitialParentWindow;
    }
}

void TPRGForm::clearGrids()
{
    for (QTableWidget* grid : {StringGrid1, SeqStringGrid, ParamStringgrid})
        grid->clearContents();
}
