#pragma once
// The printout of a day's task list: a holder for its report, never shown.
// The report prints the rows of the main task grid (TaskGridRows) from row 1
// up to the first row without a title, under the day's name, with a page
// number on every page; its preview goes to the preview window (DayPrintPreview).
// Created at start-up and reused.

#include <QDialog>

#include <memory>

namespace report {
class Band;
class Label;
class Report;
}

// 3: the tasks of a day, the only mode in which the report has rows.
extern qint32 PrintMode;
// The next row of the main task grid to print.
extern qint32 PrintRow;

class TPrgPrntListForm : public QDialog {
    Q_OBJECT
public:
    TPrgPrntListForm();
    ~TPrgPrntListForm() override;

    std::unique_ptr<report::Report> QuickRep;
    report::Band* DetailBand1;
    report::Band* ColumnHeaderBand1;
    report::Band* PageFooterBand1;
    report::Band* TitleBand1;
    report::Label* QRLabel1;
    report::Label* PrintLabel;
    report::Label* QRSysData2;
    report::Label* QRLabel4;
    report::Label* QRTag;
    report::Label* QRVal;

    void QuickRepBeforePrint();
    bool QuickRepNeedData();
    void QuickRepPreview();
};

extern TPrgPrntListForm* PrgPrntListForm;
