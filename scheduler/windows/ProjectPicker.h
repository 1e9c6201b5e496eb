#pragma once
// The project picker of the open-project dialog: a sorted list of the SCADA
// projects. Created at start-up and reused; centred on the main form.

#include <QDialog>

class QListWidget;
class QPushButton;

class TselectprojectForm : public QDialog {
    Q_OBJECT
public:
    TselectprojectForm();

    QPushButton* Ok;
    QPushButton* Annuler;
    QListWidget* ListBox1;

    // The project chosen with OK; the open-project dialog reads and clears it.
    QString ChosenProject;

    // Adds a name at its sorted place in ListBox1.
    void AddProject(const QString& name);

    void FormCreate();
    void FormActivate();
    void OkClick();
    void ListBox1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
};

extern TselectprojectForm* selectprojectForm;
