/*
 * Implements the recipe control: a bar of command and scroll buttons docked above or below a data
 * grid bound to an ADO data control, plus a hidden help text box. The constructor builds the
 * children, sizes the control and sets defaults. A non-spontaneous show reopens the record source,
 * and each resize runs Layout. Layout, ApplyMenuPosition and ApplyMenuBarVisibility compute the
 * grid's width, height and top in twips into m_gridWidth, m_gridHeight and m_gridTop, and
 * placeGrid turns those into geometry. Setters skip unchanged values, push the new value to the
 * children and call PropertyChanged. ReadProperties and WriteProperties use the same keys and
 * defaults.
 */
#include "RecipeMngr.h"

#include "CommandButton.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "ErrorBoundary.h"
#include "Help.h"
#include "HelpFile.h"
#include "MessageBox.h"
#include "PictureBox.h"
#include "RptModule1.h"
#include "RuntimeError.h"
#include "TextBox.h"
#include "Timer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QStyle>

#include <limits>

using namespace crt;

namespace {

// The text txtToolHelp shows. Each line ends with CR LF.
const char* const kToolHelpText = "SORTING: \r\n"
                                  "1. Click on column header.\r\n"
                                  "2. Toggle to change order.\r\n"
                                  "FILTERING: \r\n"
                                  "1. Click on a cell to be filtered by. \r\n"
                                  "2. Activate the filter form and click on <OK>. \r\n"
                                  "3. Clicking on <Clear> to reset filter.\r\n";

// Runs one layout step; a failing step does not stop the next.
template <class F>
void ignoringErrors(F step)
{
    // Only RuntimeError is swallowed; any other exception still leaves the caller.
    try {
        step();
    } catch (const RuntimeError&) {
    }
}

} // namespace

RecipeMngr::RecipeMngr(QWidget* parent) : Control(parent)
{
    // Children come first because placeGrid and Layout read them. Initialize sets the property
    // defaults after sizing.
    createConstituents();
    setSizeTwips(kDesignedWidth, kDesignedHeight);
    Initialize();
}

RecipeMngr::~RecipeMngr()
{
    delete dbgRecipeTable;   // unbinds from the data control before it goes
    dbgRecipeTable = nullptr;
}

void RecipeMngr::createConstituents()
{
    setBorderStyle(1);
    m_gridFont = StdFont::create();
    m_gridHeadFont = StdFont::create();

    picMenuBar = new PictureBox(this);
    picMenuBar->setBorderStyle(1);
    // The bar is 12540 twips wide and kBarHeight high. Align 1 is what ApplyMenuPosition sets for
    // the default menu position 1.
    picMenuBar->moveTwips(0, 0, 12540, kBarHeight);
    picMenuBar->setAlign(1);
    // Disabling the bar also disables every button created inside it.
    picMenuBar->setEnabled(false);

    imgToggleHelp = new QLabel(picMenuBar);
    imgToggleHelp->setGeometry(toPixelRect(150, 120, 480, 480));
    // The icon is scaled to 480 twips, the label's own size.
    imgToggleHelp->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(toPixels(480)));

    const FontRef buttonFont = StdFont::create(QStringLiteral("MS Sans Serif"), 8.25, true);
    // Each row gives where the new button is stored, a caption with & before its mnemonic, a
    // tooltip, a left edge in twips, a standard icon and a help context number.
    struct Design {
        CommandButton** button;
        const char* caption;
        const char* toolTip;
        double left;
        QStyle::StandardPixmap picture;
        int helpContext;
    };
    const Design designs[] = {
        {&cmdFilter, "&Filter", "Display filter form", 720, QStyle::SP_FileDialogContentsView, 0},
        {&cmdSelect, "&Select", "Send highlighted recipe", 1466, QStyle::SP_DialogApplyButton, 520},
        {&cmdHide, "&Hide Column", "Hide selected column", 2242, QStyle::SP_TitleBarMinButton, 0},
        {&cmdRestore, "Show &All Cols", "Show all columns", 3018, QStyle::SP_TitleBarNormalButton, 0},
        {&cmdPrint, "&Print", "Print recipe table", 3794, QStyle::SP_FileIcon, 500},
        {&cmdSettings, "Se&tting", "Display setting form", 4570, QStyle::SP_FileDialogDetailedView, 0},
        {&cmdUpdate, "&Update", "Update database", 5346, QStyle::SP_DialogSaveButton, 530},
        {&cmdRefresh, "&Refresh", "Refresh data table", 6120, QStyle::SP_BrowserReload, 510},
    };
    // Tab order follows table order, then the four scroll buttons, then the grid. previous is null
    // only for the first button.
    QWidget* previous = nullptr;
    for (const Design& d : designs) {
        auto* button = new CommandButton(picMenuBar);
        button->setText(QString::fromLatin1(d.caption));
        button->setToolTip(QString::fromLatin1(d.toolTip));
        button->setIcon(style()->standardIcon(d.picture));
        button->setFont(buttonFont->qfont());
        button->moveTwips(d.left, 0, kButtonWidth, 735);
        setHelpContextID(button, d.helpContext);
        *d.button = button;
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
    cmdUpdate->setEnabled(false);

    // Placed over the filter button's area and hidden at start.
    picFilterON = new PictureBox(picMenuBar);
    picFilterON->setBorderStyle(0);
    picFilterON->moveTwips(840, 40, 495, 450);
    picFilterON->setToolTipText(QStringLiteral("Display filter form"));
    picFilterON->hide();

    // Fixed lefts in twips for up, down, left and right. setDataGridWidth later moves these
    // buttons to the grid's right edge.
    const double scrollLefts[] = {7848, 8640, 9432, 10200};
    const QStyle::StandardPixmap scrollPictures[] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown, QStyle::SP_ArrowLeft,
                                                     QStyle::SP_ArrowRight};
    for (int i = 0; i < 4; ++i) {
        auto* button = new CommandButton(picMenuBar);
        button->setIcon(style()->standardIcon(scrollPictures[i]));
        button->moveTwips(scrollLefts[i], 0, kButtonWidth, 735);
        // previous is already set here, because the design table is not empty.
        setTabOrder(previous, button);
        previous = button;
        cmdScroll[size_t(i)] = button;
    }

    txtToolHelp = new TextBox(this, true);
    // Layout later moves only its top, keeping this left.
    txtToolHelp->moveTwips(0, 1500, 3255, 1635);
    txtToolHelp->setBackColor(syscolor::InfoBackground);
    txtToolHelp->setForeColor(syscolor::InfoText);
    txtToolHelp->setText(QString::fromLatin1(kToolHelpText));
    txtToolHelp->hide();

    // The grid's fonts are applied before it is bound to Adodc1. placeGrid then uses whatever the
    // grid fields hold at this point.
    Adodc1 = new ado::DataControl(this);
    dbgRecipeTable = new ado::DataGrid(this);
    dbgRecipeTable->setCaption(QStringLiteral("Recipe"));
    // Grid messages go out through RptModule1 as critical messages with an empty title argument.
    dbgRecipeTable->setMessageHandler(
        [](const QString& text) { RptModule1::ShowMessage(text, mb::Critical, QString()); });
    setTabOrder(previous, dbgRecipeTable);
    applyGridFont();
    applyGridHeadFont();
    dbgRecipeTable->setDataSource(Adodc1);
    placeGrid();

    Timer1 = new Timer(this);
    // The timer starts disabled with a zero interval.
    Timer1->setEnabled(false);
    Timer1->setInterval(0);

    connectDroppingErrors(cmdSelect, &QToolButton::clicked, this, [this] { SelectRecipe(-1); });
    connectDroppingErrors(cmdRefresh, &QToolButton::clicked, this, [this] { Refresh(); });
    connectDroppingErrors(cmdUpdate, &QToolButton::clicked, this, [this] { UpdateBatch(); });
    connectDroppingErrors(cmdPrint, &QToolButton::clicked, this, [this] { PrintTable(); });
    connectOperatorTools();

    using G = ado::DataGrid;
    connectDroppingErrors(dbgRecipeTable, &G::keyDown, this, &RecipeMngr::onGridKeyDown);
    connectDroppingErrors(dbgRecipeTable, &G::beforeColUpdate, this, &RecipeMngr::onGridBeforeColUpdate);
    connectDroppingErrors(dbgRecipeTable, &G::change, this, &RecipeMngr::onGridChange);
    connectDroppingErrors(dbgRecipeTable, &G::rowWritten, this, &RecipeMngr::onGridRowWritten);
    connectDroppingErrors(dbgRecipeTable, &G::beforeDelete, this, &RecipeMngr::onGridBeforeDelete);
    connectDroppingErrors(dbgRecipeTable, &G::beforeInsert, this, &RecipeMngr::onGridBeforeInsert);
    connectDroppingErrors(dbgRecipeTable, &G::error, this, &RecipeMngr::onGridError);
    connectDroppingErrors(dbgRecipeTable, &G::clicked, this, &RecipeMngr::onGridClick);
    connectDroppingErrors(dbgRecipeTable, &G::doubleClicked, this, &RecipeMngr::dbgRecipeTable_DblClick);
    // Builds a slot that narrows the button and shift values to 16 bits and maps the grid's pixel
    // point into this control. It converts that point to twips and raises the matching control
    // mouse event. For example, a press at grid pixel (10,5), with the grid at (0,56), is raised
    // at the twips of (10,61).
    auto relayMouse = [this](void (Control::*raise)(qint16&, qint16&, float&, float&)) {
        return [this, raise](int button, int shift, int x, int y) {
            qint16 b = qint16(button);
            qint16 s = qint16(shift);
            const QPoint p = dbgRecipeTable->mapTo(this, QPoint(x, y));
            float tx = float(toTwips(p.x()));
            float ty = float(toTwips(p.y()));
            (this->*raise)(b, s, tx, ty);
        };
    };
    connectDroppingErrors(dbgRecipeTable, &G::mouseDown, this, relayMouse(&Control::raiseMouseDown));
    connectDroppingErrors(dbgRecipeTable, &G::mouseMove, this, relayMouse(&Control::raiseMouseMove));
    connectDroppingErrors(dbgRecipeTable, &G::mouseUp, this, relayMouse(&Control::raiseMouseUp));
    // Control event number 1 is also emitted as RecipeSelected.
    connect(this, &Control::eventRaised, this, [this](ControlEvent& e) {
        if (e.number == 1)
            emit RecipeSelected();
    });
}

void RecipeMngr::Initialize()
{
    // The same default command type that persistence uses, given to the data control as well.
    m_CommandType = 8;
    Adodc1->setCommandType(8);
    // -1 means no column is selected.
    m_SelectedColumn = -1;
    m_ShowErrorMsg = false;
    m_MenuPosition = 1;
    m_ShowMenuBar = true;
    // These print settings are per-thread and shared through RptModule1, so constructing any
    // control resets them for its thread.
    RptModule1::ThreadVariables& shared = RptModule1::threadVariables();
    shared.PrintOrientation = 1;
    shared.ShowPageNumber = 1;
    shared.RepeatHeader = 0;
}

void RecipeMngr::showEvent(QShowEvent* event)
{
    // The base handler runs first. Shows that come from the window system (spontaneous) never
    // reopen the record source.
    Control::showEvent(event);
    // Edits not yet written keep the open recordset: a showing never drops them.
    if (!event->spontaneous() && !hasPendingEdits())
        OpenRecordSource();
}

void RecipeMngr::keyPressEvent(QKeyEvent* event)
{
    // Help keys are handled with the control's help file, and other keys go to the base handler.
    if (!helpKeyPressed(this, event, kHelpFile))
        Control::keyPressEvent(event);
}

void RecipeMngr::resizeEvent(QResizeEvent* event)
{
    Control::resizeEvent(event);
    // Layout runs after the base handler has applied the new size.
    Layout();
}

// --- grid placement ----------------------------------------------------------

void RecipeMngr::placeGrid()
{
    // The twip rectangle is offset by the contents origin, so the grid sits inside the border. Its
    // left edge is always 0.
    const QPoint origin = contentsRect().topLeft();
    dbgRecipeTable->setGeometry(toPixelRect(0, m_gridTop, m_gridWidth, m_gridHeight).translated(origin));
}

void RecipeMngr::placeToolHelp(double top)
{
    // Moves only the top, keeping the current left.
    txtToolHelp->moveTwips(txtToolHelp->leftTwips(), top);
}

namespace {
// A docked grid follows its edge when its height changes.
double alignedTop(int align, double containerHeight, double height, double top)
{
    // Align 1 pins the grid to the top and align 2 to the bottom; any other value keeps the old
    // top. For example, a container of 5000 twips with a 4000 twip grid at align 2 gives a top of
    // 1000.
    if (align == 1)
        return 0;
    if (align == 2)
        return containerHeight - height;
    return top;
}
} // namespace

void RecipeMngr::Layout()
{
    // Each step is separate, so a failing step leaves its own fields unchanged while the rest
    // still run. The grid keeps a 50 twip margin.
    ignoringErrors([&] { m_gridWidth = widthTwips() - 50; });
    ignoringErrors([&] {
        // Example: a 6000 twip control with an 840 twip bar shown gives a 5110 twip grid; with the
        // bar hidden the grid is 5950.
        m_gridHeight = m_ShowMenuBar ? heightTwips() - picMenuBar->heightTwips() - 50 : heightTwips() - 50;
        m_gridTop = alignedTop(m_gridAlign, scaleHeight(), m_gridHeight, m_gridTop);
    });
    ignoringErrors([&] {
        // The help box follows the menu position: at the grid top for 1, and ending at the grid
        // height for 2. Any other position leaves it where it is.
        if (m_MenuPosition == 1)
            placeToolHelp(m_gridTop);
        else if (m_MenuPosition == 2)
            placeToolHelp(m_gridHeight - txtToolHelp->heightTwips());
    });
    // This call is outside ignoringErrors, so its errors reach the caller.
    placeGrid();
}

void RecipeMngr::ApplyMenuPosition()
{
    // A top menu docks the grid to the bottom, and a bottom menu docks it to the top.
    if (m_MenuPosition == 1) {
        picMenuBar->setAlign(1);
        m_gridAlign = 2;
    } else if (m_MenuPosition == 2) {
        picMenuBar->setAlign(2);
        m_gridAlign = 1;
    } else {
        // Any other position, such as 0, leaves the bar and the grid untouched.
        return;
    }
    m_gridTop = alignedTop(m_gridAlign, scaleHeight(), m_gridHeight, m_gridTop);
    placeGrid();
}

void RecipeMngr::ApplyMenuBarVisibility()
{
    ignoringErrors([&] { picMenuBar->setVisible(m_ShowMenuBar); });
    ignoringErrors([&] {
        // Example: a 6000 twip control with an 840 twip bar shown gives a 5060 twip grid, since
        // this path subtracts 100 twips.
        m_gridHeight = m_ShowMenuBar ? heightTwips() - picMenuBar->heightTwips() - 100 : heightTwips() - 100;
        m_gridTop = alignedTop(m_gridAlign, scaleHeight(), m_gridHeight, m_gridTop);
        // For a top menu the top is fixed at 840 below a shown bar, or 0 without one, replacing
        // the docked value just computed.
        if (m_MenuPosition == 1)
            m_gridTop = m_ShowMenuBar ? 840 : 0;
    });
    placeGrid();
}

// --- appearance --------------------------------------------------------------

void RecipeMngr::setMenuPosition(qint32 value)
{
    // Ignored when the value is unchanged, not positive, or the bar is hidden, so this setter can
    // never set position 0.
    if (value == m_MenuPosition || value <= 0 || !m_ShowMenuBar)
        return;
    m_MenuPosition = value;
    ApplyMenuPosition();
    PropertyChanged(QStringLiteral("MenuPosition"));
}

void RecipeMngr::setShowMenuBar(bool value)
{
    if (value == m_ShowMenuBar)
        return;
    m_ShowMenuBar = value;
    ApplyMenuBarVisibility();
    PropertyChanged(QStringLiteral("ShowMenuBar"));
}

void RecipeMngr::setBorderStyleProperty(qint32 value)
{
    if (value == borderStyle())
        return;
    // The range is checked before narrowing. For example, 40000 is above the qint16 maximum and
    // raises Overflow instead of wrapping.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw RuntimeError(err::Overflow);
    setBorderStyle(qint16(value));
    // The menu bar's border follows the control's.
    picMenuBar->setBorderStyle(qint16(value));
    placeGrid();
    PropertyChanged(QStringLiteral("BorderStyle"));
}

void RecipeMngr::setBackColor(OleColor color)
{
    if (color == m_gridBackColor)
        return;
    // An invalid color throws before any state changes.
    if (!isValidOleColor(color))
        throw RuntimeError(err::InvalidPropertyValue);
    m_gridBackColor = color;
    dbgRecipeTable->setBackColor(toQColor(color));
    PropertyChanged(QStringLiteral("BackColor"));
}

void RecipeMngr::setForeColor(OleColor color)
{
    if (color == m_gridForeColor)
        return;
    if (!isValidOleColor(color))
        throw RuntimeError(err::InvalidPropertyValue);
    m_gridForeColor = color;
    dbgRecipeTable->setForeColor(toQColor(color));
    PropertyChanged(QStringLiteral("ForeColor"));
}

void RecipeMngr::applyGridFont()
{
    // The connection to the previous font object is dropped first, so only the current font's
    // later changes reach the grid. Its face is copied now and again on every change.
    disconnect(m_fontConnection);
    dbgRecipeTable->setCellFont(m_gridFont->qfont());
    m_fontConnection = connect(m_gridFont.get(), &StdFont::changed, this,
                               [this] { dbgRecipeTable->setCellFont(m_gridFont->qfont()); });
}

void RecipeMngr::applyGridHeadFont()
{
    disconnect(m_headFontConnection);
    dbgRecipeTable->setHeadFont(m_gridHeadFont->qfont());
    m_headFontConnection = connect(m_gridHeadFont.get(), &StdFont::changed, this,
                                   [this] { dbgRecipeTable->setHeadFont(m_gridHeadFont->qfont()); });
}

void RecipeMngr::setFont(FontRef font)
{
    // A null font is rejected, and the current font stays in place.
    if (!font)
        throw RuntimeError(err::ObjectRequired);
    m_gridFont = std::move(font);
    applyGridFont();
    PropertyChanged(QStringLiteral("Font"));
}

void RecipeMngr::setHeadFont(FontRef font)
{
    if (!font)
        throw RuntimeError(err::ObjectRequired);
    m_gridHeadFont = std::move(font);
    applyGridHeadFont();
    dbgRecipeTable->refresh();
    PropertyChanged(QStringLiteral("HeadFont"));
}

QString RecipeMngr::Caption() const
{
    // The caption lives in the grid itself; no field holds it.
    return dbgRecipeTable->caption();
}

void RecipeMngr::setCaption(const QString& caption)
{
    dbgRecipeTable->setCaption(caption);
    PropertyChanged(QStringLiteral("Caption"));
}

qint16 RecipeMngr::VisibleRows() const
{
    return qint16(dbgRecipeTable->visibleRows());
}

void RecipeMngr::setDataGridWidth(qint16 width)
{
    // The width is stored as given. The four scroll buttons are then lined up right to left,
    // ending at it. With button width W and width 10000, button 3 goes to 10000 - W and button 2
    // to 10000 - 2W.
    m_gridWidth = width;
    placeGrid();
    double left = m_gridWidth - kButtonWidth;
    for (int i = 3; i >= 0; --i) {
        cmdScroll[size_t(i)]->moveTwips(left, cmdScroll[size_t(i)]->topTwips());
        left -= kButtonWidth;
    }
    PropertyChanged(QStringLiteral("DataGridWidth"));
}

void RecipeMngr::setDataGridHeight(qint16 height)
{
    m_gridHeight = height;
    // The docked top is recomputed for the new height before the grid is placed.
    m_gridTop = alignedTop(m_gridAlign, scaleHeight(), m_gridHeight, m_gridTop);
    placeGrid();
    PropertyChanged(QStringLiteral("DataGridHeight"));
}

// --- persistence -------------------------------------------------------------

void RecipeMngr::ReadProperties(PropertyBag& bag)
{
    // Each read's default matches the one WriteProperties passes for the same key.
    m_DBConString1 = bag.read<QString>(QStringLiteral("DBConString1"), QString());
    m_CommandType = bag.read<qint32>(QStringLiteral("CommandType"), 8);
    m_RecordSource1 = bag.read<QString>(QStringLiteral("RecordSource1"), QString());
    m_StoredProcName = bag.read<QString>(QStringLiteral("StoredProcName"), QString());
    m_StoredProcArgs = bag.read<QString>(QStringLiteral("StoredProcArgs"), QString());
    m_DBProvider = bag.read<QString>(QStringLiteral("DBProvider"), QString());
    m_Privilege = bag.read<qint16>(QStringLiteral("Privilege"), 0);
    m_AccessPrivilege = bag.read<qint16>(QStringLiteral("AccessPrivilege"), 0);
    m_LockDownLoad = bag.read<qint16>(QStringLiteral("LockDownLoad"), 0);
    setBorderStyle(qint16(bag.read<qint32>(QStringLiteral("BorderStyle"), 1)));
    // The menu bar's border follows the control's.
    picMenuBar->setBorderStyle(borderStyle());
    m_ShowConfirmMsg = bag.read<bool>(QStringLiteral("ShowConfirmMsg"), false);
    m_ShowErrorMsg = bag.read<bool>(QStringLiteral("ShowErrorMsg"), false);
    m_Click2SelectRecipe = bag.read<bool>(QStringLiteral("Click2SelectRecipe"), false);
    m_gridForeColor = bag.read<OleColor>(QStringLiteral("ForeColor"), 0);
    dbgRecipeTable->setForeColor(toQColor(m_gridForeColor));
    m_gridBackColor = bag.read<OleColor>(QStringLiteral("BackColor"), 0xFFFFFF);
    dbgRecipeTable->setBackColor(toQColor(m_gridBackColor));
    // Both fonts default to the ambient font. Applying them rewires change tracking to the new
    // font objects.
    m_gridFont = bag.read<FontRef>(QStringLiteral("Font"), AmbientFont());
    applyGridFont();
    m_gridHeadFont = bag.read<FontRef>(QStringLiteral("HeadFont"), AmbientFont());
    applyGridHeadFont();
    dbgRecipeTable->setCaption(bag.read<QString>(QStringLiteral("Caption"), QStringLiteral("Recipe")));
    // Assigned directly, bypassing setMenuPosition, so 0 and the hidden-bar rule are not filtered
    // here.
    m_MenuPosition = bag.read<qint32>(QStringLiteral("MenuPosition"), 1);
    ApplyMenuPosition();
    m_ShowMenuBar = bag.read<bool>(QStringLiteral("ShowMenuBar"), true);
    // Runs after ApplyMenuPosition, so for position 1 its fixed top replaces the docked top set
    // just before.
    ApplyMenuBarVisibility();
}

void RecipeMngr::WriteProperties(PropertyBag& bag)
{
    // Privilege is set by the page at run time and never stored.
    bag.write<QString>(QStringLiteral("DBConString1"), m_DBConString1, QString());
    bag.write<qint32>(QStringLiteral("CommandType"), m_CommandType, 8);
    bag.write<QString>(QStringLiteral("RecordSource1"), m_RecordSource1, QString());
    bag.write<QString>(QStringLiteral("StoredProcName"), m_StoredProcName, QString());
    bag.write<QString>(QStringLiteral("StoredProcArgs"), m_StoredProcArgs, QString());
    bag.write<QString>(QStringLiteral("DBProvider"), m_DBProvider, QString());
    bag.write<qint16>(QStringLiteral("AccessPrivilege"), m_AccessPrivilege, 0);
    bag.write<qint16>(QStringLiteral("LockDownLoad"), m_LockDownLoad, 0);
    bag.write<qint32>(QStringLiteral("BorderStyle"), borderStyle(), 1);
    bag.write<bool>(QStringLiteral("ShowConfirmMsg"), m_ShowConfirmMsg, false);
    bag.write<bool>(QStringLiteral("ShowErrorMsg"), m_ShowErrorMsg, false);
    bag.write<bool>(QStringLiteral("Click2SelectRecipe"), m_Click2SelectRecipe, false);
    bag.write<OleColor>(QStringLiteral("ForeColor"), m_gridForeColor, 0);
    bag.write<OleColor>(QStringLiteral("BackColor"), m_gridBackColor, 0xFFFFFF);
    bag.write<FontRef>(QStringLiteral("Font"), m_gridFont, AmbientFont());
    bag.write<FontRef>(QStringLiteral("HeadFont"), m_gridHeadFont, AmbientFont());
    // The caption is read from the grid, where setCaption keeps it.
    bag.write<QString>(QStringLiteral("Caption"), dbgRecipeTable->caption(), QStringLiteral("Recipe"));
    bag.write<qint32>(QStringLiteral("MenuPosition"), m_MenuPosition, 1);
    bag.write<bool>(QStringLiteral("ShowMenuBar"), m_ShowMenuBar, true);
}
