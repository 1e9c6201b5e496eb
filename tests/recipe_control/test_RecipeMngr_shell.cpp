// The shell of RecipeMngr: its interface, property bag, layout and
// appearance.
#include "PictureBox.h"
#include "TextBox.h"
#include "Timer.h"
#include "RecipeFixture.h"
#include "RptModule1.h"

#include "Dispatch.h"

#include <QTest>

using namespace crt;

using RecipeShell = RecipeFixture;

TEST_F(RecipeShell, InterfaceListsEveryMemberWithDispidAndHelp)
{
    const DispatchTable& t = control->dispatchTable();
    // The table lists 1032 members: 16 before the columns, Column001 at index 16 through
    // Column1000 at index 1015, then Privilege and the rest from index 1016 to 1031.
    ASSERT_EQ(t.members().size(), 16u + 1000u + 9u + 7u);
    struct Case {
        int index;
        const char* name;
        qint32 dispid;
        const char* help;
        int context;
        bool get;
        bool put;
    };
    // Each case names the member expected at a table index. Column dispids fall by one per column:
    // Column001 is 0x680303F0 and, 999 steps later, Column1000 is 0x68030009. Column members are
    // get-only, with an empty help string and context 25.
    const Case cases[] = {
        {0, "PrintTable", 0x60030403, "Print the data table", 208, false, false},
        {1, "CommandType", 0x680303FF, "SQL command types: table/view, stored procedure or SQL statement", 110, true, true},
        {5, "VisibleRows", 0x680303FB, "the number of visible rows", 210, true, false},
        {8, "ForeColor", 0x680303F8, "Foregound color of data grid", 145, true, true},
        {12, "MenuPosition", 0x680303F4, "Menu bar postion: top or bottom", 165, true, true},
        {15, "RecordCount", 0x680303F1, "Number of records", 175, true, false},
        {16, "Column001", 0x680303F0, "", 25, true, false},
        {17, "Column002", 0x680303EF, "", 25, true, false},
        {1014, "Column999", 0x6803000A, "", 25, true, false},
        {1015, "Column1000", 0x68030009, "", 25, true, false},
        {1016, "Privilege", 0x68030008, "Interface with Vexora user priviledge", 170, true, true},
        {1018, "LockDownLoad", 0x68030006, "Disable button \"Send\" to prevent the recipe brom being sent again.", 160,
         true, true},
        {1023, "DataGridWidth", 0x68030001, "Width of spreadsheet (in Pixels)", 115, false, true},
        {1024, "DataGridHeight", 0x68030000, "Height of spreadsheet (in Pixels)", 120, false, true},
        {1025, "Refresh", 0x60030429, "Refresh data table ", 210, false, false},
        {1028, "SelectRecipe", 0x6003042F, "Pass the current or selected recipe (record) to the corresponding properties",
         215, false, false},
        {1029, "Supports", 0x60030430, "Retrieve recordset properties, Addnew, Delete, Update and UpdateBatch", 216,
         false, false},
        {1030, "StoredProcArgs", 0x68030432, "", 0, true, true},
        {1031, "StoredProcName", 0x68030431, "", 0, true, true},
    };
    // Every field of the member is compared, with the member name in each failure message.
    for (const Case& c : cases) {
        const Member& m = t.members()[size_t(c.index)];
        EXPECT_EQ(m.name, QLatin1String(c.name));
        EXPECT_EQ(m.dispid, c.dispid) << c.name;
        EXPECT_EQ(m.helpString, QString::fromUtf8(c.help)) << c.name;
        EXPECT_EQ(m.helpContext, c.context) << c.name;
        EXPECT_EQ(m.canGet(), c.get) << c.name;
        EXPECT_EQ(m.canPut(), c.put) << c.name;
    }
    // Events carry dispids 1 to 7 in exactly this order.
    const QStringList events{"RecipeSelected", "Click", "DblClick", "Change", "MouseDown", "MouseMove", "MouseUp"};
    ASSERT_EQ(t.events().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(t.events()[size_t(i)].name, events[i]);
        EXPECT_EQ(t.events()[size_t(i)].dispid, i + 1);
    }
    EXPECT_EQ(t.events()[0].helpContext, 300);
    EXPECT_EQ(t.events()[3].helpString, QStringLiteral("Data change event"));
    // MouseDown has four parameters; the mouse test below reads the button from the first and x
    // and y from the third and fourth.
    EXPECT_EQ(t.events()[4].params.size(), 4);

    ASSERT_EQ(t.enums().size(), 2u);
    EXPECT_EQ(t.enums()[0].name, QStringLiteral("BorderSettings"));
    const EnumInfo& menu = t.enums()[1];
    EXPECT_EQ(menu.name, QStringLiteral("MenuLocation"));
    ASSERT_EQ(menu.members.size(), 3);
    // Each MenuLocation member uses its own name as its help string.
    const std::pair<const char*, qint32> members[] = {{"None", 0}, {"Align Top", 1}, {"Align Bottom", 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu.members[i].name, QLatin1String(members[i].first));
        EXPECT_EQ(menu.members[i].value, members[i].second);
        EXPECT_EQ(menu.members[i].helpString, QLatin1String(members[i].first));
    }

    // Names resolve regardless of case: column1000 finds Column1000, which reads empty before any
    // recipe is selected.
    EXPECT_EQ(getProperty(*control, u"column1000").value.toString(), QString());
    // A put on a column property fails with PropertyReadOnly.
    EXPECT_EQ(putProperty(*control, u"Column001", QStringLiteral("x")).error->number(), err::PropertyReadOnly);
}

TEST_F(RecipeShell, CreationDefaultsAndTheSharedPrintSettings)
{
    // A new control starts with CommandType 8, the bar shown at MenuPosition 1, the bar and
    // cmdUpdate disabled and the refresh timer off.
    EXPECT_EQ(control->CommandType(), 8);
    EXPECT_EQ(control->MenuPosition(), 1);
    EXPECT_TRUE(control->ShowMenuBar());
    EXPECT_EQ(control->BorderStyle(), 1);
    EXPECT_EQ(control->Caption(), QStringLiteral("Recipe"));
    EXPECT_FALSE(control->picMenuBar->isEnabled());
    EXPECT_FALSE(control->cmdUpdate->isEnabled());
    EXPECT_FALSE(control->Timer1->enabled());
    EXPECT_EQ(control->cmdSelect->text(), QStringLiteral("&Select"));
    EXPECT_EQ(control->cmdSelect->toolTip(), QStringLiteral("Send highlighted recipe"));
    EXPECT_EQ(control->cmdSettings->leftTwips(), 4570);

    // Print and refresh options live in per-thread variables shared by every control on the
    // thread; constructing another RecipeMngr sets the three print options back to 1, 1 and 0 but
    // leaves AutoRefreshSeconds as it was.
    RptModule1::ThreadVariables& shared = RptModule1::threadVariables();
    shared.PrintOrientation = 2;
    shared.ShowPageNumber = 0;
    shared.RepeatHeader = 1;
    shared.AutoRefreshSeconds = 30;
    RecipeMngr second;
    EXPECT_EQ(shared.PrintOrientation, 1);
    EXPECT_EQ(shared.ShowPageNumber, 1);
    EXPECT_EQ(shared.RepeatHeader, 0);
    EXPECT_EQ(shared.AutoRefreshSeconds, 30) << "the refresh settings are not touched";
}

TEST_F(RecipeShell, BagKeepsOnlyWhatDiffersAndNeverPrivilege)
{
    // Unsited, the ambient font is the designed one, so nothing differs.
    RecipeMngr unsited;
    // An unsited control writes nothing; if anything is written, the failure message prints the
    // bag as text.
    PropertyBag empty;
    unsited.WriteProperties(empty);
    EXPECT_TRUE(empty.isEmpty()) << empty.toText().join(u'\n').toStdString();

    // Privilege is set but never written; the bag holds the other changed settings plus Font and
    // HeadFont, in the order the bag reports them.
    control->setPrivilege(7);
    control->setAccessPrivilege(3);
    control->setDBConString1(QStringLiteral("Data Source=x.db"));
    control->setForeColor(0xFFFFFF);
    control->setBackColor(0);
    control->setCaption(QStringLiteral("Mixes"));
    control->setShowMenuBar(false);
    PropertyBag bag;
    control->WriteProperties(bag);
    EXPECT_EQ(bag.keys(), (QStringList{"DBConString1", "AccessPrivilege", "ForeColor", "BackColor", "Font", "HeadFont",
                                       "Caption", "ShowMenuBar"}));
    EXPECT_FALSE(bag.contains(QStringLiteral("Privilege")));

    // Privilege and LockDownLoad, added by hand with default 0, are both read back by a new
    // control.
    bag.write<qint16>(QStringLiteral("Privilege"), 4, 0);
    bag.write<qint16>(QStringLiteral("LockDownLoad"), 1, 0);
    RecipeMngr loaded;
    loaded.setSizeTwips(12540, 4995);
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Privilege(), 4);
    EXPECT_EQ(loaded.AccessPrivilege(), 3);
    EXPECT_EQ(loaded.ForeColor(), 0xFFFFFFu);
    EXPECT_EQ(loaded.BackColor(), 0u);
    EXPECT_EQ(loaded.Caption(), QStringLiteral("Mixes"));
    EXPECT_FALSE(loaded.ShowMenuBar());
    EXPECT_EQ(loaded.LockDownLoad(), 1);
    // picMenuBar is disabled on creation, so isEnabledTo checks the button's own flag relative to
    // the bar: reading LockDownLoad 1 from a bag, unlike setLockDownLoad, leaves cmdSelect
    // enabled.
    EXPECT_TRUE(loaded.cmdSelect->isEnabledTo(loaded.picMenuBar)) << "the stored lock leaves the button alone";
    EXPECT_EQ(loaded.Font()->name(), QStringLiteral("MS Sans Serif"));

    // A sited control reading an empty bag takes the defaults and the site's ambient font, then
    // writes nothing back because nothing differs.
    PropertyBag bare;
    RecipeMngr fresh;
    fresh.setSite(&site);
    fresh.ReadProperties(bare);
    EXPECT_EQ(fresh.Caption(), QStringLiteral("Recipe"));
    EXPECT_EQ(fresh.MenuPosition(), 1);
    EXPECT_TRUE(fresh.ShowMenuBar());
    EXPECT_EQ(fresh.Font()->name(), QStringLiteral("Arial")) << "the ambient font is the default";
    PropertyBag again;
    fresh.WriteProperties(again);
    EXPECT_TRUE(again.isEmpty());
}

TEST_F(RecipeShell, MenuPositionChangesOnlyToAnotherPositiveValueWhileTheBarShows)
{
    site.changed.clear();
    // Putting the current value 1 and putting 0 are both ignored, without notifying the site.
    control->setMenuPosition(1);
    control->setMenuPosition(0);
    EXPECT_TRUE(site.changed.isEmpty());
    EXPECT_EQ(control->MenuPosition(), 1);

    // Value 2 aligns the bar to the bottom, so the grid moves up to top 0.
    control->setMenuPosition(2);
    EXPECT_EQ(site.changed, QStringList{"MenuPosition"});
    EXPECT_EQ(control->picMenuBar->align(), 2);
    EXPECT_EQ(control->gridTop(), 0);

    // While the bar is hidden, MenuPosition puts are ignored and 2 stays.
    control->setShowMenuBar(false);
    site.changed.clear();
    control->setMenuPosition(1);
    EXPECT_TRUE(site.changed.isEmpty());
    EXPECT_EQ(control->MenuPosition(), 2);
}

TEST_F(RecipeShell, LayoutNumbersOfTheBarAndTheGrid)
{
    // Sizes are in twips. With the bar shown at the top, the grid is 50 narrower than the control
    // and 780 plus 50 shorter.
    const double h = control->heightTwips();
    EXPECT_EQ(control->gridWidth(), control->widthTwips() - 50);
    EXPECT_EQ(control->gridHeight(), h - 780 - 50);

    // Toggling ShowMenuBar lays out with a margin of 100 rather than 50: hidden, the grid fills
    // the height less 100 at top 0; shown again, it also loses 780 for the bar and sits at top
    // 840.
    control->setShowMenuBar(false);
    EXPECT_FALSE(control->picMenuBar->isVisible());
    EXPECT_EQ(control->gridHeight(), h - 100);
    EXPECT_EQ(control->gridTop(), 0);
    control->setShowMenuBar(true);
    EXPECT_EQ(control->gridHeight(), h - 780 - 100);
    EXPECT_EQ(control->gridTop(), 840);

    control->setMenuPosition(2);
    // With the bar at the bottom, a size of 9000 by 6000 gives a grid 8950 wide and 6000 - 780 -
    // 50 = 5170 high at top 0, which puts the help box's top at 5170 - 1635 = 3535.
    control->setSizeTwips(9000, 6000);
    EXPECT_EQ(control->gridWidth(), 9000 - 50);
    EXPECT_EQ(control->gridHeight(), 6000 - 780 - 50);
    EXPECT_EQ(control->gridTop(), 0);
    EXPECT_EQ(control->txtToolHelp->topTwips(), control->gridHeight() - 1635);
}

TEST_F(RecipeShell, DataGridWidthPlacesTheScrollButtons)
{
    site.changed.clear();
    // DataGridWidth 12000 sets the grid width and places the four scroll buttons 780 twips apart,
    // from 8880 up to 11220, which is 12000 - 780.
    control->setDataGridWidth(12000);
    EXPECT_EQ(control->gridWidth(), 12000);
    const double lefts[] = {8880, 9660, 10440, 11220};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(control->cmdScroll[size_t(i)]->leftTwips(), lefts[i]);
    control->setDataGridHeight(2000);
    EXPECT_EQ(control->gridHeight(), 2000);
    EXPECT_EQ(site.changed, (QStringList{"DataGridWidth", "DataGridHeight"}));
    // Both grid size properties are put-only; a get fails with PropertyWriteOnly.
    EXPECT_EQ(getProperty(*control, u"DataGridWidth").error->number(), err::PropertyWriteOnly);
}

TEST_F(RecipeShell, AppearanceLetsNotifyOnlyOnChange)
{
    site.changed.clear();
    // These three puts repeat the current values, white, black and border 1, so the site hears
    // nothing.
    control->setBackColor(0xFFFFFF);
    control->setForeColor(0);
    control->setBorderStyleProperty(1);
    EXPECT_TRUE(site.changed.isEmpty());
    // Border style 0 is passed on to the menu bar.
    control->setBorderStyleProperty(0);
    EXPECT_EQ(control->picMenuBar->borderStyle(), 0);
    // 5 is refused with InvalidPropertyValue and adds no notification.
    EXPECT_EQ(putProperty(*control, u"BorderStyle", 5).error->number(), err::InvalidPropertyValue);
    // Caption notifies even though Recipe is already its value, so the list ends with BorderStyle
    // and Caption.
    control->setCaption(QStringLiteral("Recipe"));
    EXPECT_EQ(site.changed, (QStringList{"BorderStyle", "Caption"}));

    // The control keeps the given font object itself, so a size change made on it afterwards
    // reaches the grid view.
    const FontRef shared = StdFont::create(QStringLiteral("Arial"), 10);
    control->setFont(shared);
    EXPECT_EQ(control->Font().get(), shared.get()) << "the font is shared by reference";
    shared->setSize(14);
    EXPECT_EQ(grid().view()->font().pointSizeF(), 14);
}

TEST_F(RecipeShell, GridMouseEventsReachThePageInTwipsOfTheControl)
{
    open();
    QList<ControlEvent> events;
    QObject::connect(control.get(), &Control::eventRaised, [&](ControlEvent& e) { events << e; });
    QWidget* viewport = grid().view()->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(10, 12));
    // The first event, MouseDown, is checked against the clicked viewport pixel mapped into the
    // control's own coordinates.
    const QPoint inControl = viewport->mapTo(control.get(), QPoint(10, 12));
    QStringList names;
    for (const ControlEvent& e : events)
        names << e.name;
    EXPECT_TRUE(names.contains(QStringLiteral("DblClick")));
    ASSERT_FALSE(events.isEmpty());
    const ControlEvent& down = events.front();
    EXPECT_EQ(down.name, QStringLiteral("MouseDown"));
    // Argument 0 is the button, 1 for the left one; arguments 2 and 3 are x and y in twips at 15
    // per pixel, so pixel 20 becomes 300.0.
    EXPECT_EQ(down.args.value(0).value<qint16>(), 1);
    EXPECT_EQ(down.args.value(2).toFloat(), float(inControl.x() * 15));
    EXPECT_EQ(down.args.value(3).toFloat(), float(inControl.y() * 15));
}

TEST_F(RecipeShell, ButtonCaptionsWrapInsteadOfBeingCut)
{
    // Expected splits of each caption, compared only when the font is wide enough that Show All
    // does not fit in the button width less 4 pixels.
    const std::pair<CommandButton*, QStringList> cases[] = {
        {control->cmdHide, {"&Hide", "Column"}},
        {control->cmdRestore, {"Show", "&All Cols"}},
        {control->cmdSelect, {"&Select"}},
    };
    for (const auto& [button, lines] : cases) {
        SCOPED_TRACE(button->text().toStdString());
        const QFontMetrics metrics(button->font());
        const QStringList shown = button->captionLines();
        for (const QString& line : shown)
            EXPECT_LE(metrics.horizontalAdvance(QString(line).remove(u'&')), button->width()) << line.toStdString();
        // Joined with single spaces, the lines give back the caption, so wrapping breaks only at
        // spaces and drops no word.
        EXPECT_EQ(shown.join(u' '), button->text()) << "every word shown";
        EXPECT_LE(shown.size(), 2);
        if (metrics.horizontalAdvance(QStringLiteral("Show All")) > button->width() - 4) {
            EXPECT_EQ(shown, lines);
        }
    }
}
