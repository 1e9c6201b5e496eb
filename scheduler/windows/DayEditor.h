#pragma once
// The day editor: the tasks of one schedule day, one grid row per minute
// (DayEditorRows of TaskLists, which fills and saves them). Picks go through the
// program picker; Save and Save as write task files; the printer button hands
// the day to the printout. Created at start-up, shown modally, one day at a time.

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class DayEditorModel;

// Unsaved edits of the day editor.
extern bool DayEditorModified;

// True when the current printer answers with a page height; otherwise shows
// the timed printer message and returns false.
bool PrinterReady();

class TPrgEditForm : public QDialog {
    Q_OBJECT
public:
    TPrgEditForm();
    ~TPrgEditForm() override;

    QPushButton* Annuler;
    QTableView* PrgEditStringGrid;
    QLabel* Label2;
    QPushButton* ButtonSave;
    QPushButton* ButtonSaveAs;
    QToolButton* SpeedButton1;
    QPushButton* AddButton;
    QTimer* TimerPreview;

    void FormCreate();
    void FormShow();
    void PrgEditStringGridDblClick();
    void ButtonSaveClick();
    void ButtonSaveAsClick();
    void SpeedButton1Click();
    void AnnulerClick();
    void TimerPreviewTimer();

    void setHeaders(const QString& time, const QString& title, const QString& file);
    // After DayEditorRows changed; also shows the grid and its label once a day is loaded.
    void refresh();
    // Selects grid row (1 = 00:00) and scrolls it to the top.
    void showRowAtTop(int row);
    int selectedRow() const;
    int topRow() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // False when the edits could not be saved: the window stays open.
    bool FormClose();
    // The selected day's task file read again into the grid: what was not
    // saved is gone when the window opens next.
    void reloadGrid();
    void selectRow(int row);

    std::unique_ptr<DayEditorModel> m_model;
};

extern TPrgEditForm* PrgEditForm;
