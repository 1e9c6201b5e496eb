#include "HostWindow.h"

#include "RuntimeError.h"

#include "HostLog.h"
#include "MessageBox.h"
#include "Page.h"

#include <QFileDialog>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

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
    resize(800, 600);
    connect(page, &Page::resized, this, &HostWindow::fitToPage);
}

void HostWindow::fitToPage()
{
    const int frame = 2 * m_scroll->frameWidth();
    QSize wanted = m_page->size() + QSize(frame, frame + menuBar()->sizeHint().height());
    wanted = wanted.expandedTo(QSize(800, 600));
    if (const QScreen* s = screen()) {
        const QRect free = s->availableGeometry();
        const QSize chrome = frameGeometry().size() - size();
        wanted = wanted.boundedTo(free.size() - chrome);
    }
    if (wanted != size())
        resize(wanted);
}

void HostWindow::fillAddMenu()
{
    m_addMenu->clear();
    m_page->loader().reloadRegistry();
    const auto controls = m_page->loader().registry().controls();
    if (controls.isEmpty())
        m_addMenu->addAction(tr("(no control registered)"))->setEnabled(false);
    for (const crt::RegistryEntry& e : controls) {
        const QString progId = e.progId;
        m_addMenu->addAction(progId, this, [this, progId] {
            try {
                const QString name = m_page->nextName(progId);
                const QPointF place = m_page->freePlace();
                crt::Control& c = m_page->addControl(name, progId, place.x(), place.y(), 0, 0);
                // A new control keeps its designed size.
                c.setSizeTwips(c.widthTwips() > 0 ? c.widthTwips() : 2400, c.heightTwips() > 0 ? c.heightTwips() : 1800);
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
        m_propertiesMenu->addAction(hosted->name, this, [this, hosted] { m_page->openPropertySheet(*hosted); });
    }
    if (m_page->controls().empty())
        m_propertiesMenu->addAction(tr("(no control on the page)"))->setEnabled(false);
}

void HostWindow::savePage()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Save page"), QString(), tr("Pages (*.page)"));
    if (path.isEmpty())
        return;
    if (const int error = m_page->save(path))
        crt::MsgBox(crt::RuntimeError::standardDescription(error), crt::mb::Critical, "pagehost", this);
}

void HostWindow::loadPage()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Load page"), QString(), tr("Pages (*.page)"));
    QString error;
    if (!path.isEmpty() && !m_page->load(path, &error))
        crt::MsgBox(error, crt::mb::Critical, "pagehost", this);
}

}
