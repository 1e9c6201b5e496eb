/*
 * Drives TMenuToolBar through two fixtures: MenuWindow, a plain widget whose bar gets three
 * buttons added by hand, and MdiForm, a QMainWindow whose menu bar and MDI children supply the
 * buttons. While a button's menu is open, the tests expect the globals ActiveMenuButton and
 * MenuHook to point at that button and menu, and both to be null again once it closes. The MdiForm
 * tests check that menus are merged by their "groupIndex" property and that a caption panel
 * appears while a child is maximised. Every step that changes widgets is followed by
 * processEvents() so the bar has reacted before anything is checked.
 */
#include "MenuToolBar.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Runs pending events, then the pending deferred deletes, then events once more, so that work
// posted while objects were being deleted is also done before a test checks anything.
void processEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The main window's use: a plain window with three designed drop-down buttons.
struct MenuWindow {
    // Declared first so it is destroyed last; the QMenu members are destroyed before it and leave
    // its child list, so the window does not delete them a second time.
    QWidget window;
    TMenuToolBar* bar = new TMenuToolBar(&window);
    QMenu menu1{&window};
    QMenu menu2{&window};
    QMenu menu3{&window};
    QToolButton* projet;
    QToolButton* configuration;
    QToolButton* rechercher;
    QLabel* below = new QLabel(QStringLiteral("below"), &window);

    MenuWindow()
    {
        menu1.addAction(QStringLiteral("&Ouvrir Projet"));
        menu2.addAction(QStringLiteral("&Calendrier"));
        menu3.addAction(QStringLiteral("&Rechercher variable"));
        // Each call returns the new button, which the tests keep; the third argument is the menu
        // that pressing the button opens.
        projet = bar->addMenuButton(QStringLiteral("Projet1"), QStringLiteral("&Project"), &menu1);
        configuration = bar->addMenuButton(QStringLiteral("Configuration1"), QStringLiteral("&Configuration"), &menu2);
        rechercher = bar->addMenuButton(QStringLiteral("Rechercher1"), QStringLiteral("&Statistiques"), &menu3);
        // The bar sits in no layout, so it is sized by hand to the height of its size hint; the
        // label is placed 4 pixels below it to give the slide test a point just under the bar.
        bar->setGeometry(0, 0, 640, bar->sizeHint().height());
        below->move(0, bar->height() + 4);
        window.resize(640, 480);
        window.show();
        // Made active so that Alt mnemonics and mouse presses reach this window.
        QApplication::setActiveWindow(&window);
        processEvents();
    }

    // A move of the mouse while a menu is open reaches the open menu.
    static void moveOver(QMenu* open, QWidget* target, QPoint at)
    {
        // An open popup gets the mouse, so the move is sent to the menu rather than to the target:
        // the point is given in the target's coordinates, mapped to global and then into the
        // menu's.
        const QPoint global = target->mapToGlobal(at);
        QMouseEvent move(QEvent::MouseMove, open->mapFromGlobal(global), global, Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(open, &move);
        processEvents();
    }
};

TEST(TMenuToolBar, IsAFlatBarInTheMenuFontAsHighAsAMenuBar)
{
    MenuWindow w;
    // The menu bar font is looked up by class name, without any QMenuBar object.
    const QFont menuFont = QApplication::font("QMenuBar");
    EXPECT_EQ(w.bar->font().family(), menuFont.family());
    EXPECT_EQ(w.bar->font().pointSizeF(), menuFont.pointSizeF());
    // Only a lower bound here; ButtonsAreAsHighAsTheBar checks that the height is equal.
    EXPECT_GE(w.bar->height(), TMenuToolBar::menuBarHeight());
    EXPECT_EQ(w.projet->text(), QStringLiteral("&Project"));
    EXPECT_EQ(w.bar->buttons(), (QList<QToolButton*>{w.projet, w.configuration, w.rechercher}));
    // A window without a main menu: the designed buttons stay, nothing is built.
    w.bar->BuildMenuButtons();
    EXPECT_EQ(w.bar->buttons().size(), 3);
}

TEST(TMenuToolBar, PressOpensTheButtonsMenuBelowIt)
{
    MenuWindow w;
    // With no position given, QTest presses at the button's centre.
    QTest::mousePress(w.configuration, Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(w.menu2.isVisible());
    EXPECT_EQ(ActiveMenuButton, w.configuration);
    EXPECT_EQ(MenuHook, &w.menu2);
    // A left press opens the menu at the button's bottom-left corner in global coordinates.
    EXPECT_EQ(w.menu2.pos(), w.configuration->mapToGlobal(QPoint(0, w.configuration->height())));
    // Hiding the menu by itself is expected to clear both globals.
    w.menu2.hide();
    EXPECT_EQ(ActiveMenuButton, nullptr);
    EXPECT_EQ(MenuHook, nullptr);

    // The right button opens it at the mouse.
    QTest::mousePress(w.projet, Qt::RightButton, Qt::NoModifier, QPoint(7, 5));
    processEvents();
    EXPECT_TRUE(w.menu1.isVisible());
    EXPECT_EQ(w.menu1.pos(), w.projet->mapToGlobal(QPoint(7, 5)));
    w.menu1.hide();
}

TEST(TMenuToolBar, SlidingOntoAnotherButtonOpensItsMenuOntoEmptyBarCloses)
{
    MenuWindow w;
    QTest::mousePress(w.projet, Qt::LeftButton);
    processEvents();
    ASSERT_TRUE(w.menu1.isVisible());

    // Over its own button nothing happens.
    MenuWindow::moveOver(&w.menu1, w.projet, QPoint(3, 3));
    EXPECT_TRUE(w.menu1.isVisible());

    // Sliding onto another button closes the open menu, opens that button's menu and moves both
    // globals to it.
    MenuWindow::moveOver(&w.menu1, w.rechercher, QPoint(3, 3));
    EXPECT_FALSE(w.menu1.isVisible());
    EXPECT_TRUE(w.menu3.isVisible());
    EXPECT_EQ(ActiveMenuButton, w.rechercher);
    EXPECT_EQ(MenuHook, &w.menu3);

    // The move goes to menu3 because that is now the open popup.
    MenuWindow::moveOver(&w.menu3, w.configuration, QPoint(3, 3));
    EXPECT_TRUE(w.menu2.isVisible());
    EXPECT_FALSE(w.menu3.isVisible());

    // Below the bar the menu stays; on the bar's empty part it closes.
    MenuWindow::moveOver(&w.menu2, w.below, QPoint(3, 3));
    EXPECT_TRUE(w.menu2.isVisible());
    MenuWindow::moveOver(&w.menu2, w.bar, QPoint(w.bar->width() - 5, 3));
    EXPECT_FALSE(w.menu2.isVisible());
    EXPECT_EQ(ActiveMenuButton, nullptr);
    EXPECT_EQ(MenuHook, nullptr);
}

// The bar is as high as its buttons, so no empty strip of bar lies below them.
TEST(TMenuToolBar, ButtonsAreAsHighAsTheBar)
{
    MenuWindow w;
    // Each button should start at y 0 and have the bar's full height.
    EXPECT_EQ(w.bar->height(), TMenuToolBar::menuBarHeight());
    for (QToolButton* button : w.bar->buttons()) {
        EXPECT_EQ(button->y(), 0) << button->objectName().toStdString();
        EXPECT_EQ(button->height(), w.bar->height()) << button->objectName().toStdString();
    }
}

// Moving from the button down into its open menu, also where the menu's top
// rows lie over the bar (a bar taller than the point where the menu opens),
// keeps the menu open; its last item then runs.
TEST(TMenuToolBar, MenuStaysOpenWhileThePointerMovesDownIntoIt)
{
    // Runs twice: once at the bar's own height (0 means it is left unchanged) and once with a
    // fixed height of 40 pixels.
    for (int barHeight : {0, 40}) {
        MenuWindow w;
        if (barHeight > 0)
            w.bar->setFixedHeight(barHeight);
        // Added as the last item, so the pointer has to cross all of the menu to reach it.
        QAction* last = w.menu2.addAction(QStringLiteral("&Dérogation"));
        bool ran = false;
        QObject::connect(last, &QAction::triggered, [&ran] { ran = true; });
        processEvents();
        QTest::mousePress(w.configuration, Qt::LeftButton);
        processEvents();
        ASSERT_TRUE(w.menu2.isVisible());
        const QPoint start = w.configuration->mapToGlobal(w.configuration->rect().center());
        const QPoint end = w.menu2.mapToGlobal(w.menu2.actionGeometry(last).center());
        // The pointer walks one pixel at a time straight down from the button's centre to the
        // centre of the last item. Each move is sent to the menu's window, and a check after each
        // move reports how far below the button's middle the menu closed.
        for (int y = start.y(); y <= end.y(); ++y) {
            QTest::mouseMove(w.menu2.windowHandle(), w.menu2.mapFromGlobal(QPoint(start.x(), y)));
            ASSERT_TRUE(w.menu2.isVisible()) << "closed at y " << y - start.y() << " below the button's middle";
        }
        // The click on the last item must trigger it and close the menu.
        QTest::mouseClick(w.menu2.windowHandle(), Qt::LeftButton, {}, w.menu2.mapFromGlobal(end));
        processEvents();
        EXPECT_TRUE(ran) << barHeight;
        EXPECT_FALSE(w.menu2.isVisible()) << barHeight;
    }
}

TEST(TMenuToolBar, APressWhileTheMenuIsOpenRemovesTheHook)
{
    MenuWindow w;
    QTest::mousePress(w.projet, Qt::LeftButton);
    processEvents();
    ASSERT_TRUE(w.menu1.isVisible());
    // A point 10 pixels inside the window's bottom-right corner; the assert makes sure it lies
    // outside the menu, so the press counts as an outside press.
    const QPoint outside = w.window.mapToGlobal(QPoint(w.window.width() - 10, w.window.height() - 10));
    ASSERT_FALSE(w.menu1.geometry().contains(outside));
    // The press is sent straight to the menu, because an open popup receives the presses made
    // outside it.
    QMouseEvent press(QEvent::MouseButtonPress, w.menu1.mapFromGlobal(outside), outside,
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.menu1, &press);
    processEvents();
    EXPECT_EQ(MenuHook, nullptr);
    EXPECT_EQ(ActiveMenuButton, nullptr);
    EXPECT_FALSE(w.menu1.isVisible());
    // No slide any more: the hook is gone.
    MenuWindow::moveOver(&w.menu1, w.rechercher, QPoint(3, 3));
    EXPECT_FALSE(w.menu3.isVisible());
}

TEST(TMenuToolBar, TheMnemonicOpensTheMenu)
{
    MenuWindow w;
    // Alt+C matches the & before the C in "&Configuration".
    QTest::keyClick(&w.window, Qt::Key_C, Qt::AltModifier);
    processEvents();
    EXPECT_TRUE(w.menu2.isVisible());
    EXPECT_EQ(ActiveMenuButton, w.configuration);
    w.menu2.hide();
}

// An MDI parent with a main menu, and children with menus of their own.
struct MdiForm {
    QMainWindow form;
    // Created without a parent; setCentralWidget gives it to the form.
    QMdiArea* area = new QMdiArea;
    TMenuToolBar* bar;
    QMenu* fileMenu;
    QMenu* windowMenu;

    MdiForm()
    {
        form.setCentralWidget(area);
        fileMenu = form.menuBar()->addMenu(QStringLiteral("&File"));
        // The merge orders top-level menus by this property: File is 0 and Window is 9, so a child
        // menu with a group between them goes between them, and one above 9 goes last.
        fileMenu->menuAction()->setProperty("groupIndex", 0);
        fileMenu->addAction(QStringLiteral("&New"));
        windowMenu = form.menuBar()->addMenu(QStringLiteral("&Window"));
        windowMenu->menuAction()->setProperty("groupIndex", 9);
        windowMenu->addAction(QStringLiteral("&Tile"));
        // The bar is created only after the menu bar has been filled, and is then expected to
        // carry File and Window itself.
        bar = new TMenuToolBar(&form);
        form.addToolBar(bar);
        form.resize(640, 480);
        form.show();
        processEvents();
    }

    QMdiSubWindow* addChild(const QString& title, int groupIndex)
    {
        // Each child is a QMainWindow with one "Edit" menu whose group comes from the caller.
        auto* childForm = new QMainWindow;
        QMenu* edit = childForm->menuBar()->addMenu(QStringLiteral("&Edit ") + title);
        edit->menuAction()->setProperty("groupIndex", groupIndex);
        edit->addAction(QStringLiteral("Cu&t"));
        QMdiSubWindow* child = area->addSubWindow(childForm);
        child->setWindowTitle(title);
        child->show();
        // The child is activated and events are processed, so the bar has merged the child's menu
        // before the function returns.
        area->setActiveSubWindow(child);
        processEvents();
        return child;
    }

    QStringList captions() const
    {
        QStringList result;
        // Captions are collected in the bar's button order, which is the order the merge produced.
        for (QToolButton* button : bar->buttons())
            result.append(button->text());
        return result;
    }
};

TEST(TMenuToolBar, BuildsItsButtonsFromTheMainMenuAndMergesTheActiveChildsByGroup)
{
    MdiForm f;
    // The main menu bar is hidden; its menus appear as bar buttons instead.
    EXPECT_FALSE(f.form.menuBar()->isVisible());
    EXPECT_EQ(f.captions(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Window")}));
    EXPECT_EQ(f.bar->buttonMenu(f.bar->buttons().at(0)), f.fileMenu);

    QMdiSubWindow* one = f.addChild(QStringLiteral("one"), 1);
    EXPECT_EQ(f.captions(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit one"),
                                         QStringLiteral("&Window")}));
    // buttonTarget gives the window a button belongs to: the sub-window for the merged child menu
    // and the form for the form's own menus.
    EXPECT_EQ(f.bar->buttonTarget(f.bar->buttons().at(1)), one);
    EXPECT_EQ(f.bar->buttonTarget(f.bar->buttons().at(0)), &f.form);

    // A child item with a group above all the form's goes last.
    f.addChild(QStringLiteral("two"), 12);
    EXPECT_EQ(f.captions(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Window"),
                                         QStringLiteral("&Edit two")}));

    // Making child one active again puts Edit one back in second place; with two children added,
    // Hooks() is expected to hold two entries.
    f.area->setActiveSubWindow(one);
    processEvents();
    EXPECT_EQ(f.captions().at(1), QStringLiteral("&Edit one"));
    EXPECT_EQ(f.bar->Hooks().size(), 2u);
}

TEST(TMenuToolBar, AMaximisedChildShowsItsIconAndCaptionButtons)
{
    MdiForm f;
    QMdiSubWindow* one = f.addChild(QStringLiteral("one"), 1);
    EXPECT_EQ(f.bar->CaptionPanel(), nullptr);

    // Maximising the child puts a 16-pixel icon button first on the bar, with the sub-window's
    // system menu as its menu, and adds a caption panel.
    one->showMaximized();
    processEvents();
    ASSERT_NE(f.bar->CaptionPanel(), nullptr);
    ASSERT_NE(f.bar->IconButton(), nullptr);
    EXPECT_EQ(f.bar->buttons().first(), f.bar->IconButton());
    EXPECT_EQ(f.bar->IconButton()->width(), 16);
    EXPECT_EQ(f.bar->buttonMenu(f.bar->IconButton()), one->systemMenu());
    EXPECT_EQ(f.bar->MinimizeButton()->text(), QStringLiteral("0"));
    EXPECT_EQ(f.bar->RestoreButton()->text(), QStringLiteral("2"));
    EXPECT_EQ(f.bar->CloseButton()->text(), QStringLiteral("r"));
    // The buttons are laid out from the right. With a panel 60 wide and buttons 16 wide, close is
    // at x 44, restore at 26 (a 2-pixel gap before close) and minimise at 10, right next to
    // restore.
    const int panelWidth = f.bar->CaptionPanel()->width();
    const int w = f.bar->CloseButton()->width();
    EXPECT_EQ(f.bar->CloseButton()->x(), panelWidth - w);
    EXPECT_EQ(f.bar->RestoreButton()->x(), panelWidth - 2 * w - 2);
    EXPECT_EQ(f.bar->MinimizeButton()->x(), panelWidth - 3 * w - 2);
    EXPECT_EQ(f.bar->CaptionPanel()->geometry().right(), f.bar->width() - 1);
    // It starts past the last menu button, which the icon pushed to the right.
    const QList<QToolButton*> buttons = f.bar->buttons();
    EXPECT_GE(f.bar->CaptionPanel()->x(), buttons.last()->geometry().right() + 1);

    // The panel follows the bar's width.
    f.form.resize(800, 480);
    processEvents();
    EXPECT_EQ(f.bar->CaptionPanel()->geometry().right(), f.bar->width() - 1);
    EXPECT_EQ(f.bar->CloseButton()->x(), f.bar->CaptionPanel()->width() - w);

    // Restore hides them; maximise and the restore button too.
    QTest::mouseClick(f.bar->RestoreButton(), Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(one->isMaximized());
    EXPECT_EQ(f.bar->CaptionPanel(), nullptr);
    EXPECT_EQ(f.bar->IconButton(), nullptr);

    one->showMaximized();
    processEvents();
    // Minimising from the panel also removes the panel.
    QTest::mouseClick(f.bar->MinimizeButton(), Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(one->isMinimized());
    EXPECT_EQ(f.bar->CaptionPanel(), nullptr);
}

TEST(TMenuToolBar, ClosingTheLastChildHidesTheCaptionButtons)
{
    MdiForm f;
    QMdiSubWindow* one = f.addChild(QStringLiteral("one"), 1);
    one->showMaximized();
    processEvents();
    ASSERT_NE(f.bar->CaptionPanel(), nullptr);
    // Closing the only child through the panel leaves no sub-window, no panel, no icon button and
    // no hooks.
    QTest::mouseClick(f.bar->CloseButton(), Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(f.area->subWindowList().isEmpty());
    EXPECT_EQ(f.bar->CaptionPanel(), nullptr);
    EXPECT_EQ(f.bar->IconButton(), nullptr);
    EXPECT_TRUE(f.bar->Hooks().empty());
}

TEST(TMenuToolBar, DoubleClickOnTheIconClosesTheActiveChild)
{
    MdiForm f;
    f.addChild(QStringLiteral("one"), 1);
    QMdiSubWindow* two = f.addChild(QStringLiteral("two"), 1);
    two->showMaximized();
    processEvents();
    ASSERT_NE(f.bar->IconButton(), nullptr);
    // A double click on the icon closes the active child ("two") and leaves "one".
    QTest::mouseDClick(f.bar->IconButton(), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(f.area->subWindowList().size(), 1);
}

} // namespace
