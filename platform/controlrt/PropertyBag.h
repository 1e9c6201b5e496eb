#pragma once
// The property bag in which a container keeps a control's persisted state.
//
// read() returns the stored value converted to the kind of the default, or
// the default when the key is missing; a stored value that does not convert
// throws RuntimeError 13 (6 when out of range), so a loader that must go on
// catches per key. write() stores the value unless it equals the default
// (sameValue: fonts and pictures by content), and then removes any value
// stored earlier under the key. Keys are compared without regard to case and
// kept in the order of their first write.
//
// Font objects are copied in and out: the bag keeps its own state, so a font
// read from a bag is a new object of its reader, as with the old platform.
//
// The text form (toText/fromText) is one line per key, "Key = value", the
// value carrying its kind: True/False, 5% (16-bit), 5& (32-bit), 1.5! (single),
// 1.5# (double), &HFF0000& (colour), "text" (with \" \\ \n \r \t escapes),
// Font("Arial", 8.25, 700, 0, Italic, Underline, Strikethrough),
// Picture(base64 PNG), Nothing.

#include "Variant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace crt {

class PropertyBag {
public:
    QVariant read(const QString& name, const QVariant& defaultValue) const;
    template <class T>
    T read(const QString& name, const T& defaultValue) const
    {
        return read(name, QVariant::fromValue(defaultValue)).template value<T>();
    }
    void write(const QString& name, const QVariant& value, const QVariant& defaultValue);
    template <class T>
    void write(const QString& name, const T& value, const T& defaultValue)
    {
        write(name, QVariant::fromValue(value), QVariant::fromValue(defaultValue));
    }

    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    QVariant stored(const QString& name) const;  // as stored, invalid when missing
    QStringList keys() const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }

    QStringList toText() const;
    // nullopt and a message naming the line when a line is no "Key = value".
    static std::optional<PropertyBag> fromText(const QStringList& lines, QString* error = nullptr);
    // The lines that read; the index of each line that does not goes to `unread`.
    static PropertyBag readText(const QStringList& lines, QList<qsizetype>* unread);
    static PropertyBag readText(const QList<QStringView>& lines, QList<qsizetype>* unread);

    static QString valueText(const QVariant& value);
    static std::optional<QVariant> parseValue(QStringView text);

    bool operator==(const PropertyBag& other) const;

private:
    int indexOf(const QString& name) const;
    void set(const QString& name, const QVariant& value);

    QList<QPair<QString, QVariant>> m_entries;
};

}
