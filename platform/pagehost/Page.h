#pragma once
// The page: the widget on which the hosted controls sit, each under a name,
// with its site. The page creates controls through the registry (a
// ControlLoader), sites them, runs their life cycle (create, ReadProperties
// for a stored control, size, show), keeps their geometry in twips, saves
// and loads them as a page file, and reports what they tell it: every event
// as "event NAME.Event ARG...", every notification as "changed NAME.Prop"
// (HostLog). The page owns its controls and their sites; the loader outlives
// them.

#include "Control.h"
#include "ControlLoader.h"
#include "PageFile.h"

#include <QList>
#include <QPointF>
#include <QWidget>

#include <memory>

namespace crt {
class PropertySheet;
}

namespace pagehost {

class PageSite;

struct HostedControl {
    QString name;
    QString progId;
    crt::Control* control = nullptr;
    std::unique_ptr<PageSite> site;
    double left = 0;
    double top = 0;
};

class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(crt::ControlLoader& loader, QWidget* parent = nullptr);
    ~Page() override;

    crt::ControlLoader& loader() { return m_loader; }
    crt::FontRef ambientFont() const { return m_font; }

    // Throws RuntimeError 429 when the class cannot be created.
    crt::Control& addControl(const QString& name, const QString& progId, double left, double top,
                             double width, double height, const crt::PropertyBag* stored = nullptr,
                             bool visible = true);
    HostedControl* find(const QString& name);
    const std::vector<std::unique_ptr<HostedControl>>& controls() const { return m_controls; }
    QString nextName(const QString& progId) const;
    void clear();

    QList<PageEntry> entries();
    int save(const QString& path);   // 0, or the runtime error number
    // Replaces the page's controls; controls that cannot be created are
    // reported and left out.
    bool load(const QString& path, QString* error);

    crt::PropertySheet* openPropertySheet(HostedControl& hosted);

    // Where a control added by hand goes, in twips: below the lowest control,
    // at that control's left edge (a margin on an empty page).
    QPointF freePlace() const;

    // The page grows to hold every control (never below its first size).
    void fitControls();

signals:
    void resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    crt::ControlLoader& m_loader;
    crt::FontRef m_font;
    std::vector<std::unique_ptr<HostedControl>> m_controls;
};

}
