// The dispatch interface _RecipeMngr and the events of RecipeMngr, in the
// order of the type library.
#include "RecipeMngr.h"

using namespace crt;

namespace {

using R = RecipeMngr;

// Registers each property as a name, a dispatch id, optional getter and setter lambdas, and a help
// string with a help context number. An entry with only get is read-only, and one with only put is
// write-only.
void addProperties(DispatchTable& t)
{
    // PrintTable is registered as a method even though it sits here among the properties.
    t.method<R>(QStringLiteral("PrintTable"), 0x60030403).invoke([](R& c, const QVariantList&) { c.PrintTable(); })
        .help(QStringLiteral("Print the data table"), 208);
    // Property ids count down by one from 0x680303FF: CommandType 0x680303FF, DBConString1
    // 0x680303FE, and so on to RecordCount at 0x680303F1.
    t.property<R>(QStringLiteral("CommandType"), 0x680303FF, VarType::Int32)
        .get([](R& c) { return c.CommandType(); })
        .put([](R& c, qint32 v) { c.setCommandType(v); })
        .help(QStringLiteral("SQL command types: table/view, stored procedure or SQL statement"), 110);
    t.property<R>(QStringLiteral("DBConString1"), 0x680303FE, VarType::String)
        .get([](R& c) { return c.DBConString1(); })
        .put([](R& c, QString v) { c.setDBConString1(v); })
        .help(QStringLiteral("Database connection string"), 125);
    t.property<R>(QStringLiteral("DBProvider"), 0x680303FD, VarType::String)
        .get([](R& c) { return c.DBProvider(); })
        .put([](R& c, QString v) { c.setDBProvider(v); })
        .help(QStringLiteral("Database provider"), 135);
    t.property<R>(QStringLiteral("RecordSource1"), 0x680303FC, VarType::String)
        .get([](R& c) { return c.RecordSource1(); })
        .put([](R& c, QString v) { c.setRecordSource1(v); })
        .help(QStringLiteral("Record source, such as table name or SQL statement"), 180);
    // Read-only: no put is registered, so scripts can query VisibleRows but not set it.
    t.property<R>(QStringLiteral("VisibleRows"), 0x680303FB, VarType::Int16)
        .get([](R& c) { return c.VisibleRows(); })
        .help(QStringLiteral("the number of visible rows"), 210);
    // The setter goes through setBorderStyleProperty, not a plain setBorderStyle.
    t.property<R>(QStringLiteral("BorderStyle"), 0x680303FA, VarType::Int32)
        .get([](R& c) { return c.BorderStyle(); })
        .put([](R& c, qint32 v) { c.setBorderStyleProperty(v); })
        .help(QStringLiteral("Control Border style"), 80);
    t.property<R>(QStringLiteral("BackColor"), 0x680303F9, VarType::Color)
        .get([](R& c) { return c.BackColor(); })
        .put([](R& c, OleColor v) { c.setBackColor(v); })
        .help(QStringLiteral("Background color of data grid"), 70);
    t.property<R>(QStringLiteral("ForeColor"), 0x680303F8, VarType::Color)
        .get([](R& c) { return c.ForeColor(); })
        .put([](R& c, OleColor v) { c.setForeColor(v); })
        .help(QStringLiteral("Foregound color of data grid"), 145);
    t.property<R>(QStringLiteral("Font"), 0x680303F7, VarType::Font)
        .get([](R& c) { return c.Font(); })
        .put([](R& c, FontRef v) { c.setFont(v); })
        .help(QStringLiteral("Font of data grid cells"), 140);
    t.property<R>(QStringLiteral("HeadFont"), 0x680303F6, VarType::Font)
        .get([](R& c) { return c.HeadFont(); })
        .put([](R& c, FontRef v) { c.setHeadFont(v); })
        .help(QStringLiteral("Font of data grid header"), 150);
    t.property<R>(QStringLiteral("Caption"), 0x680303F5, VarType::String)
        .get([](R& c) { return c.Caption(); })
        .put([](R& c, QString v) { c.setCaption(v); })
        .help(QStringLiteral("Control's caption"), 90);
    t.property<R>(QStringLiteral("MenuPosition"), 0x680303F4, VarType::Int32)
        .get([](R& c) { return c.MenuPosition(); })
        .put([](R& c, qint32 v) { c.setMenuPosition(v); })
        .help(QStringLiteral("Menu bar postion: top or bottom"), 165);
    t.property<R>(QStringLiteral("ShowMenuBar"), 0x680303F3, VarType::Bool)
        .get([](R& c) { return c.ShowMenuBar(); })
        .put([](R& c, bool v) { c.setShowMenuBar(v); })
        .help(QStringLiteral("Visibility of the menu bar"), 205);
    // ColumnCount and RecordCount are read-only.
    t.property<R>(QStringLiteral("ColumnCount"), 0x680303F2, VarType::Int32)
        .get([](R& c) { return c.ColumnCount(); })
        .help(QStringLiteral("Number of columns"), 100);
    t.property<R>(QStringLiteral("RecordCount"), 0x680303F1, VarType::Int32)
        .get([](R& c) { return c.RecordCount(); })
        .help(QStringLiteral("Number of records"), 175);
    // Adds one read-only string property per column, kColumnCount in all. Names are padded to
    // three digits (n=7 gives Column007, n=42 gives Column042), and n=1000 is named Column1000.
    // The id for column n is 0x680303F0-(n-1), so n=1 gets 0x680303F0 and n=2 gets 0x680303EF.
    // With 1000 columns, the last id is 0x68030009, directly above Privilege.
    for (int n = 1; n <= RecipeMngr::kColumnCount; ++n) {
        const QString name = n < 1000 ? QStringLiteral("Column%1").arg(n, 3, 10, QLatin1Char('0'))
                                      : QStringLiteral("Column1000");
        t.property<R>(name, 0x680303F0 - (n - 1), VarType::String)
            .get([n](R& c) { return c.Column(n); })
            .help(QString(), 25);
    }
    // The remaining properties take ids counting down from 0x68030008 to 0x68030000.
    t.property<R>(QStringLiteral("Privilege"), 0x68030008, VarType::Int16)
        .get([](R& c) { return c.Privilege(); })
        .put([](R& c, qint16 v) { c.setPrivilege(v); })
        .help(QStringLiteral("Interface with Vexora user priviledge"), 170);
    t.property<R>(QStringLiteral("AccessPrivilege"), 0x68030007, VarType::Int16)
        .get([](R& c) { return c.AccessPrivilege(); })
        .put([](R& c, qint16 v) { c.setAccessPrivilege(v); })
        .help(QStringLiteral("Privilege to modify a recipe"), 65);
    t.property<R>(QStringLiteral("LockDownLoad"), 0x68030006, VarType::Int16)
        .get([](R& c) { return c.LockDownLoad(); })
        .put([](R& c, qint16 v) { c.setLockDownLoad(v); })
        .help(QStringLiteral("Disable button \"Send\" to prevent the recipe brom being sent again."), 160);
    t.property<R>(QStringLiteral("ShowConfirmMsg"), 0x68030005, VarType::Bool)
        .get([](R& c) { return c.ShowConfirmMsg(); })
        .put([](R& c, bool v) { c.setShowConfirmMsg(v); })
        .help(QStringLiteral("Show the confirmation message before changing data field properties to the "
                             "selected record."),
              190);
    // Read-only: the edit mode can be queried but not set from outside.
    t.property<R>(QStringLiteral("DataEditMode"), 0x68030004, VarType::Int16)
        .get([](R& c) { return c.DataEditMode(); })
        .help(QStringLiteral("Recordset edit mode"), 112);
    t.property<R>(QStringLiteral("ShowErrorMsg"), 0x68030003, VarType::Bool)
        .get([](R& c) { return c.ShowErrorMsg(); })
        .put([](R& c, bool v) { c.setShowErrorMsg(v); })
        .help(QStringLiteral("Show error message at runtime."), 200);
    t.property<R>(QStringLiteral("Click2SelectRecipe"), 0x68030002, VarType::Bool)
        .get([](R& c) { return c.Click2SelectRecipe(); })
        .put([](R& c, bool v) { c.setClick2SelectRecipe(v); })
        .help(QStringLiteral("Enable the Click event to trigger the SelectRecipe method with the default argument."),
              95);
    // DataGridWidth and DataGridHeight are write-only: they register put but no get.
    t.property<R>(QStringLiteral("DataGridWidth"), 0x68030001, VarType::Int16)
        .put([](R& c, qint16 v) { c.setDataGridWidth(v); })
        .help(QStringLiteral("Width of spreadsheet (in Pixels)"), 115);
    t.property<R>(QStringLiteral("DataGridHeight"), 0x68030000, VarType::Int16)
        .put([](R& c, qint16 v) { c.setDataGridHeight(v); })
        .help(QStringLiteral("Height of spreadsheet (in Pixels)"), 120);
}

// Registers the methods with ids from 0x60030429. SelectRecipe takes one Int16 argument, read from
// the first element of the argument list, and Supports returns the Bool from c.Supports.
void addMethods(DispatchTable& t)
{
    t.method<R>(QStringLiteral("Refresh"), 0x60030429).invoke([](R& c, const QVariantList&) { c.Refresh(); })
        .help(QStringLiteral("Refresh data table "), 210);
    t.method<R>(QStringLiteral("UpdateBatch"), 0x6003042A).invoke([](R& c, const QVariantList&) { c.UpdateBatch(); })
        .help(QStringLiteral("Update multi-records in the batch mode"), 221);
    t.method<R>(QStringLiteral("Update"), 0x6003042B).invoke([](R& c, const QVariantList&) { c.Update(); })
        .help(QStringLiteral("Update data table if the table is updatable"), 220);
    t.method<R>(QStringLiteral("SelectRecipe"), 0x6003042F, VarType::Variant, {Param(QStringLiteral("Index"), VarType::Int16)})
        .invoke([](R& c, const QVariantList& a) { c.SelectRecipe(a[0].value<qint16>()); })
        .help(QStringLiteral("Pass the current or selected recipe (record) to the corresponding properties"), 215);
    t.method<R>(QStringLiteral("Supports"), 0x60030430, VarType::Bool,
                {Param(QStringLiteral("SupportCons"), VarType::String)})
        .invoke([](R& c, const QVariantList& a) { return c.Supports(a[0].toString()); })
        .help(QStringLiteral("Retrieve recordset properties, Addnew, Delete, Update and UpdateBatch"), 216);
    // StoredProcArgs and StoredProcName are properties listed among the methods. They have ids
    // 0x68030432 and 0x68030431 and no help string.
    t.property<R>(QStringLiteral("StoredProcArgs"), 0x68030432, VarType::String)
        .get([](R& c) { return c.StoredProcArgs(); })
        .put([](R& c, QString v) { c.setStoredProcArgs(v); });
    t.property<R>(QStringLiteral("StoredProcName"), 0x68030431, VarType::String)
        .get([](R& c) { return c.StoredProcName(); })
        .put([](R& c, QString v) { c.setStoredProcName(v); });
}

// RecipeSelected has dispatch id 1 and no parameters; PassSelectedRecipe fires it through
// raiseEvent(1). Of the standard events, only Change gets its own help text and context.
void addEvents(DispatchTable& t)
{
    t.addEvent({QStringLiteral("RecipeSelected"), 1, {}, QStringLiteral("Recipe (record) selected event"), 300});
    t.addEvent(stdevent::make(stdevent::Click));
    t.addEvent(stdevent::make(stdevent::DblClick));
    t.addEvent(stdevent::make(stdevent::Change, QStringLiteral("Data change event"), 230));
    t.addEvent(stdevent::make(stdevent::MouseDown));
    t.addEvent(stdevent::make(stdevent::MouseMove));
    t.addEvent(stdevent::make(stdevent::MouseUp));
}

} // namespace

// The table is built once, on the first call, as a function-local static whose initialisation C++
// makes thread-safe. Every RecipeMngr then shares it, filled in the order properties, methods,
// events and enums.
const DispatchTable& RecipeMngr::dispatchTable() const
{
    static const DispatchTable table = [] {
        DispatchTable t;
        addProperties(t);
        addMethods(t);
        addEvents(t);
        // Two enums: BorderSettings with 0 and 1, and MenuLocation with 0, 1 and 2.
        t.addEnum(QStringLiteral("BorderSettings"), {{QStringLiteral("None"), 0}, {QStringLiteral("Fixed Single"), 1}});
        t.addEnum(QStringLiteral("MenuLocation"),
                  {{QStringLiteral("None"), 0}, {QStringLiteral("Align Top"), 1}, {QStringLiteral("Align Bottom"), 2}});
        return t;
    }();
    return table;
}
