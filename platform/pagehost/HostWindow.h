#pragma once
// The interactive page (pagehost without --script): the page in a window
// with a menu to add a registered control, open a control's property sheet,
// save and load the page. What the controls tell the page is printed as in
// script mode; message boxes are real ones.
//
// Before a changed page is dropped (Page > Load..., Page > Quit, the close
// box) the window asks "Save changes to the page?": Yes saves (a cancelled
// Save dialog or a failed save keeps the page and cancels the step), No
// drops the changes, Cancel keeps the page.

#include <QMainWindow>

class QScrollArea;

namespace pagehost {

class Page;

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostWindow(Page* page);

    // Large enough to show the whole page, its frame never larger than the
    // screen's free area; the page scrolls beyond.
    void fitToPage();

    // Loads the page file; what it could not load (parts of the file the
    // parser left out, controls the page refused) is counted in one message
    // box, whose details list each by its line. A page that cannot be
    // loaded is named with the reason.
    void openPage(const QString& path);
    void setAskToSave(bool ask) { m_askToSave = ask; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void fillAddMenu();
    void fillPropertiesMenu();
    bool savePage();   // false when cancelled or failed
    void loadPage();
    bool mayDropPage();
    QSize chrome() const { return frameGeometry().size() - size(); }
    void placeOnScreen();   // the frame inside the screen's free area

    Page* m_page;
    QMenu* m_addMenu;
    QMenu* m_propertiesMenu;
    QScrollArea* m_scroll;
    bool m_askToSave = true;
    QSize m_fittedChrome;   // the window frame fitToPage() last allowed for
};

}
