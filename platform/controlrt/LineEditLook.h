#pragma once
// A line edit's look painted by another widget: the same steps and pixels as
// the line edit's own paint (its background, its style's panel, then its text
// laid out and placed as the line edit places it), for the plain state only:
// no focus, selection, placeholder, mask or side widgets, and a text that
// fits. Background and panel are kept as a picture until the size, palette or
// state changes; only the text is drawn anew.

#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTextLayout>

class QFontMetrics;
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
    // Lays the text out as the editor would show it; false when the editor's
    // state needs its own paint.
    bool prepare(const LineEdit& edit, const QString& text);
    // Paints the prepared look with the painter's origin at the editor's
    // top-left corner; area: editor pixels.
    void paint(QPainter& painter, const LineEdit& edit, const QRect& area);
    void forget() { m_ready = false; }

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

    int textHeight(const QFontMetrics& fm, const QString& text);

    QTextLayout m_layout;
    QHash<char16_t, QRect> m_glyphBoxes;  // of m_font
    PanelKey m_panelKey;
    QImage m_panel;  // background and panel as the editor paints them
    QString m_text;
    QFont m_font;
    QPoint m_topLeft;
    QRect m_textClip;
    bool m_ready = false;
};

}
