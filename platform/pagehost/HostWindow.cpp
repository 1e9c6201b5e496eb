/*
 * Hosts the page in a scrolled main window. The constructor builds the Page menu and ties the
 * page's resized signal to fitToPage. The submenus are rebuilt each time they open. Sizing and
 * placing run on each show Qt itself sends, and again, queued, when a move reveals a changed
 * frame. Load and Quit go through mayDropPage, which may save through savePage, and openPage sums
 * up the loader's reports in one message box.
 */
#include "HostWindow.h"

#include "RuntimeError.h"

#include "HostLog.h"
#include "MessageBox.h"
#include "ModalForm.h"
#include "Page.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>

namespace pagehost {

HostWindow::HostWindow(Page* page) : m_page(page)
{
    setWindowTitle("pagehost");
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(page);
    setCentralWidget(m_scroll);
    QMenu* pageMenu = menuBar()->addMenu(tr("Pa&ge"));
    m_addMenu = pageMenu->addMenu(tr("&Add control"));
    m_propertiesMenu = pageMenu->addMenu(tr("&Properties"));
    connect(m_addMenu, &QMenu::aboutToShow, this, &HostWindow::fillAddMenu);
    connect(m_propertiesMenu, &QMenu::aboutToShow, this, &HostWindow::fillPropertiesMenu);
    pageMenu->addAction(tr("&Save..."), this, &HostWindow::savePage);
    pageMenu->addAction(tr("&Load..."), this, &HostWindow::loadPage);
    pageMenu->addSeparator();
    pageMenu->addAction(tr("&Quit"), this, &QWidget::close);
    fitToPage();
    connect(page, &Page::resized, this, &HostWindow::fitToPage);
}

void HostWindow::fitToPage()
{
    // The scroll area's frame counts on both sides, and the menu bar's height is added above the
    // page.
    const int frame = 2 * m_scroll->frameWidth();
    QSize wanted = m_page->size() + QSize(frame, frame + menuBar()->sizeHint().height());
    // A smaller page still gets at least 800x600: a 500x300 page yields 800x600. The result is
    // then bounded so that the window plus its frame fits the free area.
    wanted = wanted.expandedTo(QSize(800, 600));
    // The frame size is remembered so that moveEvent can tell when a window manager has changed
    // it.
    m_fittedChrome = chrome();
    if (const QScreen* s = screen())
        wanted = wanted.boundedTo(s->availableGeometry().size() - m_fittedChrome);
    if (wanted != size())
        resize(wanted);
}

void HostWindow::placeOnScreen()
{
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect free = s->availableGeometry();
    const QRect frame = frameGeometry();
    // Each coordinate is clamped so the frame stays inside the free area, and max comes last, so a
    // frame wider than the area keeps to its left edge. With a free area from 0 to 1919, a frame
    // 800 wide at x=1500 moves to 1120.
    const QPoint inside(std::max(free.left(), std::min(frame.left(), free.right() + 1 - frame.width())),
                        std::max(free.top(), std::min(frame.top(), free.bottom() + 1 - frame.height())));
    if (inside != frame.topLeft())
        move(inside);
}

void HostWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events from the window system, such as a restore, do not refit the window.
    if (event->spontaneous())
        return;
    fitToPage();
    placeOnScreen();
}

// A window manager frames the window once it is shown: it is fitted again
// to leave room for the frame.
void HostWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The refit is queued so it runs after this move event has finished, not inside it.
    if (isVisible() && chrome() != m_fittedChrome) {
        QMetaObject::invokeMethod(this, [this] {
            fitToPage();
            placeOnScreen();
        }, Qt::QueuedConnection);
    }
}

void HostWindow::fillAddMenu()
{
    m_addMenu->clear();
    // The registry is read again at each opening, so controls registered meanwhile appear in the
    // menu.
    m_page->loader().reloadRegistry();
    const auto controls = m_page->loader().registry().controls();
    if (controls.isEmpty())
        m_addMenu->addAction(tr("(no control registered)"))->setEnabled(false);
    for (const crt::RegistryEntry& e : controls) {
        const QString progId = e.progId;
        m_addMenu->addAction(progId, this, [this, progId] {
            // Naming, placing and adding may throw RuntimeError. It is shown as a critical message
            // box instead of leaving the slot.
            try {
                const QString name = m_page->nextName(progId);
                const QPointF place = m_page->freePlace();
                crt::Control& c = m_page->addControl(name, progId, place, std::nullopt);
                m_scroll->ensureWidgetVisible(&c, 0, 0);
            } catch (const crt::RuntimeError& err) {
                crt::MsgBox(err.description(), crt::mb::Critical, "pagehost", this);
            }
        });
    }
}

void HostWindow::fillPropertiesMenu()
{
    m_propertiesMenu->clear();
    for (const auto& h : m_page->controls()) {
        HostedControl* hosted = h.get();
        // The actions capture raw control pointers. The menu is cleared and rebuilt each time it
        // opens.
        m_propertiesMenu->addAction(hosted->name, this, [this, hosted] { m_page->openPropertySheet(*hosted); });
    }
    if (m_page->controls().empty())
        m_propertiesMenu->addAction(tr("(no control on the page)"))->setEnabled(false);
}

bool HostWindow::savePage()
{
    QFileDialog dialog(this, tr("Save page"), QString(), tr("Pages (*.page)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("page"));
    // A cancelled dialog returns false, so mayDropPage keeps the page.
    if (crt::showModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().first();
    QString reason;
    // save returns a nonzero error code on failure. The message shows the reason and the code's
    // standard description.
    if (const int error = m_page->save(path, &reason)) {
        crt::MsgBox(tr("The page could not be saved to %1: %2 (%3).")
                            .arg(path, reason, crt::RuntimeError::standardDescription(error)),
                    crt::mb::Critical, "pagehost", this);
        return false;
    }
    return true;
}

void HostWindow::loadPage()
{
    // The question comes before the file dialog, so Cancel leaves the page untouched.
    if (!mayDropPage())
        return;
    QFileDialog dialog(this, tr("Load page"), QString(), tr("Pages (*.page)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (crt::showModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        openPage(dialog.selectedFiles().first());
}

namespace {

QString count(qsizetype n, const char* one, const char* many)
{
    return QString("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// A path as a message names it: a long one keeps its start and its end.
QString shownPath(const QString& path)
{
    // 60 characters, "…" and 99 characters make 160, the same as the longest path shown in full.
    return path.size() <= 160 ? path : path.left(60) + QChar(0x2026) + path.right(99);
}

// The reports listed in a load's message, one a line, up to a number a
// reader goes through.
QString reportList(const QList<LoadReport>& reports)
{
    // Reports past the first 1000 are summed up as "and N more".
    constexpr qsizetype listed = 1000;
    QStringList lines;
    for (qsizetype i = 0; i < std::min(reports.size(), listed); ++i)
        lines << reports[i].toString();
    if (reports.size() > listed)
        lines << QString("and %1 more").arg(reports.size() - listed);
    return lines.join('\n');
}

}

void HostWindow::openPage(const QString& path)
{
    const Page::LoadResult loaded = m_page->load(path);
    if (!loaded.loaded) {
        crt::MsgBox(tr("The page could not be loaded from %1: %2.").arg(shownPath(path), loaded.error),
                    crt::mb::Critical, "pagehost", this);
        return;
    }
    const QList<LoadReport> reports = loaded.reports();
    if (reports.isEmpty())
        return;
    const int controls = loaded.controlsLeftOut();
    // With 3 reports, one of them a control, the parts read "1 control and 2 other lines". With no
    // controls they read "3 lines".
    const qsizetype others = reports.size() - controls;
    QStringList parts;
    if (controls)
        parts << count(controls, "control", "controls");
    if (others)
        parts << count(others, controls ? "other line" : "line", controls ? "other lines" : "lines");
    crt::MessageBoxRequest box;
    box.prompt = tr("Parts of %1 could not be loaded and were left out: %2. Saving the page leaves them out of the "
                    "file. The details name each by its line.")
                         .arg(shownPath(path), parts.join(tr(" and ")));
    box.details = reportList(reports);
    box.buttons = crt::mb::Exclamation;
    box.title = "pagehost";
    box.parent = this;
    crt::MsgBox(box);
}

bool HostWindow::mayDropPage()
{
    // There is no question when asking is turned off or the page is unchanged.
    if (!m_askToSave || !m_page->isChanged())
        return true;
    // Cancel, and any answer other than Yes or No, keeps the page.
    switch (crt::MsgBox(tr("Save changes to the page?"), crt::mb::YesNoCancel | crt::mb::Question, "pagehost", this)) {
    case crt::mb::Yes:
        // Yes lets the page go only when the save succeeded.
        return savePage();
    case crt::mb::No:
        return true;
    default:
        return false;
    }
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    // An ignored close event keeps the window open.
    if (mayDropPage())
        event->accept();
    else
        event->ignore();
}

}
