/*
 * Runs the tag picker over the main window's tag table. SelectTag binds the grid, applies the
 * mode, loads the mask and value, opens and filters the table and shows the dialog modally. The
 * mask box, type check boxes and include list store the mask box's text in TagNameMask and call
 * OpenVariableTable; the latter two also switch the table's filtering on. Each grid row event sets
 * the value editor's kind from the current record's TYPE. On closing with a button, either the
 * current tag's name goes to SelectedTags[1] or CollectSelectedTags copies the selected rows
 * there, capped at MaxSelectedTags.
 */
#include "TagPicker.h"

#include "DbfDataSet.h"
#include "DesignedFont.h"
#include "FileAndTextHelpers.h"
#include "FocusMark.h"
#include "LanguageTexts.h"
#include "MainWindowLinks.h"
#include "ModalWindow.h"
#include "RunState.h"
#include "TypedEdit.h"
#include "UnwritableCharacterFilter.h"

#include <application.h>
#include <desktop.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

TSearchTagForm* SearchTagForm = nullptr;

namespace {

// Null while the main window does not exist, so every helper below does nothing, or counts 0,
// until it does.
dbase::DbfDataSet* tagTable()
{
    TMainWindowLinks* main = mainWindowLinks();
    return main ? main->Table1 : nullptr;
}

void openTagTable()
{
    if (TMainWindowLinks* main = mainWindowLinks())
        OpenVariableTable(main);
}

void filterTagTable()
{
    if (dbase::DbfDataSet* table = tagTable())
        table->setFiltered(true);
}

// An inactive table counts as having no visible tags, which makes FormActivate search the include
// list.
int visibleTagCount()
{
    const dbase::DbfDataSet* table = tagTable();
    return table && table->Active() ? table->visibleCount() : 0;
}

} // namespace

TSearchTagForm::TSearchTagForm()
    : closeButton(new QPushButton(this))
    , GroupBox1(new QGroupBox(this))
    , Label4(new QLabel(GroupBox1))
    , GroupBox2(new QGroupBox(this))
    , Button2(new QPushButton(GroupBox2))
    , OKButton(new QPushButton(this))
    , GroupBox3(new QGroupBox(this))
    , IncludeComboBox(new QComboBox(GroupBox3))
    , CheckBox5(new QCheckBox(GroupBox2))
    , CheckBox6(new QCheckBox(GroupBox2))
    , CheckBox7(new QCheckBox(GroupBox2))
    , Button_one(new QPushButton(this))
    , EditValueText(new TEditN(GroupBox1))
    , GroupBoxTag(new QGroupBox(this))
    , DBGrid1(new QTableView(GroupBoxTag))
    , FilterEdit(new QLineEdit(GroupBox2))
{
    setObjectName(QStringLiteral("SearchTagForm"));
    setFont(designedFont(8));
    setWindowTitle(QStringLiteral("Sélection variable API"));
    setFixedSize(632, 457);

    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(540, 418, 82, 25);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    GroupBox1->setGeometry(267, 12, 360, 71);
    Label4->move(12, 23);
    GroupBox2->setGeometry(266, 97, 360, 182);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(237, 48, 70, 25);
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this, &TSearchTagForm::Button3Click);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(452, 418, 82, 25);
    OKButton->setDefault(true);
    OKButton->hide();
    connect(OKButton, &QPushButton::clicked, this, &TSearchTagForm::OKButtonClick);
    GroupBox3->setGeometry(266, 286, 360, 84);
    IncludeComboBox->setGeometry(15, 29, 295, IncludeComboBox->sizeHint().height());
    // The user's choice only: filling the list from code changes nothing.
    connect(IncludeComboBox, &QComboBox::activated, this, &TSearchTagForm::IncludeComboBoxChange);
    // The three type boxes stack 20 pixels apart from 82, start checked and share one click
    // handler.
    int checkTop = 82;
    for (QCheckBox* box : {CheckBox5, CheckBox6, CheckBox7}) {
        box->move(12, checkTop);
        box->setChecked(true);
        connect(box, &QCheckBox::clicked, this, &TSearchTagForm::CheckBox5Click);
        checkTop += 20;
    }
    Button_one->setObjectName(QStringLiteral("Button_one"));
    Button_one->setGeometry(452, 418, 82, 25);
    Button_one->setDefault(true);
    connect(Button_one, &QPushButton::clicked, this, &TSearchTagForm::Button1Click);

    EditValueText->setGeometry(12, 44, 295, EditValueText->sizeHint().height());
    EditValueText->setColorOnFocus(Qt::white);
    EditValueText->setColorOnNotFocus(Qt::white);
    EditValueText->setFontColorOnFocus(Qt::black);
    EditValueText->setFontColorOnNotFocus(Qt::black);
    EditValueText->setColor(Qt::white);
    EditValueText->setFontColor(Qt::black);
    EditValueText->setEditType(etString);
    EditValueText->setEditAlign(etAlignNone);
    EditValueText->setTextHint(true);
    // A TAB or a line break in a value would break the program file's rows.
    DropUnwritableCharacters(EditValueText);
    connect(EditValueText, &QLineEdit::textChanged, this, &TSearchTagForm::EditValueTextChange);

    GroupBoxTag->setGeometry(4, 12, 256, 438);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 16, 235, 407);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShowFocusMark(DBGrid1);
    ShowFocusMark(OKButton);
    ShowFocusMark(Button_one);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 3);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setWordWrap(false);
    // Tab leaves the list for the next control, as in a grid without tab moves.
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QTableView::clicked, this, &TSearchTagForm::DBGrid1RowEvent);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TSearchTagForm::DBGrid1RowEvent);
    setMultipleSelect(false);

    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterEdit->setGeometry(12, 26, 295, FilterEdit->sizeHint().height());
    FilterEdit->installEventFilter(this);

    // Binds now if the main window already exists; otherwise SelectTag binds on first use.
    bindTable();
    FormCreate();
}

void TSearchTagForm::FormCreate()
{
    // Clears the include list; nothing in this file fills it again.
    IncludeComboBox->clear();
    setWindowTitle(FRM_SELECT_TAG_TITEL);
    OKButton->setText(FRM_BTN_OK);
    closeButton->setText(FRM_BTN_CANCEL);
    GroupBoxTag->setTitle(FRM_SELECT_TAG_CAPTION1);
    GroupBox2->setTitle(FRM_SELECT_TAG_CAPTION3);
    Label4->setText(FRM_SELECT_TAG_CAPTION4);
    Label4->adjustSize();
    GroupBox1->setTitle(FRM_SELECT_TAG_CAPTION4);
    CheckBox5->setText(FRM_SELECT_TAG_TYPE1);
    CheckBox6->setText(FRM_SELECT_TAG_TYPE2);
    CheckBox7->setText(FRM_SELECT_TAG_TYPE3);
    for (QCheckBox* box : {CheckBox5, CheckBox6, CheckBox7})
        box->adjustSize();
    Button_one->setText(FRM_SELECT_TAG_BTN_SELECT);
    Button2->setText(FRM_SELECT_TAG_BTN_SEARCH);
    GroupBox3->setTitle(FRM_SELECT_TAG_INCLUDE);
}

// The main window may be created after the picker (the picker fills its
// include list while the main window starts): the grid binds on first use.
void TSearchTagForm::bindTable()
{
    dbase::DbfDataSet* table = tagTable();
    // The model check keeps a second call from connecting modelReset again, which would run
    // showFirstRow twice per reset.
    if (!table || DBGrid1->model() == table)
        return;
    DBGrid1->setModel(table);
    DBGrid1->setColumnWidth(0, 230);
    connect(table, &QAbstractItemModel::modelReset, this, &TSearchTagForm::showFirstRow);
    setMultipleSelect(m_multiple);
}

// A reopened table stands on its first record.
void TSearchTagForm::showFirstRow()
{
    const QAbstractItemModel* model = DBGrid1->model();
    DBGrid1->setColumnWidth(0, 230);
    if (!model || model->rowCount() == 0)
        return;
    const QModelIndex first = model->index(0, 0);
    // In multiple mode the first row becomes current without being selected, so selectedRowCount
    // stays 0 until the user selects; in single mode setting the current index also selects it.
    if (m_multiple)
        DBGrid1->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    else
        DBGrid1->setCurrentIndex(first);
}

void TSearchTagForm::setMode(int mode, bool multiple)
{
    if (mode < 1 || mode > 5)
        return;
    // Mode 1 is single selection, modes 2 to 4 are multiple, and mode 5 takes the caller's flag.
    // The search button appears from mode 3 on. Modes 1 to 3 show the value entry with Button_one,
    // while 4 and 5 show OKButton instead. Example: mode 3 gives multiple selection, the search
    // button and value entry.
    setMultipleSelect(mode == 5 ? multiple : mode != 1);
    Button2->setVisible(mode >= 3);
    const bool valueEntry = mode <= 3;
    GroupBox1->setVisible(valueEntry);
    EditValueText->setVisible(valueEntry);
    Label4->setVisible(valueEntry);
    Button_one->setVisible(valueEntry);
    OKButton->setVisible(!valueEntry);
    // A dialog has one default button: the shown one.
    (valueEntry ? Button_one : OKButton)->setDefault(true);
}

void TSearchTagForm::setMultipleSelect(bool multiple)
{
    m_multiple = multiple;
    DBGrid1->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
}

int TSearchTagForm::selectedRowCount() const
{
    // Single mode counts 0 even with a selected row, which makes Button1Click take the current tag
    // instead of collecting.
    if (!m_multiple || !DBGrid1->selectionModel())
        return 0;
    return int(DBGrid1->selectionModel()->selectedRows().size());
}

QString TSearchTagForm::currentTagName() const
{
    const dbase::DbfDataSet* table = tagTable();
    if (!table || !table->Active() || DBGrid1->model() != table)
        return QString();
    const QModelIndex current = DBGrid1->currentIndex();
    // With no current index the first visible row is used. recordAt maps the view row to a record
    // number, and a negative record gives an empty name.
    const int record = table->recordAt(current.isValid() ? current.row() : 0);
    return record < 0 ? QString() : table->table().text(record, QStringLiteral("NAME"));
}

void TSearchTagForm::showEvent(QShowEvent* event)
{
    desktop::centreOnMainForm(this);
    QDialog::showEvent(event);
}

void TSearchTagForm::changeEvent(QEvent* event)
{
    // The limit message of a collection closes inside the collection; its
    // return must not start the picker over.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !m_collecting)
        FormActivate();
    QDialog::changeEvent(event);
}

bool TSearchTagForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FilterEdit && event->type() == QEvent::KeyRelease) {
        FilterEditKeyUp();
    } else if (watched == DBGrid1) {
        switch (event->type()) {
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Key releases and focus changes in the grid re-read the current record's TYPE, so
            // keyboard moves and tabbing in or out set the value editor's kind just as clicks do.
            DBGrid1RowEvent();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSearchTagForm::FormActivate()
{
    // Each activation forgets the last collection; the value editor takes the palette's base
    // colour, and Button_one is enabled only when a value is entered.
    SelectedTagCount = 0;
    DBGrid1->setFocus();
    EditValueText->setColor(QApplication::palette().color(QPalette::Base));
    EditValueText->update();
    Button_one->setEnabled(!EditValueText->text().isEmpty());
    Delay(300);
    if (visibleTagCount() == 0 && IncludeComboBox->isEnabled()) {
        // Opens on the first project, in list order, that has visible tags.
        for (int i = 0; i < IncludeComboBox->count(); ++i) {
            // Setting the index from code does not fire activated, so each entry is opened and
            // filtered here by hand; if no entry has visible tags, the loop ends on the last one.
            IncludeComboBox->setCurrentIndex(i);
            openTagTable();
            filterTagTable();
            Delay(200);
            if (visibleTagCount() > 0)
                break;
        }
    }
}

void TSearchTagForm::refilterFromMask()
{
    SelectedTagCount = 0;
    // Every filter change restarts from the mask box's text, not from the mask passed to
    // SelectTag.
    TagNameMask = FilterEdit->text();
    openTagTable();
}

void TSearchTagForm::FilterEditKeyUp()
{
    refilterFromMask();
}

void TSearchTagForm::CheckBox5Click()
{
    refilterFromMask();
    filterTagTable();
    DBGrid1->setFocus();
    // With all three boxes cleared, Button_one and Button2 are disabled; any one checked enables
    // them again.
    const bool anyType = CheckBox5->isChecked() || CheckBox6->isChecked() || CheckBox7->isChecked();
    Button_one->setEnabled(anyType);
    Button2->setEnabled(anyType);
}

void TSearchTagForm::IncludeComboBoxChange()
{
    refilterFromMask();
    filterTagTable();
    DBGrid1->setFocus();
}

void TSearchTagForm::Button3Click()
{
    SelectedTagCount = 0;
    // A mask made of 32 question marks and a star is replaced by an empty mask before the table
    // reopens; any other mask is kept.
    if (TagNameMask == QString(32, u'?') + u'*')
        TagNameMask.clear();
    openTagTable();
    DBGrid1->setFocus();
}

void TSearchTagForm::DBGrid1RowEvent()
{
    const dbase::DbfDataSet* table = tagTable();
    if (!table || !table->Active() || DBGrid1->model() != table)
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    const int record = table->recordAt(current.isValid() ? current.row() : 0);
    // Nothing changes when the table has no TYPE field or no record is current.
    if (record < 0 || table->table().fieldIndex(QStringLiteral("TYPE")) < 0)
        return;
    SetValueEditKind(table->table().text(record, QStringLiteral("TYPE")));
}

void TSearchTagForm::SetValueEditKind(const QString& tagType)
{
    const QString t = UpperCaseAscii(tagType);
    static const QStringList integers = {QStringLiteral("BCD"), QStringLiteral("BYTE"), QStringLiteral("LONG"),
                                         QStringLiteral("LONGBCD"), QStringLiteral("UINT")};
    // Each branch sets the editor's type and length limit: 64 for the integer types and for REAL
    // and INT, 1 for DIGITAL, and 128 for anything else. The comparison is on the upper-cased
    // type, so long counts as LONG.
    if (integers.contains(t)) {
        EditValueText->setEditType(etInteger);
        EditValueText->setLengthLimit(64);
    } else if (t == QLatin1String("DIGITAL")) {
        EditValueText->setEditType(etInteger);
        EditValueText->setLengthLimit(1);
        // A DIGITAL value is forced into 0..1: 7 becomes 1 and -3 becomes 0.
        EditValueText->setValueInteger(std::clamp(EditValueText->ValueInteger(), 0, 1));
    } else if (t == QLatin1String("REAL") || t == QLatin1String("INT")) {
        EditValueText->setEditType(etFloat);
        EditValueText->setLengthLimit(64);
    } else {
        EditValueText->setEditType(etString);
        EditValueText->setLengthLimit(128);
    }
}

void TSearchTagForm::EditValueTextChange()
{
    Button_one->setEnabled(!EditValueText->text().isEmpty());
}

void TSearchTagForm::Button1Click()
{
    // SelectedTags is filled from index 1. Without a multiple selection, only the current tag's
    // name is written, and SelectedTagCount is not changed here.
    if (selectedRowCount() == 0)
        SelectedTags[1].Name = currentTagName();
    else
        CollectSelectedTags();
    // Clearing the selection and returning to single selection leave the reused form in single
    // mode until the next setMode.
    DBGrid1->clearSelection();
    setMultipleSelect(false);
    accept();
}

void TSearchTagForm::OKButtonClick()
{
    // With no rows selected, OK leaves SelectedTags and SelectedTagCount untouched.
    if (selectedRowCount() > 0)
        CollectSelectedTags();
    DBGrid1->clearSelection();
    setMultipleSelect(false);
    accept();
}

void TSearchTagForm::CollectSelectedTags()
{
    setMultipleSelect(true);
    const dbase::DbfDataSet* table = tagTable();
    std::vector<int> records;
    if (table && table->Active() && DBGrid1->model() == table) {
        for (const QModelIndex& row : DBGrid1->selectionModel()->selectedRows())
            records.push_back(table->recordAt(row.row()));
    }
    SelectedTagCount = qint32(records.size());
    // Past the cap, the count is cut to MaxSelectedTags and a timed message is shown. m_collecting
    // stays true while the message shows, so the activation on its return does not rerun
    // FormActivate, which would reset SelectedTagCount.
    if (SelectedTagCount > MaxSelectedTags) {
        SelectedTagCount = MaxSelectedTags;
        m_collecting = true;
        ShowTimedMessage(MSG_ERR_MAXTAGS + QStringLiteral(" 199"));
        m_collecting = false;
    }
    // The tags come in table order, whatever the order of selection: the
    // first ones in the table are kept.
    std::sort(records.begin(), records.end());
    // Cutting after the sort keeps the lowest record numbers. Example: with records 40, 7 and 12
    // selected and a cap of 2, records 7 and 12 are kept.
    records.resize(std::size_t(SelectedTagCount));
    // Field indexes are looked up once; each tag is written as name, comment and engineering
    // units, from index 1 upward.
    const int name = table ? table->table().fieldIndex(QStringLiteral("NAME")) : -1;
    const int comment = table ? table->table().fieldIndex(QStringLiteral("COMMENT")) : -1;
    const int units = table ? table->table().fieldIndex(QStringLiteral("ENG_UNITS")) : -1;
    int next = 1;
    for (const int record : records) {
        SelectedTags[std::size_t(next++)] = {table->table().text(record, name), table->table().text(record, comment),
                                             table->table().text(record, units)};
    }
}

void SelectTag(const QString& caption, const QString& mask, QString& value, const QString& /*directory*/,
               int mode, bool multiple, QString& result)
{
    // The form is created on first use when start-up has not made it.
    if (!SearchTagForm)
        desktop::application().createForm(SearchTagForm);
    TSearchTagForm* form = SearchTagForm;
    // Binding first lets a main window that appeared after the picker supply the grid's model.
    form->bindTable();
    form->setMode(mode, multiple);
    result.clear();
    SelectedTagCount = 0;
    form->FilterEdit->setText(mask);
    form->EditValueText->setText(value);
    form->setWindowTitle(caption);
    TagNameMask = mask;
    openTagTable();
    filterTagTable();
    if (showModal(form)) {
        value = form->EditValueText->text();
        if (mode == 5 && form->selectedRowCount() == 0)
            value = form->currentTagName();
        SelectedTagValue = value;
        result = QStringLiteral("_MULTI_");
    } else {
        result.clear();
        value.clear();
        SelectedTagValue.clear();
    }
}
