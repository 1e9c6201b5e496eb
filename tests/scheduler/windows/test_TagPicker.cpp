// The tag picker: its mask and type filter over the main window's tag table,
// its modes and closing buttons, the picked-tag list and the include walk.
#include "MainWindow.h"
#include "SchedulerFolderFixture.h"

#include "DbfDataSet.h"
#include "DbfWriter.h"
#include "DemoProject.h"
#include "FileAndTextHelpers.h"
#include "LanguageTexts.h"
#include "modal_driver.h"
#include "TagPicker.h"
#include "TagUsageGraph.h"
#include "TypedEdit.h"
#include "typing.h"

#include <application.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// --- the picker ----------------------------------------------------------------

demogen::Tag tag(const char* name, const char* type, const char* unit = "")
{
    // Builds a tag whose comment is "about " plus the name and whose engineering units are "u"
    // plus the name; the closing test checks SelectedTags[1] against these two prefixes.
    return {QString::fromLatin1(name), QStringLiteral("about ") + QString::fromLatin1(name),
            QStringLiteral("u") + QString::fromLatin1(name), QString::fromLatin1(type), QString::fromLatin1(unit)};
}

// The main window on the open project C:\Plant (no configuration file), its
// tag picker, and a clock that moves on while the message loop runs.
class TagPicker : public SchedulerFolderFixture {
public:
    // The picker state lives in globals shared by every test, so each one is reset here: run mode,
    // device filter, name mask and the picked-tag list with all its slots. The North and South
    // folders exist so that include tests only need to write their tables.
    void SetUp() override
    {
        SchedulerFolderFixture::SetUp();
        SetDefaultTexts();
        RunMode = 0;
        FilterIODeviceValue.clear();
        TagNameMask.clear();
        SelectedTagCount = 0;
        SelectedTags.fill({});
        SelectedTagValue.clear();
        includeOnlyTheProject();
        for (const char* dir : {"North", "South"})
            ASSERT_TRUE(QDir().mkpath(disk(QString::fromLatin1(dir))));
        // The main form must exist before FillIncludeCombo and before SearchTagForm is read into
        // picker.
        desktop::application().createForm(TimeSchedulerForm);
        FillIncludeCombo();
        picker = SearchTagForm;
        // A zero-interval timer fires on each pass of the message loop, so the fixture clock moves
        // 20 units per pass even while a modal picker blocks the test.
        QObject::connect(&ticker, &QTimer::timeout, [this] { clock.advance(20); });
        ticker.start(0);
    }
    void TearDown() override
    {
        // Steps run in the reverse order of SetUp: the ticker stops before the forms are
        // destroyed.
        ticker.stop();
        desktop::application().destroyForms();
        SchedulerFolderFixture::TearDown();
    }

    // The order sets the row indexes used by clickRow: 0 D1, 1 D2, 2 S1, 3 S2, 4 R1, 5 I1, 6 B1, 7
    // d3. The lower-case unit of S1 and the lower-case type of d3 test whether matching ignores
    // case.
    static std::vector<demogen::Tag> plantTags()
    {
        return {tag("D1", "DIGITAL", "IODEV1"), tag("D2", "DIGITAL"),   tag("S1", "STRING", "iodev1"),
                tag("S2", "STRING", "IODEV2"),  tag("R1", "REAL", "IO"), tag("I1", "INT"),
                tag("B1", "BYTE", "X"),         tag("d3", "digital")};
    }
    void writeTags(const QString& windowsPath, const std::vector<demogen::Tag>& tags)
    {
        ASSERT_TRUE(demogen::writeVariableTable(windowsPath, tags));
    }

    // The main form's data set is also the model of the picker's grid, so its row indexes map
    // straight to grid rows.
    dbase::DbfDataSet* table() const { return TimeSchedulerForm->Table1; }

    // Reads column 0 of each row, so with filtering on it lists the names that pass the filter, in
    // table order.
    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < table()->rowCount(); ++row)
            names.append(table()->data(table()->index(row, 0)).toString());
        return names;
    }

    QRect rowRect(int row) const
    {
        return picker->DBGrid1->visualRect(table()->index(row, 0));
    }
    // scrollTo comes first because a row outside the viewport has no usable visual rectangle; the
    // click lands on the centre of the name cell.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        picker->DBGrid1->scrollTo(table()->index(row, 0));
        QTest::mouseClick(picker->DBGrid1->viewport(), Qt::LeftButton, modifiers, rowRect(row).center());
    }

    // Runs SelectTag and, once the picker shows, act.
    QString select(int mode, bool multiple, QString& value, std::function<void()> act,
                   const QString& mask = QString())
    {
        // act is queued before SelectTag because SelectTag only returns once the picker closes, so
        // each act passed to select must end by closing the picker. The wait also needs the picker
        // to be the active modal widget, so clicks do not reach a window still opening.
        whenReady([this] { return picker->isVisible() && QApplication::activeModalWidget() == picker; }, act);
        // A marker value: if no closing path writes result, the test sees "untouched" rather than
        // an empty string.
        QString result = QStringLiteral("untouched");
        SelectTag(QStringLiteral("Pick"), mask, value, SchedulerDir, mode, multiple, result);
        return result;
    }

    TSearchTagForm* picker = nullptr;
    QTimer ticker;
};

// The same tags in a table marked Windows-1252, OEM 437 (tested on the
// record bytes) and Shift-JIS (tested on decoded texts).
TEST_F(TagPicker, TypeBoxesDeviceFilterAndMaskChooseTheShownTags)
{
    // Each pass rewrites VARIABLE.DBF with the same records and only a different language driver
    // byte, so each code page must give the same rows.
    for (const unsigned char languageDriver : {0x57, 0x01, 0x13}) {
        demogen::DbfContent content;
        content.fields = {{"NAME", 'C', 32}, {"COMMENT", 'C', 60}, {"ENG_UNITS", 'C', 10}, {"TYPE", 'C', 8}, {"UNIT", 'C', 12}};
        for (const demogen::Tag& t : plantTags())
            content.rows.push_back({t.name, t.comment, t.engUnits, t.type, t.unit});
        content.languageDriver = languageDriver;
        ASSERT_TRUE(demogen::writeDbf(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), content));
        // Worked example, "everything at once": the device list iodev1 removes D1, S1 and R1 (R1's
        // unit IO is part of that text, and case is ignored); the STRING box removes S2; the mask
        // ?1* then drops D2 and d3, leaving I1 and B1.
        const struct {
            const char* name;
            bool digital, other, text;
            const char* device;
            const char* mask;
            QStringList shown;
        } cases[] = {
            {"everything", true, true, true, "", "", {"D1", "D2", "S1", "S2", "R1", "I1", "B1", "d3"}},
            {"no DIGITAL (lower case is another type)", false, true, true, "", "", {"S1", "S2", "R1", "I1", "B1", "d3"}},
            {"no other types", true, false, true, "", "", {"D1", "D2", "S1", "S2"}},
            {"no STRING", true, true, false, "", "", {"D1", "D2", "R1", "I1", "B1", "d3"}},
            {"nothing", false, false, false, "", "", {}},
            {"units within the device list", true, true, true, "IODEV1", "", {"D2", "S2", "I1", "B1", "d3"}},
            {"mask", true, true, true, "", "1", {"D1", "S1", "R1", "I1", "B1"}},
            {"everything at once", true, true, false, "iodev1", "?1*", {"I1", "B1"}},
            {"a mask the code page cannot hold", true, true, true, "", "1\xe6\x97\xa5", {}},
            {"a device list the code page cannot hold", true, true, true, "IODEV1\xe6\x97\xa5", "", {"D2", "S2", "I1", "B1", "d3"}},
        };
        // The box states, device list and mask are set before OpenVariableTable, and filtering is
        // turned on after it.
        for (const auto& c : cases) {
            picker->CheckBox5->setChecked(c.digital);
            picker->CheckBox6->setChecked(c.other);
            picker->CheckBox7->setChecked(c.text);
            FilterIODeviceValue = QString::fromUtf8(c.device);
            TagNameMask = QString::fromUtf8(c.mask);
            ASSERT_TRUE(OpenVariableTable(TimeSchedulerForm)) << c.name;
            table()->setFiltered(true);
            EXPECT_EQ(shownNames(), c.shown) << c.name << " in code page " << table()->table().codePage();
            // Every row left visible must also pass Table1FilterRecord when it is called directly
            // on its record.
            for (int row = 0; row < table()->rowCount(); ++row) {
                EXPECT_TRUE(TimeSchedulerForm->Table1FilterRecord(table()->table(), table()->recordAt(row)))
                    << c.name;
            }
        }
    }
}

// Records are tested on their bytes with the mask worked out once per pass;
// the decoded names through MatchMask and ContainsText must give the same
// rows, for names as long as their field and for units too wide to be
// remembered.
TEST_F(TagPicker, RecordBytesGiveTheRowsOfTheDecodedNames)
{
    const QStringList units = {"IODEV1", "iodev1", "IO", "PLC", "", "X", "PLC7 "};
    const QStringList masks = {"",       "*",     "T",      "t?mp",   "T?MP",   "?",        "??",
                               "TEMP*",  "*01",   "*?1",    "PUMP?*", "A*B*C",  "A*?XC",    "\u00c9",
                               "\u00e9*", "*\u00c9", "?T*", "T?MP01", "Z",      " ",        "A B",
                               "*??",    "*P01",  "ABCDEFGHIJ*", "**", "?*?", "01Z",      "????????????????????????????????*"};
    // A name width of 32 cuts the last name to exactly fill its field; 33 keeps its final Z.
    for (const int nameWidth : {32, 33}) {
        for (const int unitWidth : {12, 20}) {
            const QStringList names = {
                "TEMP",   "temp_01", "XTEMPY", "AT?MPB",  "T?MP",  "TEMP*X", "A*BXC",   "A*BYC",
                "AXBXC",  "PUMP1",   "PUMP",   "xpump1",  "P01",   "01",     "P012",    "\u00c9T\u00c9_01",
                "\u00e9t\u00e9", " LEAD", "A B", "",      "?",     "MOTEUR_TEMP_ENTREE_01",
                QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZT?MP01Z").left(nameWidth)};
            demogen::DbfContent content;
            content.fields = {{"NAME", 'C', nameWidth}, {"COMMENT", 'C', 20}, {"TYPE", 'C', 8}, {"UNIT", 'C', unitWidth}};
            // Units repeat every seven names, so each unit meets several names and masks.
            for (qsizetype i = 0; i < names.size(); ++i)
                content.rows.push_back({names[i], QString(), QStringLiteral("REAL"), units[i % units.size()]});
            ASSERT_TRUE(demogen::writeDbf(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), content));
            // An empty device list excludes nothing; "IODEV1;plc7" tests case folding and a unit
            // stored with a trailing space.
            for (const QString& devices : {QString(), QStringLiteral("IODEV1;plc7")}) {
                for (const QString& mask : masks) {
                    QStringList expected;
                    for (qsizetype i = 0; i < names.size(); ++i) {
                        // The unit is trimmed because a fixed-width field stores it padded, so
                        // "PLC7 " has to match plc7 in the list.
                        const QString unit = units[i % units.size()].trimmed();
                        // An empty unit is never excluded, even when a device list is set; the
                        // byte-level filter must keep the same rule.
                        const bool listed = !devices.isEmpty() && !unit.isEmpty() && ContainsText(unit, devices, false);
                        if (!listed && MatchMask(mask, names[i]))
                            expected.append(names[i]);
                    }
                    FilterIODeviceValue = devices;
                    TagNameMask = mask;
                    ASSERT_TRUE(OpenVariableTable(TimeSchedulerForm));
                    table()->setFiltered(true);
                    EXPECT_EQ(shownNames(), expected)
                        << "mask \"" << mask.toStdString() << "\", devices \"" << devices.toStdString()
                        << "\", widths " << nameWidth << "/" << unitWidth;
                }
            }
        }
    }
}

// Checks when OpenVariableTable reuses the table it already holds: only when the file's size and
// modification date are unchanged and the date is not recent.
TEST_F(TagPicker, UnchangedTagTableIsNotReadAgain)
{
    const QString path = disk(QStringLiteral("Plant/VARIABLE.DBF"));
    // Opening the file read-write is what makes setFileTime possible; the date is set after each
    // write so it can be held fixed while the contents change.
    const auto setDate = [&](const QDateTime& date) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
    };
    // A file dated just now may change again under the same date: it is read again.
    const QDateTime now = QDateTime::currentDateTime();
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), {tag("FIRST", "REAL")});
    setDate(now);
    ASSERT_TRUE(OpenVariableTable(TimeSchedulerForm));
    EXPECT_EQ(shownNames(), QStringList({"FIRST"}));
    // FIRST and OTHER have the same length, so size and date are equal; the file is still read
    // again because its date is recent.
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), {tag("OTHER", "REAL")});
    setDate(now);
    ASSERT_TRUE(OpenVariableTable(TimeSchedulerForm));
    EXPECT_EQ(shownNames(), QStringList({"OTHER"}));
    // An older file keeps its table while its date and size stay.
    const QDateTime date = now.addSecs(-3600);
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), {tag("OLD_1", "REAL"), tag("OLD_2", "REAL")});
    setDate(date);
    ASSERT_TRUE(OpenVariableTable(TimeSchedulerForm));
    EXPECT_EQ(shownNames(), QStringList({"OLD_1", "OLD_2"}));
    // Same size, same date: the table in memory stands.
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), {tag("NEW_1", "REAL"), tag("NEW_2", "REAL")});
    setDate(date);
    ASSERT_TRUE(OpenVariableTable(TimeSchedulerForm));
    EXPECT_EQ(shownNames(), QStringList({"OLD_1", "OLD_2"}));
    // A rewritten file is read again.
    setDate(date.addSecs(1));
    ASSERT_TRUE(OpenVariableTable(TimeSchedulerForm));
    EXPECT_EQ(shownNames(), QStringList({"NEW_1", "NEW_2"}));
    // No setDate here: the file shrinks by one record and takes the current date, so it is read
    // again.
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), {tag("NEW_1", "REAL")});
    ASSERT_TRUE(OpenVariableTable(TimeSchedulerForm));
    EXPECT_EQ(shownNames(), QStringList({"NEW_1"}));
    // With the file gone, OpenVariableTable reports failure rather than keeping the table in
    // memory.
    QFile::remove(path);
    EXPECT_FALSE(OpenVariableTable(TimeSchedulerForm));
}

// Without a UNIT field nothing filters: the DIGITAL PUMP shows even though its box is off, and the
// mask NONE matches neither name.
TEST_F(TagPicker, TablesWithoutTypeOrUnitShowEveryRecord)
{
    demogen::DbfContent noType;
    noType.fields = {{"NAME", 'C', 12}, {"COMMENT", 'C', 20}, {"UNIT", 'C', 8}};
    noType.rows = {{"PUMP", "", "IODEV1"}, {"VALVE", "", ""}};
    demogen::DbfContent noUnit;
    noUnit.fields = {{"NAME", 'C', 12}, {"COMMENT", 'C', 20}, {"TYPE", 'C', 8}};
    noUnit.rows = {{"PUMP", "", "DIGITAL"}, {"VALVE", "", "REAL"}};
    // Without TYPE the device filter still applies; type boxes and mask do not.
    const struct {
        const char* name;
        const demogen::DbfContent* content;
        QStringList shown;
    } cases[] = {{"without TYPE", &noType, {"VALVE"}}, {"without UNIT", &noUnit, {"PUMP", "VALVE"}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(demogen::writeDbf(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), *c.content));
        picker->CheckBox5->setChecked(false);
        FilterIODeviceValue = QStringLiteral("IODEV1");
        TagNameMask = QStringLiteral("NONE");
        ASSERT_TRUE(OpenVariableTable(TimeSchedulerForm)) << c.name;
        table()->setFiltered(true);
        EXPECT_EQ(shownNames(), c.shown) << c.name;
    }
}

TEST_F(TagPicker, MissingOrCorruptTableLeavesTheGridEmptyWithoutAMessage)
{
    const struct {
        const char* name;
        QByteArray bytes;   // empty: no file
    } cases[] = {
        {"missing", {}},
        {"not a table", "hello"},
        {"truncated", demogen::dbfBytes([] {
             demogen::DbfContent content;
             content.fields = {{"NAME", 'C', 12}};
             content.rows = {{"A"}, {"B"}, {"C"}};
             return content;
         }()).left(70)},
    };
    for (const auto& c : cases) {
        // Each case starts from no file, and the empty case writes nothing, which gives the
        // missing-file case.
        QFile::remove(disk(QStringLiteral("Plant/VARIABLE.DBF")));
        if (!c.bytes.isEmpty())
            writeBytes(QStringLiteral("Plant/VARIABLE.DBF"), c.bytes);
        // boxes.asked counts the message boxes shown, so an unchanged size proves that no message
        // appeared.
        const std::size_t boxesBefore = boxes.asked.size();
        EXPECT_FALSE(OpenVariableTable(TimeSchedulerForm)) << c.name;
        EXPECT_FALSE(table()->Active()) << c.name;
        EXPECT_EQ(table()->rowCount(), 0) << c.name;
        QString value;
        // OK in mode 5 on an empty grid still returns _MULTI_, but with an empty value, because no
        // row can give a name.
        EXPECT_EQ(select(5, false, value, [this] { picker->OKButton->click(); }), QStringLiteral("_MULTI_"))
            << c.name;
        EXPECT_EQ(value, QString()) << c.name << ": no tag to name";
        EXPECT_EQ(boxes.asked.size(), boxesBefore) << c.name;
    }
}

TEST_F(TagPicker, ValueEditKindFollowsTheTagTypeAndKeepsTheText)
{
    // The expected kinds are shown as they stand: lower-case "byte" gives an integer edit, while
    // lower-case "int" gives a float edit and an empty type gives a string edit. Limits are 64 for
    // numbers, 1 for DIGITAL and 128 for text.
    const struct {
        const char* type;
        TEditTypes kind;
        int limit;
    } cases[] = {
        {"BCD", etInteger, 64},   {"byte", etInteger, 64}, {"LONG", etInteger, 64}, {"LongBcd", etInteger, 64},
        {"UINT", etInteger, 64},  {"DIGITAL", etInteger, 1}, {"REAL", etFloat, 64},  {"int", etFloat, 64},
        {"STRING", etString, 128}, {"", etString, 128},
    };
    for (const auto& c : cases) {
        // The same text is set before each change of kind, so the kind and length limit can change
        // without the text being cleared.
        picker->EditValueText->setText(QStringLiteral("12.5 bar"));
        picker->SetValueEditKind(QString::fromLatin1(c.type));
        EXPECT_EQ(picker->EditValueText->EditType(), c.kind) << c.type;
        EXPECT_EQ(picker->EditValueText->lengthLimit(), c.limit) << c.type;
        EXPECT_EQ(picker->EditValueText->text(), QStringLiteral("12.5 bar")) << c.type;
    }
    // For DIGITAL a stored integer is clamped to 0..1: 7 becomes 1 and -3 becomes 0, while 1 and 0
    // stay as they are.
    for (const int stored : {7, -3, 1, 0}) {
        picker->EditValueText->setValueInteger(stored);
        picker->SetValueEditKind(QStringLiteral("DIGITAL"));
        EXPECT_EQ(picker->EditValueText->ValueInteger(), std::clamp(stored, 0, 1)) << stored;
    }
}

TEST_F(TagPicker, ClickedRowSetsTheValueKindAndDigitalTakesOneCharacter)
{
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), plantTags());
    QString value;
    // Clicking I1 (type INT) must give a float edit; clicking D1 afterwards switches to a
    // one-character digital edit, so typing "10" keeps only "1".
    const QString result = select(2, true, value, [this] {
        clickRow(5);   // I1, INT
        const TEditTypes afterInt = picker->EditValueText->EditType();
        clickRow(0);   // D1, DIGITAL
        picker->EditValueText->setFocus();
        picker->EditValueText->selectAll();
        QTest::keyClicks(picker->EditValueText, "10");
        EXPECT_EQ(afterInt, etFloat);
        EXPECT_EQ(picker->EditValueText->text(), QStringLiteral("1"));
        picker->Button_one->click();
    });
    EXPECT_EQ(result, QStringLiteral("_MULTI_"));
    EXPECT_EQ(value, QStringLiteral("1"));
}

TEST_F(TagPicker, ValueLosesTypedCharactersAProgramFileCannotHold)
{
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), plantTags());
    QString value;
    QString shown;
    select(2, true, value, [&] {
        clickRow(2);   // S1, STRING
        picker->EditValueText->setFocus();
        picker->EditValueText->selectAll();
        // Among the typed characters, only €, é and the question mark must stay; the others are
        // dropped as they are typed.
        typeText(picker->EditValueText, QString::fromUtf8("Ω€\u0096é😀?"));
        shown = picker->EditValueText->text();
        picker->Button_one->click();
    });
    EXPECT_EQ(shown, QString::fromUtf8("€é?"));
    EXPECT_EQ(value, shown);
}

TEST_F(TagPicker, TabLeavesTheListAndReachesEveryInput)
{
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), plantTags());
    QString value = QStringLiteral("5");
    QList<QWidget*> reached;
    select(2, true, value, [&] {
        // The picker opens with focus on the grid; Tab must move focus out of the grid rather than
        // between its cells.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == picker->DBGrid1; }));
        const int row = picker->DBGrid1->currentIndex().row();
        // Tab is pressed until focus comes back to the grid; the 20-press limit ends the loop if
        // focus never returns.
        do {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.append(QApplication::focusWidget());
        } while (reached.last() != picker->DBGrid1 && reached.size() < 20);
        // The current row must not move while focus goes round the window.
        EXPECT_EQ(picker->DBGrid1->currentIndex().row(), row);
        picker->reject();
    });
    ASSERT_GE(reached.size(), 2);
    EXPECT_NE(reached.first(), picker->DBGrid1);
    EXPECT_EQ(reached.last(), picker->DBGrid1);   // round the window and back
    for (QWidget* input : std::initializer_list<QWidget*>{picker->EditValueText, picker->FilterEdit, picker->CheckBox5,
                                                          picker->CheckBox6, picker->CheckBox7, picker->Button_one})
        EXPECT_TRUE(reached.contains(input)) << input->metaObject()->className();
}

TEST_F(TagPicker, ModesSetSelectionSearchButtonValueEntryAndClosingButton)
{
    // Value entry (the group box, the value edit and Button_one) shows only in modes 1 to 3, and
    // OK shows in every other mode; the search button is hidden in modes 1 and 2. Mode 1 allows a
    // single row even when multiple is true, and mode 2 allows several rows even when it is false.
    const struct {
        int mode;
        bool multiple;
        bool severalRows, search, valueEntry;
    } cases[] = {
        {1, true, false, false, true},  {2, false, true, false, true}, {3, false, true, true, true},
        {4, false, true, true, false},  {5, false, false, true, false}, {5, true, true, true, false},
        {0, false, true, true, false},  {6, false, true, true, false},   // as mode 5 with the flag left it
    };
    for (const auto& c : cases) {
        // Each case starts from value "3", so a mode that hides value entry cannot rely on a value
        // from an earlier case.
        QString value = QStringLiteral("3");
        select(c.mode, c.multiple, value, [this, c] {
            const QString name = QStringLiteral("mode %1").arg(c.mode);
            EXPECT_EQ(picker->DBGrid1->selectionMode() == QAbstractItemView::ExtendedSelection, c.severalRows)
                << name.toStdString();
            EXPECT_EQ(picker->Button2->isVisible(), c.search) << name.toStdString();
            EXPECT_EQ(picker->GroupBox1->isVisible(), c.valueEntry) << name.toStdString();
            EXPECT_EQ(picker->EditValueText->isVisible(), c.valueEntry) << name.toStdString();
            EXPECT_EQ(picker->Button_one->isVisible(), c.valueEntry) << name.toStdString();
            EXPECT_EQ(picker->OKButton->isVisible(), !c.valueEntry) << name.toStdString();
            picker->reject();
        });
    }
}

TEST_F(TagPicker, EachClosingGivesItsResultValueAndPickedTags)
{
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), plantTags());
    // In the expected list, {""} means slot 1 must stay empty. A count of 0 together with a name
    // means the current tag was taken even though no row was selected.
    const struct {
        const char* name;
        int mode;
        bool multiple;
        std::function<void(TagPicker*)> act;
        const char* result;
        const char* value;
        int count;
        QStringList tags;   // SelectedTags from index 1
    } cases[] = {
        {"Select without selected rows takes the current tag", 2, true,
         [](TagPicker* t) { t->picker->Button_one->click(); }, "_MULTI_", "42", 0, {"D1"}},
        {"a click selects its row", 2, true,
         [](TagPicker* t) {
             t->clickRow(1);
             t->picker->Button_one->click();
         },
         "_MULTI_", "42", 1, {"D2"}},
        {"Select with rows picked in reverse gives them in table order", 2, true,
         [](TagPicker* t) {
             t->clickRow(6, Qt::ControlModifier);
             t->clickRow(2, Qt::ControlModifier);
             t->clickRow(4, Qt::ControlModifier);
             t->picker->Button_one->click();
         },
         "_MULTI_", "42", 3, {"S1", "R1", "B1"}},
        {"OK in mode 5 gives the highlighted tag's name", 5, false,
         [](TagPicker* t) {
             t->clickRow(3);
             t->picker->OKButton->click();
         },
         "_MULTI_", "S2", 0, {""}},
        {"OK in mode 5 with several rows collects them", 5, true,
         [](TagPicker* t) {
             t->clickRow(0, Qt::ControlModifier);
             t->clickRow(7, Qt::ControlModifier);
             t->picker->OKButton->click();
         },
         "_MULTI_", "d3", 2, {"D1", "d3"}},
        {"Enter presses the shown default button", 5, false,
         [](TagPicker* t) {
             t->clickRow(4);
             QTest::keyClick(t->picker->DBGrid1, Qt::Key_Return);
         },
         "_MULTI_", "R1", 0, {""}},
        {"Cancel", 2, true, [](TagPicker* t) { t->picker->closeButton->click(); }, "", "", 0, {""}},
        {"Esc", 5, false, [](TagPicker* t) { QTest::keyClick(t->picker, Qt::Key_Escape); }, "", "", 0, {""}},
        {"close box", 5, false, [](TagPicker* t) { t->picker->close(); }, "", "", 0, {""}},
    };
    for (const auto& c : cases) {
        // SelectedTags and SelectedTagValue are reset to blank and "old", so a closing path that
        // writes nothing shows up as a mismatch.
        SelectedTags.fill({});
        SelectedTagValue = QStringLiteral("old");
        QString value = QStringLiteral("42");
        const QString result = select(c.mode, c.multiple, value, [this, &c] { c.act(this); });
        EXPECT_EQ(result, QString::fromLatin1(c.result)) << c.name;
        EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.name;
        EXPECT_EQ(SelectedTagValue, QString::fromLatin1(c.value)) << c.name;
        EXPECT_EQ(SelectedTagCount, c.count) << c.name;
        for (int i = 0; i < c.tags.size(); ++i)
            EXPECT_EQ(SelectedTags[std::size_t(i + 1)].Name, c.tags[i]) << c.name << " tag " << i + 1;
        if (c.count > 0) {
            EXPECT_EQ(SelectedTags[1].Comment, QStringLiteral("about ") + c.tags[0]) << c.name;
            EXPECT_EQ(SelectedTags[1].EngUnits, QStringLiteral("u") + c.tags[0]) << c.name;
        }
        // Whatever the closing path, the grid's selection must be empty after the picker closes.
        EXPECT_EQ(picker->selectedRowCount(), 0) << c.name;
    }
}

// The limit message of the real program is a modal box: closing it gives the
// picker back its activation while the tags are being collected.
class ReactivatingSeam final : public MessageSeam {
public:
    // The constructor installs this seam and keeps the one it replaces; the destructor puts that
    // one back, so the seam must live until the picker has closed.
    explicit ReactivatingSeam(QWidget* picker) : m_picker(picker), m_previous(installMessageSeam(this)) {}
    ~ReactivatingSeam() override { installMessageSeam(m_previous); }

    // Every yes/no question is answered no and every input request returns empty text, so nothing
    // blocks while the seam is installed.
    bool yesNo(const QString&, const QString&, int, int, const QString&, const QString&) override { return false; }
    // Records the text, then acts like a modal box: it shows and activates a dialog, hides it,
    // hands activation back to the picker, and records whether the picker really became active
    // again.
    void message(const QString&, const QString& text, int) override
    {
        messages.append(text);
        QDialog box;
        box.show();
        QApplication::setActiveWindow(&box);
        QCoreApplication::processEvents();
        box.hide();
        QApplication::setActiveWindow(m_picker);
        QCoreApplication::processEvents();
        reactivated = m_picker->isActiveWindow();
    }
    QString input(const QString&, const QString&, const QString&, int) override { return {}; }
    void info(const QString&) override {}

    QStringList messages;
    bool reactivated = false;

private:
    QWidget* m_picker;
    MessageSeam* m_previous;
};

TEST_F(TagPicker, MoreThan199RowsGiveTheLimitMessageAndTheFirst199InTableOrder)
{
    std::vector<demogen::Tag> tags;
    // 260 tags named TAG_000 to TAG_259, zero-padded to three digits so that name order matches
    // row order.
    for (int i = 0; i < 260; ++i)
        tags.push_back(tag(QStringLiteral("TAG_%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData(), "REAL"));
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), tags);
    ReactivatingSeam seam(picker);
    QString value = QStringLiteral("1");
    select(2, true, value, [this] {
        // 250 rows, picked from the last one upwards.
        QItemSelectionModel* selection = picker->DBGrid1->selectionModel();
        // Rows 259 down to 10 give 250 rows. They are selected through the selection model, not by
        // clicks, and from the bottom up, so table order must come from the collection and not
        // from the picking order.
        for (int row = 259; row >= 10; --row)
            selection->select(table()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        picker->Button_one->click();
    });
    EXPECT_EQ(seam.messages, QStringList({MSG_ERR_MAXTAGS + QStringLiteral(" 199")}));
    EXPECT_TRUE(seam.reactivated);
    // Only the first 199 rows in table order are kept: slot 1 holds TAG_010 and slot 199 holds
    // TAG_208, which is 10 + 198, and slot 200 stays empty.
    ASSERT_EQ(SelectedTagCount, 199);
    EXPECT_EQ(SelectedTags[1].Name, QStringLiteral("TAG_010"));
    EXPECT_EQ(SelectedTags[199].Name, QStringLiteral("TAG_208"));
    EXPECT_EQ(SelectedTags[200].Name, QString());
}

TEST_F(TagPicker, OpensOnTheFirstIncludeProjectWithVisibleTags)
{
    // With the DIGITAL box off, Plant (DIG_ONLY) and North (N_PUMP) have no visible tags, so the
    // picker must move on to South, the third entry in the include list.
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), {tag("DIG_ONLY", "DIGITAL")});
    writeTags(QStringLiteral("C:\\North\\VARIABLE.DBF"), {tag("N_PUMP", "DIGITAL")});
    writeTags(QStringLiteral("C:\\South\\VARIABLE.DBF"), {tag("S_PUMP", "REAL"), tag("S_VALVE", "REAL")});
    IncludeNames[1] = QStringLiteral("NORTH");
    IncludePaths[1] = QStringLiteral("C:\\North");
    IncludeNames[2] = QStringLiteral("SOUTH");
    IncludePaths[2] = QStringLiteral("C:\\South");
    FillIncludeCombo();
    picker->CheckBox5->setChecked(false);
    QString value;
    const QString result = select(5, false, value, [this] {
        // The inner wait holds OK back until the walk has reached South and its two rows are
        // shown; OK in mode 5 then gives the first row, S_PUMP.
        whenReady([this] { return picker->IncludeComboBox->currentIndex() == 2 && table()->rowCount() == 2; },
                  [this] { picker->OKButton->click(); });
    });
    EXPECT_EQ(result, QStringLiteral("_MULTI_"));
    EXPECT_EQ(value, QStringLiteral("S_PUMP"));
    EXPECT_EQ(picker->IncludeComboBox->currentIndex(), 2) << "the choice stays for the next call";
}

TEST_F(TagPicker, FilterKeysBoxesAndIncludeChoiceRefilterWhileOpen)
{
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), plantTags());
    writeTags(QStringLiteral("C:\\North\\VARIABLE.DBF"), {tag("N_PUMP", "REAL")});
    IncludeNames[1] = QStringLiteral("NORTH");
    IncludePaths[1] = QStringLiteral("C:\\North");
    FillIncludeCombo();
    QString value;
    select(
        4, false, value,
        [this] {
            // The mask passed to SelectTag shows in the filter edit, and it keeps lower-case d3 as
            // well as D1 and D2.
            EXPECT_EQ(picker->FilterEdit->text(), QStringLiteral("D"));
            EXPECT_EQ(shownNames(), QStringList({"D1", "D2", "d3"}));
            // A key press in the filter edit copies its text into TagNameMask and filters again
            // straight away.
            QTest::keyClick(picker->FilterEdit, Qt::Key_2);
            EXPECT_EQ(TagNameMask, QStringLiteral("D2"));
            EXPECT_EQ(shownNames(), QStringList({"D2"}));
            // setText alone does not filter; the Shift key press afterwards goes through the key
            // handler, which applies the now empty mask.
            picker->FilterEdit->setText(QString());
            QTest::keyClick(picker->FilterEdit, Qt::Key_Shift);
            // The click at x = 6 lands on the check indicator, so each box turns off as a user
            // would turn it off.
            for (QCheckBox* box : {picker->CheckBox5, picker->CheckBox6, picker->CheckBox7})
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            EXPECT_EQ(shownNames(), QStringList());
            // With no rows shown, the search button and Button_one are disabled; turning the
            // other-types box back on enables the search button again.
            EXPECT_FALSE(picker->Button2->isEnabled());
            EXPECT_FALSE(picker->Button_one->isEnabled());
            QTest::mouseClick(picker->CheckBox6, Qt::LeftButton, {}, QPoint(6, picker->CheckBox6->height() / 2));
            EXPECT_TRUE(picker->Button2->isEnabled());
            EXPECT_EQ(shownNames(), QStringList({"R1", "I1", "B1", "d3"}));
            picker->IncludeComboBox->setCurrentIndex(1);
            // Changing the include choice from code does not filter again; only the activated
            // signal, as a user's choice would send it, loads North's table.
            EXPECT_EQ(shownNames(), QStringList({"R1", "I1", "B1", "d3"})) << "set by code: no refilter";
            emit picker->IncludeComboBox->activated(1);
            EXPECT_EQ(shownNames(), QStringList({"N_PUMP"}));
            picker->reject();
        },
        QStringLiteral("D"));
}

TEST_F(TagPicker, SearchButtonEmptiesOnlyTheFullWildcardMask)
{
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), plantTags());
    // 32 question marks followed by a star form the full wildcard mask, the only mask that
    // Button3Click empties.
    const QString full = QString(32, u'?') + u'*';
    for (const QString& mask : {full, QStringLiteral("S*")}) {
        TagNameMask = mask;
        picker->Button3Click();
        EXPECT_EQ(TagNameMask, mask == full ? QString() : mask);
        EXPECT_TRUE(table()->Active());
    }
}

TEST_F(TagPicker, TagSearchShowsTheGraphOfThePickedTagThenClosesTheTable)
{
    writeTags(QStringLiteral("C:\\Plant\\VARIABLE.DBF"), plantTags());
    // A program that uses S2 and a task file that runs it at 08:00 give S2 something for the graph
    // to show.
    writeBytes(QStringLiteral("Plant/Kalvo/a.prg"), "Start\r\nS2\t7\r\n");
    writeBytes(QStringLiteral("Plant/Kalvo/6Normal.Tsk"), "08:00\ta.prg\r\n");
    TTimeSchedulerForm* main = TimeSchedulerForm;
    main->show();
    // These parts of the main window are hidden while the picker is open and must all be visible
    // again once it closes.
    const std::vector<QWidget*> parts = {main->ComboBoxPrgList, main->StringGrid1, main->Label1, main->Label2};
    bool partsHidden = false;
    QString graphLine;
    whenReady([this] { return picker->isVisible() && QApplication::activeModalWidget() == picker; },
              [&, this] {
                  partsHidden = std::all_of(parts.begin(), parts.end(), [](QWidget* w) { return w->isHidden(); });
                  clickRow(3);   // S2
                  whenReady([] { return GraphForm && GraphForm->isVisible(); },
                            [&] {
                                graphLine = GraphForm->Label1->text();
                                GraphForm->Button1->click();
                            });
                  picker->OKButton->click();
              });
    // Recherchervariable1Click only returns after the picker closes, so every check in the
    // handlers queued above has run by the next line.
    main->Recherchervariable1Click();
    EXPECT_TRUE(partsHidden);
    EXPECT_EQ(graphLine, QStringLiteral("S2"));
    // The graph is given the scheduler folder as its directory, and the tag table is closed once
    // the search ends.
    EXPECT_EQ(GraphDir, SchedulerDir);
    EXPECT_TRUE(std::none_of(parts.begin(), parts.end(), [](QWidget* w) { return w->isHidden(); }));
    EXPECT_FALSE(table()->Active());

    bool graphShown = false;
    whenReady([this] { return picker->isVisible() && QApplication::activeModalWidget() == picker; },
              [this] { picker->reject(); });
    // graphShown is read on an early pass of the message loop while the second search runs; reject
    // must close the picker without opening a graph.
    QTimer::singleShot(0, [&] { graphShown = GraphForm && GraphForm->isVisible(); });
    main->Recherchervariable1Click();
    EXPECT_FALSE(graphShown) << "Cancel shows no graph";
}

} // namespace
