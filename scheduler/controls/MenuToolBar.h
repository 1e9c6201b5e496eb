#pragma once
// TMenuToolBar: a flat tool bar in the menu font, as high as a menu bar, that
// stands in for a window's menu bar. Its buttons open pop-up menus; while one
// is open, moving the mouse onto another button of the bar opens that button's
// menu instead (as on a menu bar), onto an empty part of the bar closes it.
//
// Put on a QMainWindow whose menu bar holds menus, it builds its buttons from
// them (the native menu bar is hidden) and, when the window's central widget is
// a QMdiArea, merges the active child's menu bar into them by group index and
// shows a maximised child's icon (with its system menu) at the left and its
// minimise, restore and close buttons at the right.
//
// A menu's group index is the integer property "groupIndex" of its menu action
// (0 when unset). The bar owns the buttons it builds and the caption buttons;
// the menus stay with their owners. Main thread only.

#include <QHash>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <vector>

class QMdiArea;
#include <QMdiSubWindow>
class QMenu;
class TMenuToolBar;

// The tool button whose menu is open (nullptr otherwise), and the menu that
// the bar watches while it shows (nullptr when none is watched).
extern QPointer<QToolButton> ActiveMenuButton;
extern QPointer<QMenu> MenuHook;

// The icon of the active MDI child (or the application's icon) at the bar's left.
class TIconButton : public QToolButton {
    Q_OBJECT
public:
    explicit TIconButton(TMenuToolBar* bar);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TMenuToolBar* m_bar;
};

// Follows one MDI child: its state changes and its activation reach the bar.
class THook : public QObject {
    Q_OBJECT
public:
    THook(QMdiSubWindow* window, TMenuToolBar* toolBar);

    QMdiSubWindow* Window() const { return m_window; }

private:
    QPointer<QMdiSubWindow> m_window;
    TMenuToolBar* m_toolBar;
};

class TMenuToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit TMenuToolBar(QWidget* owner);
    ~TMenuToolBar() override;

    // A designed button that opens menu (may be nullptr: a plain button).
    QToolButton* addMenuButton(const QString& objectName, const QString& caption, QMenu* menu);
    QMenu* buttonMenu(const QToolButton* button) const;
    // The window that receives the commands of a built button's menu: the form
    // or the MDI child whose menu bar the menu came from.
    QWidget* buttonTarget(const QToolButton* button) const;
    QList<QToolButton*> buttons() const;

    QWidget* Form() const { return m_form; }
    QWidget* CaptionPanel() const { return m_captionPanel; }
    QToolButton* MinimizeButton() const { return m_minimizeButton; }
    QToolButton* RestoreButton() const { return m_restoreButton; }
    QToolButton* CloseButton() const { return m_closeButton; }
    TIconButton* IconButton() const { return m_iconButton; }
    const std::vector<std::unique_ptr<THook>>& Hooks() const { return m_hooks; }
    QMdiArea* mdiArea() const;
    QMdiSubWindow* activeChild() const;

    // The height of the platform's menu bar.
    static int menuBarHeight();

    void SetMenuFont();
    void BuildMenuButtons();
    void ShowCaptionButtons();
    void HideCaptionButtons();
    void CloseActiveChild();
    void MinimizeActiveChild();
    void RestoreActiveChild();

    // Opens a button's menu: below the button, or at a global point.
    void openButtonMenu(QToolButton* button, const QPoint& globalPos);
    // Shows or hides a button on the bar (with its action: see there).
    void setButtonVisible(QToolButton* button, bool visible);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class THook;
    void MenuFilterHook(QMenu* menu, QEvent* event);
    void childStateChanged(QMdiSubWindow* child);
    void childActivated();
    void childGone(THook* hook);
    void hookChild(QMdiSubWindow* child);
    void clearBuiltButtons();
    QToolButton* newButton(const QString& caption, QMenu* menu, QWidget* target);
    void placeCaptionPanel();
    void placeCaptionButtons();

    QWidget* m_captionPanel = nullptr;
    QToolButton* m_minimizeButton = nullptr;
    QToolButton* m_restoreButton = nullptr;
    QToolButton* m_closeButton = nullptr;
    TIconButton* m_iconButton = nullptr;
    QPointer<QWidget> m_form;
    std::vector<std::unique_ptr<THook>> m_hooks;

    struct ButtonData {
        QPointer<QMenu> menu;
        QPointer<QWidget> target;
        QAction* action = nullptr;   // the bar's action that holds the button
    };
    QHash<const QToolButton*, ButtonData> m_buttons;
};
