#pragma once
// A line edit's look painted by another widget: the same steps and pixels as
// the line edit's own paint (its background, its style's panel, then its text
// laid out and placed as the line edit places it), for the plain state only:
// no focus, selection, placeholder, mask or side widgets, and a text that
// fits. The editor's state is taken once (begin) and holds until forget:
// background and panel are kept as a picture, drawn again only when the
// size, palette or state changed; only the text is drawn over it. Texts are
// laid out and measured once per font and distinct text, for all looks.
// The look of a line edit that does not exist yet can be taken too, from the
// widget it would fill and the settings it would be given (Editorless); its
// panel is painted each time instead of kept.

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStyleOptionFrame>

#include <memory>

class QPainter;

namespace crt {

// A line edit whose style option others can read.
class LineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    using QLineEdit::initStyleOption;
};

class LineEditLook {
public:
    // A line edit that would fill `widget`, with these settings and in its
    // plain state (text set by code, no focus), the widget's font and
    // palette resolved under them as they would be in the editor.
    struct Editorless {
        const QWidget* widget = nullptr;
        QFont font;        // as set on the editor
        QColor base;       // its palette's Base and Text, in every group
        QColor text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool frame = true;
        bool readOnly = false;
    };

    LineEditLook();
    ~LineEditLook();
    LineEditLook(const LineEditLook&) = delete;
    LineEditLook& operator=(const LineEditLook&) = delete;

    // Takes the editor's state and prepares its panel; false when that state
    // needs the editor's own paint.
    bool begin(const LineEdit& edit);
    bool begin(const Editorless& editor);
    // The text to show; false when the look cannot show it (it would scroll).
    bool show(const QString& text);
    // Paints the look with the painter's origin at the editor's top-left
    // corner; area: editor pixels. `widget`: the editor, or the widget an
    // Editorless look was taken from.
    void paint(QPainter& painter, const QWidget& widget, const QRect& area);
    void forget() { m_begun = m_ready = false; }
    // Where the editor lies in the widget an Editorless look was taken from
    // (as the box's layout places it); the editor's own rectangle otherwise.
    QRect editorRect() const { return m_editorRect; }

    struct TextLine;
    struct FontTexts;

private:
    // What the look is taken from: the editor's state or what it would be.
    struct Source {
        const QWidget* widget = nullptr;
        QFont font;
        QPalette palette;
        QPalette::ColorRole backgroundRole = QPalette::Base;
        QPalette::ColorRole foregroundRole = QPalette::Text;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        Qt::Alignment alignment;
        bool placeholder = false;
        QRect rect;   // the editor's, in the widget
        QRect contents;
        QStyleOptionFrame panel;
    };
    bool begin(const Source& source, bool keepPanel);

    struct PanelKey {
        QSize size;
        qint64 palette = 0;
        int colorGroup = 0;
        int state = 0;
        int lineWidth = 0;
        int direction = 0;
        const QStyle* style = nullptr;
        bool operator==(const PanelKey&) const = default;
    };

    std::shared_ptr<FontTexts> m_texts;  // of m_font
    std::shared_ptr<const TextLine> m_line;
    QFont m_font;
    PanelKey m_panelKey;
    QImage m_panel;  // background and panel as the editor paints them (kept ones)
    QStyleOptionFrame m_panelOption;
    QPalette m_palette;
    QPalette::ColorRole m_backgroundRole = QPalette::Base;
    QPalette::ColorRole m_foregroundRole = QPalette::Text;
    QFont m_paintFont;   // the painter's, as on the editor
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    bool m_panelOpaque = false;
    QColor m_textColor;
    QRect m_contents;   // the editor's text rectangle
    QRect m_editorRect;
    int m_fontAscent = 0;
    Qt::Alignment m_alignment;
    bool m_placeholder = false;
    QPoint m_topLeft;
    bool m_begun = false;
    bool m_ready = false;
};

}
