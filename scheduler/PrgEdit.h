#pragma once
// The day editor: the tasks of one schedule day, one row per minute. Created
// at start-up and kept hidden until needed.
// (Until the editor itself is built: its grid over DayEditorRows and its label.)

#include <QDialog>

#include <memory>

class QLabel;
class QTableView;
class DayEditorModel;

// Unsaved edits of the day editor.
extern bool DayEditorModified;

class TPrgEditForm : public QDialog {
    Q_OBJECT
public:
    TPrgEditForm();
    ~TPrgEditForm() override;

    QTableView* PrgEditStringGrid;
    QLabel* Label2;

    void setHeaders(const QString& time, const QString& title, const QString& file);
    // After DayEditorRows changed.
    void refresh();
    // Selects grid row (1 = 00:00) and scrolls it to the top.
    void showRowAtTop(int row);
    int selectedRow() const;
    int topRow() const;

private:
    std::unique_ptr<DayEditorModel> m_model;
};

extern TPrgEditForm* PrgEditForm;
