#include "Page.h"

#include "HostLog.h"
#include "PropertySheet.h"
#include "Variant.h"

#include <QEvent>

namespace pagehost {

class PageSite : public crt::ControlSite {
public:
    PageSite(Page& page, QString name) : m_page(page), m_name(std::move(name)) {}
    void propertyChanged(crt::Control&, const QString& property) override
    {
        printLine(QString("changed %1.%2").arg(m_name, property));
    }
    crt::FontRef ambientFont() const override { return m_page.ambientFont(); }

private:
    Page& m_page;
    QString m_name;
};

namespace {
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
    double lowest = -1;
    for (const auto& h : m_controls) {
        const double bottom = h->top + h->control->heightTwips();
        if (bottom > lowest) {
            lowest = bottom;
            place = QPointF(h->left, bottom + margin);
        }
    }
    return place;
}

bool Page::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        fitControls();
    return QWidget::eventFilter(watched, event);
}

Page::~Page()
{
    clear();
}

crt::Control& Page::addControl(const QString& name, const QString& progId, double left, double top,
                               double width, double height, const crt::PropertyBag* stored, bool visible)
{
    if (find(name))
        throw crt::RuntimeError(0, "a control of that name is on the page");
    crt::checkGeometryTwips(left, top, width, height);
    crt::checkPictureSizeTwips(width, height);
    auto hosted = std::make_unique<HostedControl>();
    hosted->name = name;
    hosted->progId = progId;
    hosted->left = left;
    hosted->top = top;
    hosted->site = std::make_unique<PageSite>(*this, name);
    crt::Control* control = m_loader.createControl(progId, this);
    hosted->control = control;
    control->setObjectName(name);
    control->setSite(hosted->site.get());
    connect(control, &crt::Control::eventRaised, this, [name](crt::ControlEvent& e) {
        QString line = QString("event %1.%2").arg(name, e.name.isEmpty() ? QString::number(e.number) : e.name);
        for (const QVariant& arg : e.args)
            line += ' ' + crt::displayText(arg);
        printLine(line);
    });
    if (stored) {
        crt::PropertyBag bag = *stored;
        control->ReadProperties(bag);
    }
    control->setSizeTwips(width, height);
    control->move(crt::toPixels(left), crt::toPixels(top));
    control->setVisible(visible);
    m_controls.push_back(std::move(hosted));
    control->installEventFilter(this);
    fitControls();
    return *control;
}

HostedControl* Page::find(const QString& name)
{
    for (const auto& h : m_controls) {
        if (h->name.compare(name, Qt::CaseInsensitive) == 0)
            return h.get();
    }
    return nullptr;
}

QString Page::nextName(const QString& progId) const
{
    const QString base = progId.section('.', -1);
    for (int i = 1;; ++i) {
        const QString name = base + QString::number(i);
        bool taken = false;
        for (const auto& h : m_controls)
            taken = taken || h->name.compare(name, Qt::CaseInsensitive) == 0;
        if (!taken)
            return name;
    }
}

void Page::clear()
{
    for (const auto& h : m_controls) {
        h->control->removeEventFilter(this);
        delete h->control;  // before its site
    }
    m_controls.clear();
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
        e.width = h->control->widthTwips();
        e.height = h->control->heightTwips();
        e.visible = h->control->isVisibleTo(this);
        h->control->WriteProperties(e.bag);
        out << e;
    }
    return out;
}

int Page::save(const QString& path)
{
    return writePageFile(path, entries());
}

bool Page::load(const QString& path, QString* error)
{
    const auto page = readPageFile(path, error);
    if (!page)
        return false;
    clear();
    for (const PageEntry& e : *page) {
        try {
            addControl(e.name, e.progId, e.left, e.top, e.width, e.height, &e.bag, e.visible);
        } catch (const crt::RuntimeError& err) {
            printError(e.name, err.number(), err.description());
        }
    }
    return true;
}

crt::PropertySheet* Page::openPropertySheet(HostedControl& hosted)
{
    auto* sheet = new crt::PropertySheet({hosted.control}, m_loader.createPagesFor(hosted.progId), this);
    sheet->setWindowFlag(Qt::Window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(hosted.name + " Properties");
    sheet->show();
    return sheet;
}

}
