#pragma once
// Windowless label: a caption on a transparent (BackStyle 0) or opaque (1)
// background, aligned left (0), right (1) or centred (2), in a shared font
// object (repainted when the font changes), with an optional single border.

#include "OleColor.h"
#include "StdFont.h"
#include "WindowlessControl.h"

namespace crt {

class Label : public WindowlessControl {
    Q_OBJECT
public:
    explicit Label(QWidget* host);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    qint16 alignment() const { return m_alignment; }
    void setAlignment(qint16 alignment);      // 0..2, else error 380
    qint16 backStyle() const { return m_backStyle; }
    void setBackStyle(qint16 style);          // 0..1, else 380
    qint16 borderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 style);        // 0..1, else 380
    OleColor backColor() const { return m_backColor; }
    void setBackColor(OleColor color);        // invalid colour: 380
    OleColor foreColor() const { return m_foreColor; }
    void setForeColor(OleColor color);
    FontRef font() const { return m_font; }
    void setFont(FontRef font);               // shared; nullptr: error 424
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);

    void paint(QPainter& painter) const override;

private:
    QString m_caption;
    qint16 m_alignment = 0;
    qint16 m_backStyle = 1;
    qint16 m_borderStyle = 0;
    OleColor m_backColor = 0x8000000F;
    OleColor m_foreColor = 0x80000012;
    FontRef m_font;
    QMetaObject::Connection m_fontConnection;
    bool m_wordWrap = false;
};

// Throws 380 when `c` is no OLE colour; the setters of the kit share it.
void checkColor(OleColor c);

}
