/*
 * A dialog for picking a folder: a combo box lists the drive letters found under the prefix's
 * dosdevices folder, and a tree shows only the folders of the chosen drive. Changing the drive
 * re-roots the tree and clears its selection, and every change writes currentDirectory() into the
 * label. currentDirectory turns the tree's local path back into Windows spelling. OK stores that
 * path in ChosenDirectory and accepts; each activation clears ChosenDirectory first, so a
 * cancelled pick leaves it empty.
 */
#include "DirectoryPicker.h"

#include "application.h"
#include "DesignedFont.h"
#include "FocusMark.h"
#include "LanguageTexts.h"
#include "winfs.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

TDirselectForm* DirselectForm = nullptr;

namespace {

// The drives of the Wine prefix, as the platform lists them: "C:", "D:", ...
QStringList driveLetters()
{
    const QDir devices(winfs::wineprefix() + QStringLiteral("/dosdevices"));
    // Only two-character names made of a letter and a colon count as drives; they are listed in
    // upper case, so "c:" appears as "C:".
    const QRegularExpression drive(QStringLiteral("^[a-z]:$"), QRegularExpression::CaseInsensitiveOption);
    QStringList drives;
    for (const QString& entry : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        if (drive.match(entry).hasMatch())
            drives << entry.toUpper();
    }
    return drives;
}

} // namespace

TDirselectForm::TDirselectForm()
    : Ok(new QPushButton(this))
    , Annuler(new QPushButton(this))
    , DriveComboBox1(new QComboBox(this))
    , DirectoryListBox1(new QTreeView(this))
    , Label1(new QLabel(this))
    , m_folders(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("DirselectForm"));
    setFont(designedFont(8.25));
    resize(285, 251);
    Ok->setGeometry(203, 28, 71, 25);
    Ok->setDefault(true);
    ShowFocusMark(Ok);
    ShowFocusMark(DirectoryListBox1);
    Annuler->setGeometry(204, 58, 71, 25);
    DriveComboBox1->setGeometry(7, 209, 183, 22);
    DriveComboBox1->addItems(driveLetters());
    DirectoryListBox1->setGeometry(7, 28, 183, 177);
    m_folders->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    DirectoryListBox1->setModel(m_folders);
    DirectoryListBox1->setHeaderHidden(true);
    // Column 0 holds the name; the model's further columns (size, type, date) are hidden so the
    // tree is a plain folder list.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    Label1->move(6, 9);
    connect(Ok, &QPushButton::clicked, this, &TDirselectForm::OkClick);
    connect(Annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this, &TDirselectForm::DriveComboBox1Change);
    connect(DirectoryListBox1, &QTreeView::clicked, this, &TDirselectForm::DirectoryListBox1Change);
    // Called by hand because addItems picked the first drive before the change signal was
    // connected, so the tree would otherwise have no root when the dialog is first shown.
    DriveComboBox1Change();
    FormCreate();
}

QString TDirselectForm::currentDirectory() const
{
    const QString drive = DriveComboBox1->currentText();
    // With no drives listed the result is empty.
    if (drive.isEmpty())
        return QString();
    // The same mapped root that DriveComboBox1Change gave the model, so relativeFilePath measures
    // from the top of the drive.
    const QString root = winfs::mapPath(drive + QLatin1Char('\\'));
    const QModelIndex current = DirectoryListBox1->currentIndex();
    // With no current folder the relative part is empty and the result is the drive root, "C:\";
    // with the folder data/logs selected it is "C:\data\logs".
    const QString relative = current.isValid() ? QDir(root).relativeFilePath(m_folders->filePath(current)) : QString();
    return drive + QLatin1Char('\\') + QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

void TDirselectForm::FormCreate()
{
    DirectoryListBox1->setFocus();
    Label1->clear();
    setWindowTitle(FRM_SELECTDIR_TITEL);
    Ok->setText(FRM_BTN_OK);
    Annuler->setText(FRM_BTN_CANCEL);
}

void TDirselectForm::FormActivate()
{
    // Cleared on every activation, so ChosenDirectory stays empty unless OK was pressed after the
    // dialog last became active.
    ChosenDirectory.clear();
    Label1->setText(currentDirectory());
}

void TDirselectForm::OkClick()
{
    ChosenDirectory = currentDirectory();
    accept();
}

void TDirselectForm::DirectoryListBox1Change()
{
    Label1->setText(currentDirectory());
    Label1->adjustSize();
}

void TDirselectForm::DriveComboBox1Change()
{
    const QString drive = DriveComboBox1->currentText();
    if (!drive.isEmpty())
        DirectoryListBox1->setRootIndex(m_folders->setRootPath(winfs::mapPath(drive + QLatin1Char('\\'))));
    // The selection is cleared after re-rooting, because an index from the old drive does not lie
    // under the new root.
    DirectoryListBox1->setCurrentIndex(QModelIndex());
    DirectoryListBox1Change();
}

void TDirselectForm::showEvent(QShowEvent* event)
{
    desktop::centreOnMainForm(this);
    QDialog::showEvent(event);
}

void TDirselectForm::changeEvent(QEvent* event)
{
    // Only the change that makes this dialog the active window runs FormActivate; losing
    // activation does not.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}
