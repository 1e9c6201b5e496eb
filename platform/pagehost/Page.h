#pragma once
// The page: the widget on which the hosted controls sit, each under a name,
// with its site. The page creates controls through the registry (a
// ControlLoader), sites them, runs their life cycle (create, ReadProperties
// for a stored control, size, show), keeps their geometry in twips, saves
// and loads them as a page file, and reports what they tell it: every event
// as "event NAME.Event ARG...", every notification as "changed NAME.Prop"
// (HostLog). The page owns its controls and their sites; the loader outlives
// them.
//
// A name keeps the rule of isControlName (ControlName.h); addControl refuses
// any other with error 380.
//
// Names are found without regard to case: through a table keyed by the
// name's case folding (QString::toCaseFolded), the folding of a case-blind
// QString compare.
//
// The page knows whether it changed since it was last saved or loaded: a
// control added, a property sheet's OK or Apply, and every notification a
// control sends once it is on the page change it; what a control notifies
// while it is created or loaded does not, and is not reported; nor is an
// event a control raises then, or while a page file is loaded.

#include "Control.h"
#include "ControlLoader.h"
#include "PageFile.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>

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

    // Throws RuntimeError 429 when the class cannot be created. Without a
    // size the control keeps the designed size its class gives itself.
    crt::Control& addControl(const QString& name, const QString& progId, QPointF place,
                             std::optional<QSizeF> size, const crt::PropertyBag* stored = nullptr,
                             bool visible = true);
    HostedControl* find(const QString& name) const;
    const std::vector<std::unique_ptr<HostedControl>>& controls() const { return m_controls; }
    QString nextName(const QString& progId) const;
    void clear();

    QList<PageEntry> entries();
    // 0, or the runtime error number; `reason` then gets the system's reason.
    int save(const QString& path, QString* reason = nullptr);

    struct LoadResult {
        bool loaded = false;   // false: the file is no page, nothing was replaced
        QString error;         // why not, naming no file
        int errorNumber = 0;   // its runtime error
        QList<LoadReport> skipped;   // per part of the file that could not be read
        QList<LoadReport> refused;   // per control read that the page could not take

        QList<LoadReport> reports() const;   // both, in the order of their lines
        int controlsLeftOut() const;
    };
    // Replaces the page's controls; controls that cannot be created (a name
    // isControlName refuses among them) are reported (printed as errors) and
    // left out.
    LoadResult load(const QString& path);

    bool isChanged() const { return m_changed; }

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
    friend class PageSite;
    void controlChanged();

    crt::ControlLoader& m_loader;
    crt::FontRef m_font;
    std::vector<std::unique_ptr<HostedControl>> m_controls;
    QHash<QString, HostedControl*> m_byName;   // by the name's case folding
    bool m_changed = false;
    bool m_adding = false;    // a control is being created and loaded
    bool m_loading = false;   // a page file is being loaded
};

// One "error FILE N REASON" line for a page that did not load, else one
// "error FILE 53 line ..." per part of the file left out.
void printLoadErrors(const QString& path, const Page::LoadResult& result);

}
