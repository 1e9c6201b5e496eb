#pragma once
// The program editor's unit. (Its window joins this unit.)

#include <QString>

// [Kalvo] FilterMask: the value grid answers a double-click only while it is "0".
extern QString FilterMaskValue;

// The program editor. Created at start-up and kept hidden until needed.
// (Until the editor itself is built: its program list and its three grids.)
#include <QDialog>

class QListWidget;
class QTableWidget;

class TPRGForm : public QDialog {
    Q_OBJECT
public:
    TPRGForm();

    QListWidget* ListBoxPRG;
    QTableWidget* StringGrid1;
    QTableWidget* SeqStringGrid;
    QTableWidget* ParamStringgrid;

    // Empties every row below the header of the three grids.
    void clearGrids();
    // As the main form of run mode 1, records the window it starts in.
    void FormCreate();
};

extern TPRGForm* PRGForm;
