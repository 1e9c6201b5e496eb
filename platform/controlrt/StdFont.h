#pragma once
// The standard font object: a small font description shared by reference.
// Whoever holds a FontRef shares the object; a constituent that shows a font
// listens to changed() and repaints, so one font set on two constituents
// changes both. The object owns nothing but its attributes; the last FontRef
// deletes it. Sizes are points as the old platform kept them (8.25, 6.75...).
// Fonts of the old desktop that Linux lacks fall back through QFont's
// matching to a font of the same kind.

#include <QFont>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

namespace crt {

class StdFont;
using FontRef = std::shared_ptr<StdFont>;

class StdFont : public QObject {
    Q_OBJECT
public:
    static FontRef create(const QString& name = "MS Sans Serif", double size = 8.25, bool bold = false);
    static FontRef fromQFont(const QFont& font);
    FontRef clone() const;

    QString name() const { return m_name; }
    double size() const { return m_size; }
    bool bold() const { return m_weight >= 600; }
    qint16 weight() const { return m_weight; }
    bool italic() const { return m_italic; }
    bool underline() const { return m_underline; }
    bool strikethrough() const { return m_strikethrough; }
    qint16 charset() const { return m_charset; }

    void setName(const QString& name);
    void setSize(double size);          // error 380 for a size takesSize refuses
    static bool takesSize(double size); // above 0, at most 2160
    void setBold(bool bold);            // weight 700 or 400
    void setWeight(qint16 weight);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setStrikethrough(bool on);
    void setCharset(qint16 charset);

    QFont qfont() const;
    bool sameAs(const StdFont& other) const;  // equal attributes
    QString describe() const;                 // "MS Sans Serif 8.25 Bold Italic" for people

signals:
    void changed();

private:
    StdFont() = default;
    template <class T> void assign(T& member, const T& value);

    QString m_name = "MS Sans Serif";
    double m_size = 8.25;
    qint16 m_weight = 400;
    qint16 m_charset = 0;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikethrough = false;
};

bool sameFont(const FontRef& a, const FontRef& b);  // both none, or equal attributes

}

Q_DECLARE_METATYPE(crt::FontRef)
