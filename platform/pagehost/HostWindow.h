#pragma once
// The interactive page (pagehost without --script): the page in a window
// with a menu to add a registered control, open a control's property sheet,
// save and load the page. What the controls tell the page is printed as in
// script mode; message boxes are real ones.

#include <QMainWindow>

class QScrollArea;

namespace pagehost {

class Page;

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostWindow(Page* page);

    // Large enough to show the whole page, up to the screen's free area;
    // the page scrolls beyond.
    void fitToPage();

private:
    void fillAddMenu();
    void fillPropertiesMenu();
    void savePage();
    void loadPage();

    Page* m_page;
    QMenu* m_addMenu;
    QMenu* m_propertiesMenu;
    QScrollArea* m_scroll;
};

}
