#pragma once
// Text box: a single-line (QLineEdit) or multi-line (QPlainTextEdit) editor,
// chosen at construction as on the old platform (Tab leaves either), with its properties in the
// old platform's terms: Alignment 0 left, 1 right, 2 centre; BorderStyle 0
// none, 1 fixed single; OLE back and fore colours; a shared font object
// (followed when it changes); Locked (read-only).
//
// Change is raised whenever the text changes, by the user or by setText;
// setting the text it already shows raises nothing. A text set by code is
// shown from its start. KeyPress passes the
// character code by reference before the editor sees the key (Backspace 8,
// Enter 13, Escape 27) for character keys only (not Delete, arrows, F1 or
// Ctrl shortcuts such as Ctrl+V: pasted text is not filtered); a handler that sets it to 0
// swallows the key. Click
// and DblClick relay mouse clicks on the editor.
//
// A single-line box made with EditorOnDemand has no editor until something
// needs one: the pointer or the focus reaching it, an input event, editor().
// Until then the box paints the editor's look itself (LineEditLook), holds
// its text and settings, takes the focus in the editor's place in the tab
// order and shows the editor's pointer; what it shows and does is the same.

#include "LineEditLook.h"
#include "OleColor.h"
#include "StdFont.h"
#include "TwipsPlacement.h"

#include <QEvent>
#include <QWidget>

#include <memory>

class QPlainTextEdit;

namespace crt {

class TextBox : public QWidget, public TwipsPlacement {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent, bool multiLine = false);
    enum OnDemand { EditorOnDemand };
    TextBox(QWidget* parent, OnDemand);

    QString text() const;
    void setText(const QString& text);
    qint16 alignment() const { return m_alignment; }
    void setAlignment(qint16 alignment);   // 0..2, else 380
    qint16 borderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 style);     // 0..1, else 380
    OleColor backColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    OleColor foreColor() const { return m_foreColor; }
    void setForeColor(OleColor color);
    FontRef font() const;
    void setFont(FontRef font);            // shared; nullptr: error 424
    bool locked() const;
    void setLocked(bool on);
    bool multiLine() const { return m_multi != nullptr; }
    bool hasEditor() const { return m_single || m_multi; }
    QString toolTipText() const { return toolTip(); }
    void setToolTipText(const QString& text);
    QWidget* editor() const;
    // The editor fills its background itself when it paints instead of being
    // marked opaque, so a repaint of the area beneath it repaints it too.
    void setPaintedWithHost(bool on);
    // Repaints folded into the parent: while folded the window system leaves
    // the box out of its repaints and the parent paints it within its own
    // (paintFolded, from the parent's paint event, the same pixels); a text
    // set meanwhile repaints the box's area of the parent. Anything else that
    // reaches the box (an event, a property) unfolds it first. Only a
    // single-line box in its plain state folds (LineEditLook).
    void foldRepaints();
    bool repaintsFolded() const { return m_folded; }
    void paintFolded(const QRect& area);  // parent pixels

signals:
    void Change();
    void Click();
    void DblClick();
    void KeyPress(qint16& KeyAscii);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool filter(QEvent* event);

private:
    void makeLineEdit();
    LineEdit* lineEdit(Qt::FocusReason reason = Qt::OtherFocusReason) const;   // made on demand
    bool editorless() const { return !m_single && !m_multi; }
    bool lookWithoutEditor();
    LineEditLook& look();
    bool editorlessEvent(QEvent* event);
    void applyLook();
    void unfold();
    void flushText() const;

    LineEdit* m_single = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    qint16 m_alignment = 0;
    qint16 m_borderStyle = 1;
    OleColor m_backColor = 0x80000005;
    OleColor m_foreColor = 0x80000008;
    mutable FontRef m_font;   // made when first needed by a box without an editor
    QMetaObject::Connection m_fontConnection;
    bool m_afterDouble = false;
    bool m_readOnly = false;   // without an editor
    QEvent::Type m_forwarding = QEvent::None;   // passed on to the editor
    QString m_setText;   // multi-line: the text last set by code, line ends as given
    bool m_paintedWithHost = false;
    bool m_folded = false;
    mutable bool m_pending = false;   // m_pendingText not yet in the editor
    mutable bool m_flushing = false;
    mutable QString m_pendingText;
    QRect m_foldedGeometry;
    std::unique_ptr<LineEditLook> m_look;
};

}
