/*
 * Stands in for a main window's menu bar with a tool bar. It adds one text button for each item of
 * the form's menu bar and merges in the active MDI child's menu items by their group index. A
 * press opens a button's menu, and moving the mouse onto another button while a menu is open
 * switches to that button's menu, tracked through the shared MenuHook and ActiveMenuButton. Event
 * filters on the form, the MDI viewport, the buttons and the open menu drive all of this. A THook
 * per subwindow reports state changes and destruction, and a maximized active child brings up an
 * icon button at the left and minimize, restore and close buttons at the right. m_buttons maps
 * each button to its menu, its target and the bar action that holds it.
 */
#include "MenuToolBar.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

// The button whose menu opened most recently. It is shared by every bar and becomes null when the
// button is deleted.
QPointer<QToolButton> ActiveMenuButton;
// The open menu whose events the bar filters. It is cleared when that menu hides or when a mouse
// press arrives inside it.
QPointer<QMenu> MenuHook;

namespace {

const char* const GroupIndexProperty = "groupIndex";

QMenuBar* mainMenuOf(QWidget* window)
{
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    if (!mainWindow)
        return nullptr;
    auto* menuBar = qobject_cast<QMenuBar*>(mainWindow->menuWidget());
    // A menu bar with no actions counts as none, so it is neither hidden nor turned into buttons.
    return menuBar && !menuBar->actions().isEmpty() ? menuBar : nullptr;
}

} // namespace

TIconButton::TIconButton(TMenuToolBar* bar)
    : QToolButton(bar)
    , m_bar(bar)
{
}

void TIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The icon is painted only while the area has subwindows, falling back to the application
    // icon. It is 16×16 and centred vertically, so a 24-pixel button puts it at y 4.
    painter.fillRect(rect(), m_bar->palette().color(QPalette::Window));
    QMdiArea* area = m_bar->mdiArea();
    if (!area || area->subWindowList().isEmpty())
        return;
    QIcon icon = m_bar->activeChild() ? m_bar->activeChild()->windowIcon() : QIcon();
    if (icon.isNull())
        icon = QApplication::windowIcon();
    icon.paint(&painter, QRect(0, (height() - 16) / 2, 16, 16));
}

THook::THook(QMdiSubWindow* window, TMenuToolBar* toolBar)
    : m_window(window)
    , m_toolBar(toolBar)
{
    // Each hook forwards its subwindow's state changes and its destruction to the bar.
    connect(window, &QMdiSubWindow::windowStateChanged, this,
            [this] { m_toolBar->childStateChanged(m_window); });
    connect(window, &QObject::destroyed, this, [this] { m_toolBar->childGone(this); });
}

TMenuToolBar::TMenuToolBar(QWidget* owner)
    : QToolBar(owner)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setContentsMargins(0, 0, 0, 0);
    // As high as a menu bar, its buttons as high as the bar: no strip of empty
    // bar lies below them.
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->setSpacing(0);
    setFixedHeight(menuBarHeight());
    SetMenuFont();

    m_form = owner ? owner->window() : nullptr;
    if (!m_form)
        return;
    // The bar takes the place of the native menu bar.
    if (QMenuBar* menuBar = mainMenuOf(m_form))
        menuBar->hide();
    m_form->installEventFilter(this);
    if (QMdiArea* area = mdiArea()) {
        area->viewport()->installEventFilter(this);
        connect(area, &QMdiArea::subWindowActivated, this, [this] { childActivated(); });
    }
}

TMenuToolBar::~TMenuToolBar()
{
    // The hooks are deleted newest first, and their connections go with them.
    while (!m_hooks.empty())
        m_hooks.pop_back();
    // The filter is removed from the open menu only when that menu was opened from one of this
    // bar's buttons.
    if (MenuHook && ActiveMenuButton && m_buttons.contains(ActiveMenuButton))
        MenuHook->removeEventFilter(this);
}

int TMenuToolBar::menuBarHeight()
{
    // The size hint of a menu bar with one menu gives the height a menu bar has under the current
    // style and font.
    QMenuBar probe;
    probe.addMenu(QStringLiteral("X"));
    return probe.sizeHint().height();
}

void TMenuToolBar::SetMenuFont()
{
    const QFont menuFont = QApplication::font("QMenuBar");
    QFont barFont = menuFont;
    // A menu font heavier than Medium makes the bar Bold, so DemiBold becomes Bold. Any other
    // weight gives Normal.
    barFont.setWeight(menuFont.weight() > QFont::Medium ? QFont::Bold : QFont::Normal);
    setFont(barFont);
}

QMdiArea* TMenuToolBar::mdiArea() const
{
    auto* mainWindow = qobject_cast<QMainWindow*>(m_form.data());
    return mainWindow ? qobject_cast<QMdiArea*>(mainWindow->centralWidget()) : nullptr;
}

QMdiSubWindow* TMenuToolBar::activeChild() const
{
    QMdiArea* area = mdiArea();
    return area ? area->activeSubWindow() : nullptr;
}

QToolButton* TMenuToolBar::newButton(const QString& caption, QMenu* menu, QWidget* target)
{
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(this);
    // Keyboard (the "&" mnemonic) presses arrive here; the mouse's are filtered.
    connect(button, &QToolButton::pressed, this, [this, button] {
        if (buttonMenu(button))
            openButtonMenu(button, button->mapToGlobal(QPoint(0, button->height())));
    });
    // The action stays null until the button is added to the bar.
    m_buttons.insert(button, ButtonData{menu, target, nullptr});
    return button;
}

QToolButton* TMenuToolBar::addMenuButton(const QString& objectName, const QString& caption, QMenu* menu)
{
    QToolButton* button = newButton(caption, menu, m_form);
    button->setObjectName(objectName);
    // The stored action is used later to show, hide or remove the button.
    m_buttons[button].action = addWidget(button);
    return button;
}

QMenu* TMenuToolBar::buttonMenu(const QToolButton* button) const
{
    // An unknown button gets a default ButtonData, so its menu and target are null.
    return m_buttons.value(button).menu;
}

QWidget* TMenuToolBar::buttonTarget(const QToolButton* button) const
{
    return m_buttons.value(button).target;
}

QList<QToolButton*> TMenuToolBar::buttons() const
{
    QList<QToolButton*> result;
    for (QAction* action : actions()) {
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            result.append(button);
    }
    return result;
}

void TMenuToolBar::openButtonMenu(QToolButton* button, const QPoint& globalPos)
{
    QMenu* menu = buttonMenu(button);
    // ActiveMenuButton is set even for a button without a menu. Only the first menu opened while
    // no hook exists is filtered.
    ActiveMenuButton = button;
    if (!menu)
        return;
    if (!MenuHook) {
        MenuHook = menu;
        menu->installEventFilter(this);
    }
    button->setDown(true);
    // This runs once, on the next hide. The globals are cleared only if they still point at this
    // menu and button, since another menu may have opened in between.
    connect(menu, &QMenu::aboutToHide, this, [this, button, menu] {
        if (button)
            button->setDown(false);
        menu->removeEventFilter(this);
        if (MenuHook == menu)
            MenuHook = nullptr;
        if (ActiveMenuButton == button)
            ActiveMenuButton = nullptr;
    }, Qt::SingleShotConnection);
    menu->popup(globalPos);
}

void TMenuToolBar::MenuFilterHook(QMenu* menu, QEvent* event)
{
    if (!ActiveMenuButton)
        return;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // While the menu is open it grabs the mouse, so moves over the bar arrive here and are
        // mapped from global coordinates.
        const QPoint global = mouse->globalPosition().toPoint();
        // A point inside the open menu is never the bar, even where the menu lies over it.
        if (menu->geometry().contains(global))
            return;
        const QPoint at = mapFromGlobal(global);
        if (!rect().contains(at))
            return;
        QToolButton* under = nullptr;
        // The search walks up from the child under the point, so a part inside a button still
        // counts as that button.
        for (QWidget* w = childAt(at); w && w != this; w = w->parentWidget()) {
            if (auto* button = qobject_cast<QToolButton*>(w)) {
                under = button;
                break;
            }
        }
        if (under == ActiveMenuButton)
            return;
        // As a press there would: the open menu closes, another button's opens.
        menu->hide();
        if (under && buttonMenu(under)) {
            QPointer<QToolButton> target = under;
            // The new menu opens through the event queue, after the closing menu's hide has been
            // processed. The QPointer skips a button deleted in the meantime.
            QMetaObject::invokeMethod(this, [this, target] {
                if (target)
                    openButtonMenu(target, target->mapToGlobal(QPoint(0, target->height())));
            }, Qt::QueuedConnection);
        }
        return;
    }
    case QEvent::MouseButtonPress:
        // After a press, later moves no longer switch menus.
        menu->removeEventFilter(this);
        MenuHook = nullptr;
        ActiveMenuButton = nullptr;
        return;
    default:
        return;
    }
}

bool TMenuToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // Events of the open menu go to the hook and are always passed on.
    if (watched == MenuHook) {
        MenuFilterHook(MenuHook, event);
        return false;
    }
    if (auto* button = qobject_cast<QToolButton*>(watched); button && m_buttons.contains(button)) {
        // A double click on the icon button closes the active child and is swallowed.
        if (event->type() == QEvent::MouseButtonDblClick && button == m_iconButton) {
            CloseActiveChild();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress && buttonMenu(button)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                openButtonMenu(button, button->mapToGlobal(QPoint(0, button->height())));
                // The press is swallowed so the button does not press itself, and the pressed
                // handler in newButton does not open the menu a second time. A right press opens
                // the menu at the pointer instead.
                return true;
            }
            if (mouse->button() == Qt::RightButton) {
                openButtonMenu(button, mouse->globalPosition().toPoint());
                return true;
            }
        }
        return false;
    }
    // Showing a form with an MDI area rebuilds everything through childActivated. Without an area,
    // buttons are built only while there are none yet.
    if (watched == m_form) {
        if (event->type() == QEvent::Show && mdiArea())
            childActivated();
        else if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
                 && m_buttons.isEmpty())
            BuildMenuButtons();
        return false;
    }
    if (QMdiArea* area = mdiArea(); area && watched == area->viewport()
        && (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)) {
        // Each new child of the viewport re-hooks every subwindow, and hookChild skips those
        // already hooked.
        for (QMdiSubWindow* child : area->subWindowList())
            hookChild(child);
    }
    return false;
}

void TMenuToolBar::hookChild(QMdiSubWindow* child)
{
    for (const auto& hook : m_hooks) {
        if (hook->Window() == child)
            return;
    }
    m_hooks.push_back(std::make_unique<THook>(child, this));
}

void TMenuToolBar::BuildMenuButtons()
{
    QMenuBar* formMenu = mainMenuOf(m_form);
    if (!formMenu)
        return;
    // imageIndex is the menu's group index plus one for form buttons and its negative for child
    // buttons, which keeps the child ones out of the insertion search.
    struct Built {
        QToolButton* button;
        int imageIndex;
    };
    std::vector<Built> built;
    auto make = [this](QAction* item, QWidget* target) {
        QToolButton* button = newButton(item->text(), item->menu(), target);
        if (!item->menu())
            connect(button, &QToolButton::clicked, item, &QAction::trigger);
        return button;
    };
    for (QAction* item : formMenu->actions()) {
        if (item->isSeparator())
            continue;
        // A form item without the property reads 0, which gives 1.
        built.push_back({make(item, m_form), item->property(GroupIndexProperty).toInt() + 1});
    }
    QMdiSubWindow* child = activeChild();
    if (QMenuBar* childMenu = child ? mainMenuOf(child->widget()) : nullptr) {
        childMenu->hide();
        for (QAction* item : childMenu->actions()) {
            if (item->isSeparator())
                continue;
            const int group = item->property(GroupIndexProperty).toInt() + 1;
            // A child item is placed before the first form button of a higher group. With form
            // groups 0, 0, 2 (indexes 1, 1, 3), a child item of group 1 gets 2 and is placed
            // before the button with 3, stored as −2.
            auto place = std::find_if(built.begin(), built.end(),
                                      [group](const Built& b) { return b.imageIndex > group; });
            built.insert(place, {make(item, child), -group});
        }
    }
    for (const Built& b : built)
        m_buttons[b.button].action = addWidget(b.button);
}

void TMenuToolBar::clearBuiltButtons()
{
    const QList<QToolButton*> all = buttons();
    // Every tool button on the bar is removed, last first, through its stored action and then
    // deleted.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        QAction* action = m_buttons.value(*it).action;
        m_buttons.remove(*it);
        removeAction(action);
        delete *it;
    }
}

void TMenuToolBar::ShowCaptionButtons()
{
    QMdiSubWindow* child = activeChild();
    if (!m_iconButton) {
        m_iconButton = new TIconButton(this);
        m_iconButton->setFixedWidth(16);
        m_iconButton->installEventFilter(this);
        // The icon button's menu is the active child's system menu. Inserted before the first
        // action, it becomes the leftmost button.
        m_buttons.insert(m_iconButton, ButtonData{child ? child->systemMenu() : nullptr, m_form, nullptr});
        QAction* first = actions().isEmpty() ? nullptr : actions().first();
        m_buttons[m_iconButton].action = insertWidget(first, m_iconButton);
    }
    if (!m_captionPanel) {
        m_captionPanel = new QWidget(this);
        const int captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const struct {
            QToolButton** button;
            const char* caption;
            QStyle::StandardPixmap icon;
            void (TMenuToolBar::*click)();
        } captionButtons[] = {
            {&m_minimizeButton, "0", QStyle::SP_TitleBarMinButton, &TMenuToolBar::MinimizeActiveChild},
            {&m_restoreButton, "2", QStyle::SP_TitleBarNormalButton, &TMenuToolBar::RestoreActiveChild},
            {&m_closeButton, "r", QStyle::SP_TitleBarCloseButton, &TMenuToolBar::CloseActiveChild},
        };
        for (const auto& c : captionButtons) {
            auto* button = new QToolButton(m_captionPanel);
            // The captions name the glyphs of the platform's caption-button
            // font; the style's own caption icons draw them here.
            button->setText(QString::fromLatin1(c.caption));
            button->setIcon(style()->standardIcon(c.icon));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setFocusPolicy(Qt::NoFocus);
            // With a title bar height of 20, each caption button is 18 by 17 pixels. Heights under
            // 16 are raised to 16 first.
            button->resize(std::max(captionHeight, 16) - 2, std::max(captionHeight, 16) - 3);
            connect(button, &QToolButton::clicked, this, c.click);
            *c.button = button;
        }
        placeCaptionPanel();
        m_captionPanel->show();
    }
}

// The panel fills the bar from the right edge of its last button, as laid out
// now: the icon button put in at the left moves the others right.
void TMenuToolBar::placeCaptionPanel()
{
    // The layout is activated first so that button geometries already include a newly inserted
    // icon button.
    if (QLayout* bar = layout())
        bar->activate();
    int lastRight = 0;
    for (QToolButton* button : buttons()) {
        if (button->isVisibleTo(this))
            lastRight = std::max(lastRight, button->geometry().right() + 1);
    }
    // In a 600-pixel bar whose last button ends at 239, the panel covers x 240 with width 360.
    m_captionPanel->setGeometry(lastRight, 0, width() - lastRight, height());
    placeCaptionButtons();
}

void TMenuToolBar::placeCaptionButtons()
{
    const int panelWidth = m_captionPanel->width();
    const int w = m_closeButton->width();
    const int top = (m_captionPanel->height() - m_closeButton->height()) / 2;
    // Close sits at the right edge, restore 2 pixels to its left, and minimize touches restore.
    // With a 360-pixel panel and 18-pixel buttons that gives 342, 322 and 304.
    m_closeButton->move(panelWidth - w, top);
    m_restoreButton->move(panelWidth - 2 * w - 2, top);
    m_minimizeButton->move(panelWidth - 3 * w - 2, top);
}

void TMenuToolBar::HideCaptionButtons()
{
    if (m_iconButton) {
        QAction* action = m_buttons.value(m_iconButton).action;
        m_buttons.remove(m_iconButton);
        removeAction(action);
        delete m_iconButton;
        m_iconButton = nullptr;
    }
    // Deleting the panel deletes its three buttons with it, so their pointers are reset as well.
    delete m_captionPanel;
    m_captionPanel = nullptr;
    m_minimizeButton = m_restoreButton = m_closeButton = nullptr;
}

void TMenuToolBar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    if (!m_captionPanel)
        return;
    // The panel's left edge stays where it is, and its width follows the bar.
    m_captionPanel->resize(width() - m_captionPanel->x(), height());
    placeCaptionButtons();
}

bool TMenuToolBar::event(QEvent* event)
{
    // The base class runs first, so the layout is done before the panel is placed.
    const bool handled = QToolBar::event(event);
    // Buttons added, removed or renamed move the panel's left edge.
    if (event->type() == QEvent::LayoutRequest && m_captionPanel)
        placeCaptionPanel();
    return handled;
}

void TMenuToolBar::setButtonVisible(QToolButton* button, bool visible)
{
    // The bar's layout shows and hides its widgets with their actions, so a
    // plain hide() of the button would be undone at the next layout.
    if (QAction* action = m_buttons.value(button).action)
        action->setVisible(visible);
    button->setVisible(visible);
}

void TMenuToolBar::CloseActiveChild()
{
    if (QMdiSubWindow* child = activeChild())
        child->close();
}

void TMenuToolBar::MinimizeActiveChild()
{
    if (QMdiSubWindow* child = activeChild())
        child->showMinimized();
}

void TMenuToolBar::RestoreActiveChild()
{
    if (QMdiSubWindow* child = activeChild())
        child->showNormal();
}

// A hidden form (also one being destroyed, which hides its children first)
// gets no new buttons; showing it builds them.
void TMenuToolBar::childStateChanged(QMdiSubWindow* child)
{
    if (!m_form || !m_form->isVisible())
        return;
    // A child that becomes maximized shows the caption buttons. Otherwise they stay only while the
    // active child is maximized.
    if (child && child->isMaximized()) {
        ShowCaptionButtons();
        return;
    }
    QMdiSubWindow* active = activeChild();
    if (active && active->isMaximized())
        ShowCaptionButtons();
    else
        HideCaptionButtons();
}

void TMenuToolBar::childActivated()
{
    if (!m_form || !m_form->isVisible())
        return;
    if (QMdiArea* area = mdiArea()) {
        for (QMdiSubWindow* child : area->subWindowList())
            hookChild(child);
    }
    if (!mainMenuOf(m_form))
        return;
    // Updates are paused during the rebuild, and the caption buttons come back if they were shown
    // before.
    setUpdatesEnabled(false);
    const bool captionShown = m_captionPanel != nullptr;
    HideCaptionButtons();
    clearBuiltButtons();
    BuildMenuButtons();
    if (captionShown)
        ShowCaptionButtons();
    setUpdatesEnabled(true);
}

void TMenuToolBar::childGone(THook* hook)
{
    auto it = std::find_if(m_hooks.begin(), m_hooks.end(),
                           [hook](const auto& h) { return h.get() == hook; });
    if (it == m_hooks.end())
        return;
    // When the last hooked subwindow goes, the caption buttons go as well.
    if (m_captionPanel && m_hooks.size() == 1)
        HideCaptionButtons();
    // Called from the hook's own slot: it goes once the signal is done.
    it->release()->deleteLater();
    m_hooks.erase(it);
}
