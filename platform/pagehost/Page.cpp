/*
 * Hosts controls on a widget: each control is created through the loader and kept in a
 * HostedControl with a PageSite, which passes the control's notifications back to be printed and
 * to mark the page changed. addControl checks its input, creates and wires the control, and
 * restores its bag, size and place. Only then does it register the control under its case-folded
 * name and filter its events, so that a later move or resize refits the page. The flags m_adding
 * and m_loading silence change marking and event printing during creation and loading. load clears
 * the page, adds each entry while catching refusals, then fits the page once; save writes what
 * entries collects.
 */
#include "Page.h"

#include "ControlName.h"
#include "HostLog.h"
#include "PropertySheet.h"
#include "Variant.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace pagehost {

// The site a control reports to once it is on the page; it also lends the control the page's
// ambient font.
class PageSite : public crt::ControlSite {
public:
    PageSite(Page& page, QString name) : m_page(page), m_name(std::move(name)) {}
    void propertyChanged(crt::Control&, const QString& property) override
    {
        // What the control notifies while it is created and loaded is no change.
        if (m_page.m_adding)
            return;
        printLine(QString("changed %1.%2").arg(m_name, property));
        m_page.controlChanged();
    }
    crt::FontRef ambientFont() const override { return m_page.ambientFont(); }

private:
    Page& m_page;
    QString m_name;
};

namespace {
// In pixels; fitControls never shrinks the page below this size.
const QSize kSmallestPage(640, 480);
}

Page::Page(crt::ControlLoader& loader, QWidget* parent)
    : QWidget(parent), m_loader(loader), m_font(crt::StdFont::create())
{
    setAutoFillBackground(true);
    resize(kSmallestPage);
}

void Page::fitControls()
{
    // load fits the page once after its last control, not once per control.
    if (m_loading)
        return;
    // The page rect starts at 640x480 and takes in each control: a control at (600,400) sized
    // 100x100 makes it 700x500.
    QRect used(QPoint(0, 0), kSmallestPage);
    for (const auto& h : m_controls)
        used |= h->control->geometry();
    if (used.size() != size()) {
        resize(used.size());
        emit resized();
    }
}

QPointF Page::freePlace() const
{
    constexpr double margin = 120;
    QPointF place(margin, margin);
    // Starting below zero lets the first control win even at bottom 0; with strict >, a tie keeps
    // the earlier control.
    double lowest = -1;
    for (const auto& h : m_controls) {
        const double bottom = h->top + h->control->heightTwips();
        if (bottom > lowest) {
            lowest = bottom;
            // A control with top 120 and height 1800 gives a place at its left edge and y = 1920 +
            // 120 = 2040.
            place = QPointF(h->left, bottom + margin);
        }
    }
    return place;
}

bool Page::eventFilter(QObject* watched, QEvent* event)
{
    // addControl installs this filter on each control, so moving or resizing any control refits
    // the page.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        fitControls();
    return QWidget::eventFilter(watched, event);
}

Page::~Page()
{
    clear();
}

crt::Control& Page::addControl(const QString& name, const QString& progId, QPointF place,
                               std::optional<QSizeF> size, const crt::PropertyBag* stored, bool visible)
{
    // Every check runs before anything is created, so a refusal leaves the page as it was.
    if (!isControlName(name))
        throw crt::RuntimeError(crt::err::InvalidPropertyValue, "not a control name");
    if (find(name))
        throw crt::RuntimeError(0, "a control of that name is on the page");
    crt::checkPositionTwips(place.x(), place.y());
    if (size) {
        crt::checkSizeTwips(size->width(), size->height());
        crt::checkPictureSizeTwips(size->width(), size->height());
    }
    // What the control notifies while it is created and loaded changes nothing.
    const QScopedValueRollback adding(m_adding, true);
    auto hosted = std::make_unique<HostedControl>();
    hosted->name = name;
    hosted->progId = progId;
    hosted->left = place.x();
    hosted->top = place.y();
    hosted->site = std::make_unique<PageSite>(*this, name);
    // Removed whole, before its site, when it cannot be set up.
    std::unique_ptr<crt::Control> owned(m_loader.createControl(progId, this));
    crt::Control* control = owned.get();
    hosted->control = control;
    control->setObjectName(name);
    control->setSite(hosted->site.get());
    // The name is captured by value for the connection's lifetime.
    connect(control, &crt::Control::eventRaised, this, [this, name](crt::ControlEvent& e) {
        // What a control raises while it is created and loaded is not printed.
        if (m_adding || m_loading)
            return;
        // An event without a name is shown by its number.
        QString line = QString("event %1.%2").arg(name, e.name.isEmpty() ? QString::number(e.number) : e.name);
        for (const QVariant& arg : e.args)
            line += ' ' + crt::displayText(arg);
        printLine(line);
    });
    if (stored) {
        // stored is const, so the control reads a copy.
        crt::PropertyBag bag = *stored;
        control->ReadProperties(bag);
    }
    if (size)
        control->setSizeTwips(size->width(), size->height());
    control->move(crt::toPixels(place.x()), crt::toPixels(place.y()));
    control->setVisible(visible);
    // A page file loads its controls without returning to the event loop,
    // and Qt searches all posted events anew for each request a widget posts:
    // what the new widgets posted (polish, layout, update) is delivered now.
    if (m_loading)
        QCoreApplication::sendPostedEvents();
    // The control is registered only once every step above has succeeded; release then hands it to
    // the page, which deletes it in clear.
    m_byName.insert(name.toCaseFolded(), hosted.get());
    m_controls.push_back(std::move(hosted));
    owned.release();
    control->installEventFilter(this);
    fitControls();
    // This also happens during load, which resets the flag at its end.
    m_changed = true;
    return *control;
}

HostedControl* Page::find(const QString& name) const
{
    return m_byName.value(name.toCaseFolded());
}

QString Page::nextName(const QString& progId) const
{
    // "SampleCtl.Gauge" gives "Gauge1", or "Gauge2" if a control already has that name in any
    // case.
    const QString base = progId.section('.', -1);
    for (int i = 1;; ++i) {
        const QString name = base + QString::number(i);
        if (!find(name))
            return name;
    }
}

void Page::controlChanged()
{
    if (!m_adding)
        m_changed = true;
}

void Page::clear()
{
    for (const auto& h : m_controls) {
        h->control->removeEventFilter(this);
        delete h->control;  // before its site
    }
    m_controls.clear();
    m_byName.clear();
}

QList<PageEntry> Page::entries()
{
    QList<PageEntry> out;
    for (const auto& h : m_controls) {
        PageEntry e;
        e.progId = h->progId;
        e.name = h->name;
        e.left = h->left;
        e.top = h->top;
        // Size is read live from the control, while left and top are the values stored when it was
        // added.
        e.width = h->control->widthTwips();
        e.height = h->control->heightTwips();
        // Measured relative to the page, so a hidden page still saves its visible controls as
        // visible.
        e.visible = h->control->isVisibleTo(this);
        h->control->WriteProperties(e.bag);
        out << e;
    }
    return out;
}

int Page::save(const QString& path, QString* reason)
{
    const int error = writePageFile(path, entries(), reason);
    // A failed save leaves the page marked as changed.
    if (!error)
        m_changed = false;
    return error;
}

Page::LoadResult Page::load(const QString& path)
{
    LoadResult result;
    const auto page = readPageFile(path, &result.error, &result.errorNumber);
    // A file that does not read replaces nothing.
    if (!page)
        return result;
    clear();
    // The rollback restores the flag if an exception escapes; it is cleared by hand below so that
    // fitControls runs.
    const QScopedValueRollback loading(m_loading, true);   // the page is fitted once, below
    for (const PageEntry& e : page->entries) {
        try {
            addControl(e.name, e.progId, QPointF(e.left, e.top), QSizeF(e.width, e.height), &e.bag, e.visible);
        } catch (const crt::RuntimeError& err) {
            // A refused control is printed here and recorded with its Begin line as both the line
            // and the block.
            printError(readableText(e.name, 40), err.number(), readableText(err.description(), 120));
            result.refused << LoadReport{e.line, e.line, e.name, err.description(), QString()};
        }
    }
    m_loading = false;
    fitControls();
    result.loaded = true;
    result.skipped = page->skipped;
    m_changed = false;
    return result;
}

QList<LoadReport> Page::LoadResult::reports() const
{
    QList<LoadReport> all = skipped + refused;
    // A stable sort keeps skipped reports before refused ones that share a line.
    std::stable_sort(all.begin(), all.end(), [](const LoadReport& a, const LoadReport& b) { return a.line < b.line; });
    return all;
}

int Page::LoadResult::controlsLeftOut() const
{
    // Skipped reports with block 0 left out a line, not a control, so they are not counted.
    return int(std::count_if(skipped.begin(), skipped.end(), [](const LoadReport& r) { return r.block > 0; })
               + refused.size());
}

void printLoadErrors(const QString& path, const Page::LoadResult& result)
{
    if (!result.loaded) {
        printError(path, result.errorNumber, result.error);
        return;
    }
    // Refused controls are not printed here because load already printed them.
    for (const LoadReport& report : result.skipped)
        printError(path, crt::err::FileNotFound, report.toString());
}

crt::PropertySheet* Page::openPropertySheet(HostedControl& hosted)
{
    // The sheet is parented to the page but shown as its own window, and deletes itself when
    // closed.
    auto* sheet = new crt::PropertySheet({hosted.control}, m_loader.createPagesFor(hosted.progId), this);
    sheet->setWindowFlag(Qt::Window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(hosted.name + " Properties");
    connect(sheet, &crt::PropertySheet::applied, this, [this] { m_changed = true; });
    sheet->show();
    return sheet;
}

}
