#pragma once
// The print preview window: the pages of a report, zoom, paging, printer
// set-up and print. Opens maximised beside the other windows (not modal).
// Created at start-up and reused; the report it shows is not owned.

#include <QWidget>

#include <memory>

class QAction;
class QKeyEvent;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;
namespace report { class Report; }

class TTDGPrevForm : public QWidget {
    Q_OBJECT
public:
    TTDGPrevForm();
    ~TTDGPrevForm() override;

    QPrintPreviewWidget* QRPreview1;
    QToolBar* ToolBar1;
    QAction* SpeedButton1;
    QAction* ToolButton1;
    QAction* ZoomFit;
    QAction* Zoom100;
    QAction* ZoomToWidth;
    QAction* Separator1;
    QAction* PreviousPage;
    QAction* ToolButton2;
    QAction* Separator2;
    QAction* PrintSetup;
    QAction* Print;
    QAction* Separator3;

    void FormCreate();
    void SpeedButton1Click();
    void ZoomFitClick();
    void Zoom100Click();
    void ZoomToWidthClick();
    void PreviousPageClick();
    void ToolButton2Click();
    void PrintSetupClick();
    void PrintClick();

    // Generates the report's pages on the current printer and shows them,
    // titled with the report's title.
    void showReport(report::Report& report);
    // Zoom in per cent; the shown page (1-based) and the report's page count.
    int zoom() const;
    int currentPage() const;
    int pageCount() const;
    QPrinter& printer() { return *m_printer; }

protected:
    // Esc closes the window, as its Close button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintReport(QPrinter* printer);
    QPrintPreviewWidget* makePreview();
    // A new printer and a preview on it in place of the old ones.
    void newPrinter();

    std::unique_ptr<QPrinter> m_printer;
    report::Report* m_report = nullptr;
    bool m_paintFailed = false;   // the last job could not begin
    bool m_painted = false;       // the last job painted pages
};

extern TTDGPrevForm* TDGPrevForm;
