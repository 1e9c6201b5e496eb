#pragma once
// A line edit's look painted by another widget: the same steps and pixels as
// the line edit's own paint (its background, its style's panel, then its text
// laid out and placed as the line edit places it), for the plain state only:
// no focus, selection, placeholder, mask or side widgets, and a text that
// fits. The editor's state is taken once (begin) and holds until forget:
// background and panel are kept as a picture, drawn again only when the
// size, palette or state changed; only the text is drawn over it. Texts are
// laid out and measured once per font and distinct text, for all looks.

#include <QFont>
#include <QImage>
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
    LineEditLook();
    ~LineEditLook();
    LineEditLook(const LineEditLook&) = delete;
    LineEditLook& operator=(const LineEditLook&) = delete;

    // Takes the editor's state and prepares its panel; false when that state
    // needs the editor's own paint.
    bool begin(const LineEdit& edit);
    // The text to show; false when the look cannot show it (it would scroll).
    bool show(const QString& text);
    // Paints the look with the painter's origin at the editor's top-left
    // corner; area: editor pixels.
    void paint(QPainter& painter, const LineEdit& edit, const QRect& area);
    void forget() { m_begun = m_ready = false; }

    struct TextLine;
    struct FontTexts;

private:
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
    QImage m_panel;  // background and panel as the editor paints them
    QStyleOptionFrame m_panelOption;
    bool m_panelOpaque = false;
    QColor m_textColor;
    QRect m_contents;   // the editor's text rectangle
    int m_fontAscent = 0;
    Qt::Alignment m_alignment;
    bool m_placeholder = false;
    QPoint m_topLeft;
    bool m_begun = false;
    bool m_ready = false;
};

}
