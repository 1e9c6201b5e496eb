#include "Variant.h"

#include "Numeric.h"
#include "RuntimeError.h"

#include <QLocale>

#include <cmath>

namespace crt {

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int:
    case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Float: case QMetaType::Double: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

double parseNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // A trailing '&' is allowed. For example, "&H8000" has four digits and a value of 32768, above
    // 0x7FFF, so it becomes -32768. "&H10000" has five digits, so it stays 65536.
    if (t.startsWith("&H", Qt::CaseInsensitive)) {
        QString hex = t.mid(2);
        if (hex.endsWith('&'))
            hex.chop(1);
        const qint64 v = hex.toLongLong(&ok, 16);
        // "&HFFFF" is a 16-bit -1 and "&HFFFFFFFF" a 32-bit -1, as the old runtime read them.
        if (ok && hex.size() <= 4 && v > 0x7FFF)
            return double(qint16(v));
        // Eight-digit values above the signed range wrap: "&HFFFFFFFF" is 4294967295, and it
        // becomes -1.
        if (ok && v > 0x7FFFFFFF && v <= 0xFFFFFFFFLL)
            return double(qint32(quint32(v)));
        if (ok)
            return double(v);
        throw RuntimeError(err::TypeMismatch);
    }
    if (t.compare("True", Qt::CaseInsensitive) == 0)
        return -1;
    if (t.compare("False", Qt::CaseInsensitive) == 0)
        return 0;
    // The C locale is tried first, so "1.5" parses in any locale; the locale then accepts its own
    // form, such as "1,5" where the comma is the decimal separator.
    double v = t.toDouble(&ok);
    if (!ok)
        v = QLocale().toDouble(t, &ok);
    if (!ok)
        throw RuntimeError(err::TypeMismatch);
    return v;
}

double toDouble(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (isNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString)
        return parseNumber(v.toString());
    if (!v.isValid())
        return 0;  // an empty value converts to zero
    throw RuntimeError(err::TypeMismatch);
}

}

QVariant coerce(const QVariant& value, VarType type)
{
    switch (type) {
    case VarType::Variant:
        return value;
    case VarType::Bool:
        // Any nonzero value is True, so 0.5 and "2" both give true.
        return QVariant::fromValue(toDouble(value) != 0);
    case VarType::Int16:
        return QVariant::fromValue(toInt16(toDouble(value)));
    case VarType::Int32:
        return QVariant::fromValue(toInt32(toDouble(value)));
    case VarType::Single:
        return QVariant::fromValue(toSingle(toDouble(value)));
    case VarType::Double:
        return QVariant::fromValue(toDouble(value));
    case VarType::String:
        if (value.typeId() == QMetaType::QString)
            return value;
        if (!value.isValid())
            return QVariant::fromValue(QString());
        if (value.typeId() == QMetaType::Bool)
            return QVariant::fromValue(QString(value.toBool() ? "True" : "False"));
        // A float is formatted with SingleDigits instead of from its widened double, whose extra
        // digits would show (0.1f widens to 0.100000001490116...).
        if (value.typeId() == QMetaType::Float)
            return QVariant::fromValue(formatGeneral(value.toFloat(), SingleDigits));
        // Unlike displayText, these calls pass no locale and leave it to formatGeneral's default.
        if (isNumber(value))
            return QVariant::fromValue(formatGeneral(value.toDouble()));
        throw RuntimeError(err::TypeMismatch);
    case VarType::Color: {
        if (value.typeId() == QMetaType::QString) {
            // Only texts that parseOleColor does not accept go on to number parsing.
            if (const auto c = parseOleColor(value.toString()))
                return QVariant::fromValue(*c);
        }
        const double d = roundHalfEven(toDouble(value));
        // Both signed and unsigned 32-bit values are accepted: -1 goes through qint64 and wraps to
        // 0xFFFFFFFF, the same colour as 4294967295.
        if (!std::isfinite(d) || d < -2147483648.0 || d > 4294967295.0)
            throw RuntimeError(err::Overflow);
        return QVariant::fromValue(OleColor(quint32(qint64(d))));
    }
    case VarType::Font:
        // Only a real FontRef passes; an empty value becomes a null FontRef, which displayText
        // shows as "Nothing".
        if (value.canConvert<FontRef>() && value.typeId() == qMetaTypeId<FontRef>())
            return value;
        if (!value.isValid())
            return QVariant::fromValue(FontRef());
        throw RuntimeError(err::TypeMismatch);
    case VarType::Picture:
        if (value.typeId() == qMetaTypeId<PictureRef>())
            return value;
        if (!value.isValid())
            return QVariant::fromValue(PictureRef());
        throw RuntimeError(err::TypeMismatch);
    }
    // Reached only for a value outside the enumerators; the value comes back unchanged.
    return value;
}

VarType varTypeOf(const QVariant& v)
{
    const int id = v.typeId();
    if (id == QMetaType::Bool) return VarType::Bool;
    if (id == QMetaType::Short) return VarType::Int16;
    if (id == QMetaType::Int) return VarType::Int32;
    if (id == QMetaType::Float) return VarType::Single;
    if (id == QMetaType::Double) return VarType::Double;
    if (id == QMetaType::QString) return VarType::String;
    // Colours are held as quint32, so every UInt reads as Color. Long, LongLong and the char types
    // fall through to Variant.
    if (id == QMetaType::UInt) return VarType::Color;
    if (id == qMetaTypeId<FontRef>()) return VarType::Font;
    if (id == qMetaTypeId<PictureRef>()) return VarType::Picture;
    return VarType::Variant;
}

QString displayText(const QVariant& v)
{
    switch (varTypeOf(v)) {
    case VarType::Bool: return v.toBool() ? "True" : "False";
    case VarType::Single: return formatGeneral(v.toFloat(), SingleDigits, QLocale::c());
    case VarType::Double: return formatGeneral(v.toDouble(), DoubleDigits, QLocale::c());
    case VarType::Color: return oleColorText(v.value<OleColor>());
    case VarType::Font: {
        const FontRef f = v.value<FontRef>();
        return f ? f->describe() : "Nothing";
    }
    case VarType::Picture: {
        const PictureRef p = v.value<PictureRef>();
        return p ? QString("Picture(%1x%2)").arg(p->image().width()).arg(p->image().height()) : "Nothing";
    }
    default:
        // Strings and unmapped kinds use QVariant::toString, which gives an empty text for an
        // empty value.
        return v.toString();
    }
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    const VarType ta = varTypeOf(a), tb = varTypeOf(b);
    // Objects and strings are checked first and need the same kind on both sides, so the text "1"
    // never equals the number 1.
    if (ta == VarType::Font || tb == VarType::Font)
        return ta == tb && sameFont(a.value<FontRef>(), b.value<FontRef>());
    if (ta == VarType::Picture || tb == VarType::Picture)
        return ta == tb && samePicture(a.value<PictureRef>(), b.value<PictureRef>());
    if (ta == VarType::String || tb == VarType::String)
        return ta == tb && a.toString() == b.toString();
    if (ta == VarType::Color || tb == VarType::Color)  // colours compare as their 32 bits
        return quint32(a.toLongLong()) == quint32(b.toLongLong());
    if (isNumber(a) && isNumber(b))
        return toDouble(a) == toDouble(b);
    return a == b;
}

}
