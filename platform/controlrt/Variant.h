#pragma once
// The value types the dispatch layer and the property bag know, held in a
// QVariant: Bool (bool), Int16 (qint16), Int32 (qint32), Single (float),
// Double (double), String (QString), Color (OleColor, quint32), Font
// (FontRef), Picture (PictureRef), and Variant for "whatever comes".
//
// coerce() converts a value the way the old runtime converted arguments:
// numbers round halves to even into integers, a value out of range throws
// error 6, a text that is no number or a wrong object kind throws error 13;
// True is -1 as a number, and the texts "True"/"False" (any case) are Booleans.
// Number texts use "." or the locale's separator; "&H" texts are hexadecimal.

#include "OleColor.h"
#include "StdFont.h"
#include "StdPicture.h"

#include <QString>
#include <QVariant>

namespace crt {

enum class VarType { Variant, Bool, Int16, Int32, Single, Double, String, Color, Font, Picture };

QVariant coerce(const QVariant& value, VarType type);  // throws RuntimeError 6 or 13
VarType varTypeOf(const QVariant& value);               // Variant for an unknown kind

// A value as people read it: True/False, numbers in the general number form
// with a "." separator, colours as "&HBBGGRR&", fonts by their attributes,
// pictures as "Picture(WxH)" and none as "Nothing".
QString displayText(const QVariant& value);

// Value equality as the property bag's default skipping sees it: fonts and
// pictures by content, numbers by value whatever their width.
bool sameValue(const QVariant& a, const QVariant& b);

}
