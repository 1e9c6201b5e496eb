#pragma once
// A directory picker: a drive list and the folders of the chosen drive.
// Created at start-up; nothing shows it, but the main window's timer asks
// whether it is visible.

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

class TDirselectForm : public QDialog {
    Q_OBJECT
public:
    TDirselectForm();

    QPushButton* Ok;
    QPushButton* Annuler;
    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QLabel* Label1;

    // The directory confirmed with OK, in Windows spelling.
    QString ChosenDirectory;

    // The list's current directory in Windows spelling ("C:\data").
    QString currentDirectory() const;

    void FormCreate();
    void FormActivate();
    void OkClick();
    void DirectoryListBox1Change();
    void DriveComboBox1Change();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFileSystemModel* m_folders;
};

extern TDirselectForm* DirselectForm;
