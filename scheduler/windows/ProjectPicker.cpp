/*
 * Runs the project picker. AddProject inserts each name at its collated place, and clicks and
 * keyboard row moves copy the current name into the title. OK stores the selected name in
 * ChosenProject before accepting, while Cancel rejects without touching ChosenProject. Every
 * activation puts the focus back on the list, and every show centres the dialog on the main form.
 */
#include "ProjectPicker.h"

#include "application.h"
#include "DesignedFont.h"
#include "FocusMark.h"
#include "KeyboardRowMove.h"
#include "LanguageTexts.h"

#include <QCollator>
#include <QEvent>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

TselectprojectForm* selectprojectForm = nullptr;

TselectprojectForm::TselectprojectForm()
    : Ok(new QPushButton(this))
    , Annuler(new QPushButton(this))
    , ListBox1(new QListWidget(this))
{
    setObjectName(QStringLiteral("selectprojectForm"));
    setFont(designedFont(8.25));
    resize(268, 197);
    Ok->setGeometry(188, 15, 71, 25);
    Ok->setDefault(true);
    ShowFocusMark(Ok);
    ShowFocusMark(ListBox1);
    Annuler->setGeometry(188, 46, 71, 25);
    ListBox1->setGeometry(11, 15, 166, 169);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(Ok, &QPushButton::clicked, this, &TselectprojectForm::OkClick);
    connect(Annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemClicked, this, &TselectprojectForm::ListBox1Click);
    OnKeyboardRowMove(ListBox1, [this] { ListBox1Click(); });
    FormCreate();
}

void TselectprojectForm::AddProject(const QString& name)
{
    // A sorted list box: without regard to case, in the order of the user's
    // locale. The C locale has no order of its own for letters beyond ASCII;
    // the language-neutral Unicode order stands in (English uses it unchanged).
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Walks back from the end while the previous name sorts after the new one, so equal names go
    // after those already there. Example: with alpha and Gamma listed, adding beta stops at alpha
    // because Gamma sorts after beta, so beta lands at row 1. The list stays sorted only if every
    // name comes through here.
    int row = ListBox1->count();
    while (row > 0 && collator.compare(ListBox1->item(row - 1)->text(), name) > 0)
        --row;
    ListBox1->insertItem(row, name);
}

void TselectprojectForm::FormCreate()
{
    Ok->setText(FRM_BTN_OK);
    Annuler->setText(FRM_BTN_CANCEL);
}

void TselectprojectForm::FormActivate()
{
    ListBox1->setFocus();
}

void TselectprojectForm::ListBox1Click()
{
    if (QListWidgetItem* item = ListBox1->currentItem())
        setWindowTitle(item->text());
}

void TselectprojectForm::OkClick()
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // With nothing selected, OK still accepts and leaves ChosenProject empty.
    ChosenProject = selected.isEmpty() ? QString() : selected.first()->text();
    accept();
}

void TselectprojectForm::showEvent(QShowEvent* event)
{
    desktop::centreOnMainForm(this);
    QDialog::showEvent(event);
}

void TselectprojectForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}
