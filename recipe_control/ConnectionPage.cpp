/*
 * A property page that edits the database connection and record source of the first selected
 * control. SelectionChanged reads the control's properties into the inputs with IsLoading set, so
 * these fills do not mark the page changed, and loads the table and procedure lists once;
 * ApplyChanges writes the inputs back. m_connectionString holds the real string, while the text
 * box shows it with passwords masked. The four option buttons choose the command type, and
 * ShowRecordSourceInputs shows the inputs that type needs.
 */
#include "ConnectionPage.h"

#include "ComboBox.h"
#include "Connection.h"
#include "ConnectionDialog.h"
#include "ConnectionString.h"
#include "ErrorBoundary.h"
#include "Frame.h"
#include "Help.h"
#include "HelpFile.h"
#include "MessageBox.h"
#include "ModalForm.h"
#include "OptionButton.h"
#include "PageBanner.h"
#include "RptModule1.h"
#include "RuntimeError.h"
#include "StdFont.h"
#include "TextBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace crt;

namespace {

// Command type stored in the control for each option button, by index: SQL statement 1, table 2,
// stored procedure 4, unknown 8.
constexpr qint32 kCommandTypes[] = {1, 2, 4, 8};
// Caption above the record-source inputs for the same indexes; the last also serves any index out
// of range.
const char* const kRecordInfo[] = {"SQL Statement", "Table Name", "Stored Procedure", "Unknown command text"};

// Errors of LoadSchemaLists that end it without a word.
bool silentSchemaError(int number)
{
    return number == ado::err::NotSupported || number == ado::err::Unspecified
        || number == ado::err::ErrorsOccurred || number == ado::err::Cancelled;
}

} // namespace

Connection::Connection(QWidget* parent)
    : PropertyPage(parent), imgBanner(new QLabel(this)),
      lblHelpKey(new QLabel(QStringLiteral("(Press key F1 for help on each focused field)"), this)),
      lblDBConString(new QLabel(QStringLiteral("Database Connection String:"), this)),
      txtDBConnString(new TextBox(this)), cmdConnSetup(new QPushButton(QStringLiteral("Build"), this)),
      Frame1(new Frame(this, QStringLiteral("Record Source"))),
      lRecordInfo(new QLabel(QStringLiteral("Record Source Information"), Frame1))
{
    setCaption(QStringLiteral("Connection"));
    setHelpFile(kHelpFile);
    setFont(StdFont::create()->qfont());   // the pages' dialog face
    imgBanner->setPixmap(recipePageBanner());
    // Made in screen order, which Tab follows: the string and Build, the
    // options, then whichever record-source input is shown.
    const char* options[] = {"SQL Statement", "Data Table", "Stored Procedure", "Unknown"};
    for (int i = 0; i < 4; ++i) {
        optCommandType[size_t(i)] = new OptionButton(Frame1, QString::fromLatin1(options[i]));
        setHelpContextID(optCommandType[size_t(i)], 180);
    }
    txtRecordSource = new TextBox(Frame1, true);
    // Designed selection: "Unknown", with the designed inputs and caption.
    optCommandType[3]->setValue(true);
    for (int i = 0; i < 4; ++i)
        connect(optCommandType[size_t(i)], &OptionButton::Click, this, [this, i] { optCommandType_Click(i); });
    for (int i = 0; i < 2; ++i) {
        cboSchemaList[size_t(i)] = new ComboBox(Frame1);
        cboSchemaList[size_t(i)]->hide();
        setHelpContextID(cboSchemaList[size_t(i)], 180);
        connect(cboSchemaList[size_t(i)], &ComboBox::Click, this, [this, i] { cboSchemaList_Click(i); });
    }
    tStoredProcParams = new TextBox(Frame1, true);
    tStoredProcParams->hide();
    setHelpContextID(txtDBConnString, 125);
    setHelpContextID(Frame1, 180);
    setHelpContextID(txtRecordSource, 180);
    setHelpContextID(tStoredProcParams, 180);

    auto* frame = new QGridLayout(Frame1);
    for (int i = 0; i < 4; ++i)
        frame->addWidget(optCommandType[size_t(i)], 0, i);
    frame->addWidget(lRecordInfo, 1, 0, 1, 4);
    frame->addWidget(cboSchemaList[0], 2, 0, 1, 4);
    frame->addWidget(cboSchemaList[1], 3, 0, 1, 4);
    frame->addWidget(txtRecordSource, 4, 0, 1, 4);
    frame->addWidget(tStoredProcParams, 5, 0, 1, 4);
    frame->setRowStretch(4, 1);
    frame->setRowStretch(5, 1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(imgBanner, 0, 0);
    grid->addWidget(lblHelpKey, 0, 1, 1, 2);
    grid->addWidget(lblDBConString, 1, 0, 1, 3);
    grid->addWidget(txtDBConnString, 2, 0, 1, 2);
    grid->addWidget(cmdConnSetup, 2, 2);
    grid->addWidget(Frame1, 3, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    connect(txtDBConnString, &TextBox::Change, this, &Connection::txtDBConnString_Change);
    connect(txtRecordSource, &TextBox::Change, this, &Connection::inputChanged);
    connect(tStoredProcParams, &TextBox::Change, this, &Connection::inputChanged);
    connectDroppingErrors(static_cast<QPushButton*>(cmdConnSetup), &QPushButton::clicked, this,
                          &Connection::cmdConnSetup_Click);
}

const DispatchTable& Connection::dispatchTable() const
{
    // Built once on first use: exposes GetUnknownCommand and SetSchemaList1 by name and dispatch
    // number to late-bound callers. Missing arguments read as empty text or 0 through
    // QVariantList::value.
    static const DispatchTable table = [] {
        DispatchTable t;
        t.method<Connection>(QStringLiteral("GetUnknownCommand"), 0x60030000, VarType::String,
                             {Param(QStringLiteral("sProc"), VarType::String, true),
                              Param(QStringLiteral("nvInputCount"), VarType::Int32, true)})
            .invoke([](Connection& page, const QVariantList& a) {
                QString proc = a.value(0).toString();
                qint32 count = a.value(1).toInt();
                return page.GetUnknownCommand(proc, count);
            });
        t.method<Connection>(QStringLiteral("SetSchemaList1"), 0x60030001, VarType::Variant,
                             {Param(QStringLiteral("sNewText"), VarType::String, true)})
            .invoke([](Connection& page, const QVariantList& a) {
                QString text = a.value(0).toString();
                page.SetSchemaList1(text);
            });
        return t;
    }();
    return table;
}

void Connection::inputChanged()
{
    // Fills made while SelectionChanged loads the control do not count as edits.
    if (!IsLoading)
        setChanged(true);
}

void Connection::txtDBConnString_Change()
{
    // The box shows passwords masked; unmasking against the previous string keeps the real ones,
    // so m_connectionString can still open connections.
    m_connectionString = ado::unmaskPasswords(txtDBConnString->text(), m_connectionString);
    inputChanged();
}

void Connection::optCommandType_Click(int index)
{
    inputChanged();
    ShowRecordSourceInputs(index);
}

void Connection::cboSchemaList_Click(int index)
{
    if (IsLoading)
        return;
    setChanged(true);
    // Choosing a procedure fills the parameter box with its input parameters, such as "('a','c')".
    if (index == 1) {
        QString proc = cboSchemaList[1]->text();
        qint32 count = 0;
        tStoredProcParams->setText(GetUnknownCommand(proc, count));
    }
}

void Connection::ShowRecordSourceInputs(int index)
{
    // Index 3 (unknown) shows only the text box, like SQL; an index outside 0..3 hides every input
    // and shows the unknown caption.
    const bool known = index >= 0 && index <= 3;
    lRecordInfo->setText(QString::fromLatin1(kRecordInfo[known ? index : 3]));
    txtRecordSource->setVisible(known && (index == 0 || index == 3));
    cboSchemaList[0]->setVisible(index == 1);
    cboSchemaList[1]->setVisible(index == 2);
    tStoredProcParams->setVisible(index == 2);
}

void Connection::SelectionChanged()
{
    // Every step below catches RuntimeError and reports it, so a failing property read skips only
    // its own step and IsLoading is cleared at the end.
    IsLoading = true;
    Control* c = SelectedControls().value(0);
    QString recordSource;
    qint32 commandType = 0;
    auto step = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const RuntimeError& e) {
            // PropertyReadOnly is reported as a missing record source, naming the record source
            // read so far, which is still empty if that read has not run yet.
            const QString text = e.number() == err::PropertyReadOnly
                ? QStringLiteral("Record Source: \"%1\" doesn't exist.\nPlease check the connection string.").arg(recordSource)
                : e.description();
            MsgBox(ado::maskPasswords(text), mb::Critical);
        }
    };
    if (c) {
        step([&] {
            const QString text = getPropertyOrThrow(*c, u"DBConString1").toString();
            m_connectionString = text;
            txtDBConnString->setText(ado::maskPasswords(text));
        });
        step([&] { commandType = getPropertyOrThrow(*c, u"CommandType").toInt(); });
        step([&] { recordSource = getPropertyOrThrow(*c, u"RecordSource1").toString(); });
    }
    // The lists load once per page, on the first selection; SchemaLoaded is set even when loading
    // failed, so a failure is not retried here.
    if (!SchemaLoaded) {
        step([&] { LoadSchemaLists(); });
        SchemaLoaded = true;
    }
    if (c) {
        // Type 0 has no option button: it only shows the SQL inputs, and the loop below clears
        // every option, as it does for any unlisted type.
        switch (commandType) {
        case 0:
            step([&] { ShowRecordSourceInputs(0); });
            break;
        case 1:
            step([&] { txtRecordSource->setText(recordSource); });
            break;
        case 2:
            step([&] { cboSchemaList[0]->setText(recordSource); });
            break;
        case 4:
            step([&] { txtRecordSource->setText(recordSource); });
            step([&] { cboSchemaList[1]->setText(getPropertyOrThrow(*c, u"StoredProcName").toString()); });
            step([&] { tStoredProcParams->setText(getPropertyOrThrow(*c, u"StoredProcArgs").toString()); });
            break;
        case 8:
            step([&] { txtRecordSource->setText(recordSource); });
            step([&] { tStoredProcParams->setText(getPropertyOrThrow(*c, u"StoredProcArgs").toString()); });
            break;
        default:
            break;
        }
        step([&] {
            for (int i = 0; i < 4; ++i)
                optCommandType[size_t(i)]->setValue(kCommandTypes[i] == commandType);
        });
    }
    IsLoading = false;
}

void Connection::ApplyChanges()
{
    Control* c = SelectedControls().value(0);
    if (!c)
        return;
    // Every step goes on after a failing one.
    auto put = [&](QStringView name, const QVariant& value) { putProperty(*c, name, value); };
    // DBProvider takes the provider found by the last connection opened in LoadSchemaLists or
    // GetUnknownCommand, even one that failed to open.
    put(u"DBConString1", m_connectionString);
    put(u"DBProvider", ProviderName);
    int selected = -1;
    // The first checked option wins; with none checked, only the connection string and provider
    // are written.
    for (int i = 0; i < 4 && selected < 0; ++i)
        if (optCommandType[size_t(i)]->value())
            selected = i;
    switch (selected) {
    case 0:
        put(u"CommandType", 1);
        put(u"RecordSource1", txtRecordSource->text());
        break;
    case 1:
        put(u"CommandType", 2);
        put(u"RecordSource1", cboSchemaList[0]->text());
        break;
    case 2:
        put(u"CommandType", 4);
        put(u"StoredProcName", cboSchemaList[1]->text());
        put(u"StoredProcArgs", tStoredProcParams->text());
        // A stored procedure's name is written as its record source too.
        put(u"RecordSource1", cboSchemaList[1]->text());
        break;
    case 3:
        put(u"CommandType", 8);
        put(u"RecordSource1", txtRecordSource->text());
        put(u"StoredProcArgs", tStoredProcParams->text());
        break;
    default:
        break;
    }
}

void Connection::selectSchemaItem(int list, const QString& kept)
{
    ComboBox* box = cboSchemaList[size_t(list)];
    // An empty kept text is never searched for, so the first item is chosen.
    const int index = kept.isEmpty() ? -1 : box->indexOf(kept);
    if (index >= 0) {
        // Blocking the box's signals keeps cboSchemaList_Click from marking the page changed and,
        // for the procedure list, from rewriting the parameters. The fallback to the first item
        // leaves signals open.
        const QSignalBlocker noClick(box);
        box->setListIndex(index);
    } else if (box->listCount() > 0) {
        box->setListIndex(0);
    }
}

void Connection::LoadSchemaLists(const std::array<QString, 2>& kept)
{
    // Cleared first, so a failed connection or schema read leaves both lists empty, or only the
    // procedure list empty when the tables loaded.
    cboSchemaList[0]->clear();
    cboSchemaList[1]->clear();
    ado::Connection connection;
    connection.commandTimeout = 10;
    const ado::Error opened = connection.open(m_connectionString);
    // Set even when opening failed; ApplyChanges writes it as DBProvider.
    ProviderName = connection.provider();
    auto fail = [](const ado::Error& e) {
        if (!silentSchemaError(e.number))
            MsgBox(QStringLiteral("%1: %2").arg(e.number).arg(ado::maskPasswords(e.description)), mb::Critical,
                   RptModule1::kTitle);
    };
    if (opened) {
        fail(opened);
        return;
    }
    std::vector<ado::SchemaTable> tables = connection.tables();
    if (const ado::Error e = connection.schemaError()) {
        fail(e);
        return;
    }
    // Drops tables whose type begins with SYSTEM in any case: "SYSTEM TABLE" and "system view" go,
    // "TABLE" stays.
    std::erase_if(tables, [](const ado::SchemaTable& t) { return t.type.left(6).toUpper() == QLatin1String("SYSTEM"); });
    for (const QString& name : connection.listedNames(tables))
        cboSchemaList[0]->addItem(name);
    selectSchemaItem(0, kept[0]);
    const std::vector<ado::Procedure> procedures = connection.procedures();
    if (const ado::Error e = connection.schemaError()) {
        fail(e);
        return;
    }
    for (const QString& name : connection.listedNames(procedures))
        cboSchemaList[1]->addItem(name);
    selectSchemaItem(1, kept[1]);
}

QString Connection::GetUnknownCommand(QString& sProc, qint32& nvInputCount)
{
    // Reset first, so the count is 0 when the connection fails and "()" comes back.
    nvInputCount = 0;
    ado::Connection connection;
    connection.commandTimeout = 10;
    const ado::Error opened = connection.open(m_connectionString);
    ProviderName = connection.provider();
    if (opened)
        return QStringLiteral("()");
    QStringList names;
    for (const ado::Parameter& p : connection.procedureParameters(sProc)) {
        // Only parameters that take a value in are listed and counted: a (input), b (output) and c
        // (input-output) give "('a','c')" with a count of 2.
        if (p.direction == ado::ParameterDirection::Input || p.direction == ado::ParameterDirection::InputOutput) {
            ++nvInputCount;
            names << u'\'' + p.name + u'\'';
        }
    }
    return u'(' + names.join(u',') + u')';
}

void Connection::SetSchemaList1(QString& sNewText)
{
    try {
        // A RuntimeError from setText is shown as a fixed message instead of leaving the method.
        cboSchemaList[1]->setText(sNewText);
    } catch (const RuntimeError&) {
        MsgBox(QStringLiteral("Error setting text"), mb::OKOnly);
    }
}

void Connection::cmdConnSetup_Click()
{
    QString current = m_connectionString;
    // An invalid string is reported, and the dialog then opens empty rather than on that string.
    if (!ado::isValidConnectionString(current)) {
        MsgBox(QStringLiteral("The database connection string is invalid."), mb::OKOnly);
        current.clear();
    }
    ConnectionDialog dialog(current, this);
    if (showModal(dialog) != QDialog::Accepted)
        return;
    const QString built = dialog.connectionString();
    // A cancelled dialog, an empty result or the same string leaves the page as it is.
    if (built.isEmpty() || built == m_connectionString)
        return;
    m_connectionString = built;
    txtDBConnString->setText(ado::maskPasswords(built));
    // A new password shows masked as the old one did: the text box may not
    // have changed.
    inputChanged();
    // The table and procedure chosen stay chosen where the new lists hold them.
    LoadSchemaLists({cboSchemaList[0]->text(), cboSchemaList[1]->text()});
}
