#pragma once
// Whether a shown window draws each of its texts whole. The check walks the
// window and reports every label, button, check box, option button,
// group-box title and closed combo box (its widest entry) whose text
// (mnemonic "&" removed, each line on its own) is wider or taller than the
// room the style gives that kind of widget, or whose text, as aligned in that
// room, leaves the window or reaches into another visible widget (into the
// text of a widget with text, else its rectangle; a bare frame only by its
// edge). Texts a caller draws itself (windowless labels, custom buttons) are
// handed in as drawn texts. Before measuring, each designed family must
// resolve to the face that stands for it, so that a machine without the
// faces fails with a clear message rather than with cut texts; the window is
// measured at 96 logical DPI, the resolution the forms were laid out at.
// VX_WHOLE_TEXT_DEBUG=1 prints each text's rectangle and room;
// VX_WHOLE_TEXT_GRABS=folder keeps a grab of each window checked.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <vector>

namespace wholetext {

// The designed families and the faces that draw them on Linux.
inline const std::map<QString, QString>& designedFaces()
{
    static const std::map<QString, QString> faces{
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
    };
    return faces;
}

// A text the caller draws itself: in `rect` of `host` (host coordinates),
// lines as given. An item without text is an obstacle only.
struct DrawnText {
    const QObject* item = nullptr;   // what the text belongs to, for exclusions and names
    QWidget* host = nullptr;
    QRect rect;                      // the room, on the host
    QStringList lines;               // as drawn, mnemonics already removed
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QString name;
};

struct Options {
    // Widgets (or drawn items) that show data, each with its reason: their
    // texts are not checked, but stay obstacles for their neighbours.
    QHash<const QObject*, QString> data;
    // Widgets drawn in a system font rather than a designed one: fit checked,
    // face not.
    QHash<const QObject*, QString> systemFont;
    // Widgets that draw on a part of their rectangle only (a picture of
    // ticks at one edge): that part, in the widget's coordinates.
    QHash<const QObject*, QRect> drawnPart;
    std::vector<DrawnText> drawn;
};

// Saves a grab of the window as NAME.png in VX_WHOLE_TEXT_GRABS, when set.
inline void keepGrab(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("VX_WHOLE_TEXT_GRABS");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        window->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

inline QString withoutMnemonic(QString text)
{
    return text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
}

namespace detail {

struct Entry {
    const QObject* item = nullptr;
    QWidget* widget = nullptr;   // the widget, or the host of a drawn text
    QString name;
    QRect textRect;              // window coordinates; for obstacles their rectangle
    QRect room;                  // window coordinates: the room the text has
    bool hasText = false;
    bool checked = false;        // a designed text to check
    QRect hollow = {};           // a frame's empty inside, where texts may stand
};

inline QString nameOf(const QObject* o, const QString& text)
{
    QString n = o->objectName();
    if (n.isEmpty())
        n = QString::fromLatin1(o->metaObject()->className());
    return text.isEmpty() ? n : n + QStringLiteral(" \"") + text + u'"';
}

// A designed family that does not resolve to its face: the machine lacks it.
inline QString missingFace(const QFont& font)
{
    const auto found = designedFaces().find(font.family());
    if (found == designedFaces().end())
        return QString();
    const QString face = QFontInfo(font).family();
    if (face == found->second)
        return QString();
    return QStringLiteral("\"%1\" resolves to \"%2\", not \"%3\": is the face installed?")
        .arg(font.family(), face, found->second);
}

// A designed text drawn in no designed family.
inline QString undesignedFont(const QFont& font, const QString& name)
{
    if (designedFaces().count(font.family()))
        return QString();
    return name + QStringLiteral(": drawn in \"%1\", no designed face").arg(font.family());
}

// The rectangle the text takes when aligned in `room`.
inline QRect layOut(const QFontMetrics& fm, const QRect& room, Qt::Alignment alignment, const QStringList& lines,
                    bool wrap)
{
    if (wrap)
        return fm.boundingRect(room, int(alignment) | Qt::TextWordWrap, lines.join(u'\n'));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    const QSize size(width, fm.height() + std::max<qsizetype>(0, lines.size() - 1) * fm.lineSpacing());
    return QStyle::alignedRect(Qt::LeftToRight, alignment, size, room);
}

inline bool isTextKind(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QComboBox*>(w);
}

// Widgets that are one thing on screen although built of children.
inline bool isCompound(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QTabBar*>(w);
}

struct Measure {
    QRect room;        // widget coordinates
    QRect text;        // widget coordinates
    QString shown;
    QFont font;
    bool ok = false;   // a text to measure
};

inline Measure measure(QWidget* w)
{
    Measure m;
    QStyle* style = w->style();
    const QFontMetrics fm = w->fontMetrics();
    m.font = w->font();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return m;
        QString text = label->text();
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return m;
        if (label->buddy())
            text = withoutMnemonic(text);
        m.shown = text;
        const int margin = label->margin();
        m.room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        if (label->indent() > 0) {
            const Qt::Alignment a = label->alignment();
            if (a & Qt::AlignLeft) m.room.setLeft(m.room.left() + label->indent());
            if (a & Qt::AlignRight) m.room.setRight(m.room.right() - label->indent());
            if (a & Qt::AlignTop) m.room.setTop(m.room.top() + label->indent());
            if (a & Qt::AlignBottom) m.room.setBottom(m.room.bottom() - label->indent());
        }
        m.text = layOut(fm, m.room, label->alignment(), text.split(u'\n'), label->wordWrap());
        m.ok = true;
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        if (box->isEditable() || box->count() == 0)
            return m;
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.editable = false;
        opt.frame = box->hasFrame();
        opt.currentText = box->currentText();
        opt.subControls = QStyle::SC_All;
        // A designed list may show any of its entries: measure the widest.
        m.shown = box->currentText();
        for (int i = 0; i < box->count(); ++i)
            if (fm.horizontalAdvance(box->itemText(i)) > fm.horizontalAdvance(m.shown))
                m.shown = box->itemText(i);
        m.room = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box).adjusted(1, 0, -1, 0);
        m.text = layOut(fm, m.room, Qt::AlignLeft | Qt::AlignVCenter, {m.shown}, false);
        m.ok = true;
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (group->title().isEmpty())
            return m;
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = group->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (group->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        m.shown = withoutMnemonic(group->title());
        // The title's room is the box; the style places the label in it.
        m.room = group->rect();
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        m.text = layOut(fm, label, Qt::AlignCenter, {m.shown}, false);
        m.ok = true;
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text().isEmpty())
            return m;
        m.shown = withoutMnemonic(button->text());
        const QStringList lines = m.shown.split(u'\n');
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            const bool check = qobject_cast<QCheckBox*>(w);
            m.room = style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                           &opt, w);
            if (!opt.icon.isNull())
                m.room.setLeft(m.room.left() + opt.iconSize.width() + 4);
            m.text = layOut(fm, m.room, Qt::AlignLeft | Qt::AlignVCenter, lines, false);
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            if (push->isDefault() || push->autoDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
            m.room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, w);
            if (!opt.icon.isNull())
                m.room.setLeft(m.room.left() + opt.iconSize.width() + 4);
            m.text = layOut(fm, m.room, Qt::AlignCenter, lines, false);
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return m;
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
            m.room = tool->rect().adjusted(frame, frame, -frame, -frame);
            if (!opt.icon.isNull() && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
                m.room.setLeft(m.room.left() + opt.iconSize.width() + 4);
            if (!opt.icon.isNull() && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
                m.room.setTop(m.room.top() + opt.iconSize.height() + 3);
            m.text = layOut(fm, m.room, Qt::AlignCenter, lines, false);
        } else {
            return m;
        }
        m.ok = true;
    }
    return m;
}

struct Fonts {
    QStringList missing;      // faces the machine lacks
    QStringList undesigned;   // designed texts in no designed family
    void check(const QFont& font, const QString& name, bool faceChecked)
    {
        const QString m = missingFace(font);
        if (!m.isEmpty() && !missing.contains(m))
            missing << m;
        if (faceChecked) {
            const QString u = undesignedFont(font, name);
            if (!u.isEmpty())
                undesigned << u;
        }
    }
};

inline void collect(QWidget* window, QWidget* w, const Options& options, std::vector<Entry>& entries,
                    Fonts& fonts)
{
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->isWindow())
            continue;
        const bool drawnByCaller = std::any_of(options.drawn.begin(), options.drawn.end(),
                                               [child](const DrawnText& d) { return d.item == child; });
        if (drawnByCaller)
            continue;
        const QRect geometry(child->mapTo(window, QPoint(0, 0)), child->size());
        if (options.drawnPart.contains(child)) {
            entries.push_back({child, child, nameOf(child, {}),
                               options.drawnPart.value(child).translated(geometry.topLeft()), {}, false, false});
            continue;
        }
        if (isTextKind(child)) {
            const Measure m = measure(child);
            const bool data = options.data.contains(child);
            if (m.ok) {
                Entry e{child, child, nameOf(child, m.shown), m.text.translated(geometry.topLeft()),
                        m.room.translated(geometry.topLeft()), true, !data};
                if (qobject_cast<QGroupBox*>(child))
                    e.room = e.textRect;   // the style fits the title's room to it; the box must hold it
                if (e.checked)
                    fonts.check(m.font, e.name, !options.systemFont.contains(child));
                entries.push_back(e);
            } else if (!qobject_cast<QGroupBox*>(child)) {
                // An empty label or button shows nothing; a picture does.
                auto* label = qobject_cast<QLabel*>(child);
                if (label ? !label->text().isEmpty() || !label->pixmap().isNull() : true)
                    entries.push_back({child, child, nameOf(child, {}), geometry, {}, false, false});
            }
            if (qobject_cast<QGroupBox*>(child))
                collect(window, child, options, entries, fonts);
            continue;
        }
        const bool container = !isCompound(child)
            && !child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
        if (container) {
            collect(window, child, options, entries, fonts);
            continue;
        }
        Entry e{child, child, nameOf(child, {}), geometry, {}, false, false};
        // A bare frame (a bevel) draws its edge only.
        auto* frame = qobject_cast<QFrame*>(child);
        if (frame && frame->metaObject() == &QFrame::staticMetaObject && frame->frameShape() != QFrame::NoFrame)
            e.hollow = frame->contentsRect().translated(geometry.topLeft());
        entries.push_back(e);
    }
}

inline bool isAncestor(const QWidget* ancestor, const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p == ancestor)
            return true;
    return false;
}

} // namespace detail

// The faults found, one line each; empty when every designed text is whole.
// A designed family that does not resolve to its face is reported alone,
// before any measuring.
inline QStringList cutTexts(QWidget* window, const Options& options = {})
{
    using namespace detail;
    if (window->logicalDpiX() != 96 || window->logicalDpiY() != 96)
        return {QStringLiteral("measured at %1 x %2 logical DPI, not 96 (set QT_FONT_DPI=96)")
                    .arg(window->logicalDpiX())
                    .arg(window->logicalDpiY())};
    std::vector<Entry> entries;
    Fonts fonts;
    collect(window, window, options, entries, fonts);
    for (const DrawnText& d : options.drawn) {
        if (!d.host->isVisible())
            continue;
        const QPoint origin = d.host->mapTo(window, QPoint(0, 0));
        if (d.lines.join(QString()).isEmpty()) {
            entries.push_back({d.item, d.host, d.name, d.rect.translated(origin), {}, false, false});
            continue;
        }
        const QFontMetrics fm(d.font, d.host);
        Entry e{d.item, d.host, d.name + QStringLiteral(" \"") + d.lines.join(u' ') + u'"',
                layOut(fm, d.rect, d.alignment, d.lines, false).translated(origin), d.rect.translated(origin), true,
                !options.data.contains(d.item)};
        if (e.checked)
            fonts.check(d.font, e.name, !options.systemFont.contains(d.item));
        entries.push_back(e);
    }
    if (!fonts.missing.isEmpty())
        return fonts.missing;

    QStringList faults = fonts.undesigned;
    const QRect windowRect = window->rect();
    for (const Entry& e : entries) {
        if (!e.checked)
            continue;
        const QRect& room = e.room;
        const QRect& text = e.textRect;
        if (qEnvironmentVariableIsSet("VX_WHOLE_TEXT_DEBUG"))
            qDebug("%s: text %d,%d %dx%d room %d,%d %dx%d", qPrintable(e.name), text.x(), text.y(), text.width(),
                   text.height(), room.x(), room.y(), room.width(), room.height());
        if (text.width() > room.width())
            faults << e.name + QStringLiteral(": %1 px wide in %2 px").arg(text.width()).arg(room.width());
        if (text.height() > room.height())
            faults << e.name + QStringLiteral(": %1 px high in %2 px").arg(text.height()).arg(room.height());
        // Clipped by the window or by any widget it lies in.
        for (const QWidget* p = e.widget; p; p = p == window ? nullptr : p->parentWidget()) {
            if (p == e.item && p != window)
                continue;   // its own room, measured above
            const QRect clip = p == window ? windowRect : QRect(p->mapTo(window, QPoint(0, 0)), p->size());
            if (!clip.contains(text)) {
                faults << e.name + QStringLiteral(": leaves %1").arg(p == window ? QStringLiteral("the window")
                                                                                  : nameOf(p, {}));
                break;
            }
        }
        for (const Entry& other : entries) {
            if (&other == &e || other.item == e.item)
                continue;
            if (!other.hasText && isAncestor(other.widget, e.widget))
                continue;
            if (!other.hollow.isNull() && other.hollow.contains(text))
                continue;
            if (text.intersects(other.textRect)) {
                // Report a pair of checked texts once.
                if (other.checked && &other < &e)
                    continue;
                faults << e.name + QStringLiteral(": runs into ") + other.name;
            }
        }
    }
    return faults;
}

} // namespace wholetext
