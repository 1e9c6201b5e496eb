/*
 * Builds runtime errors from a number and a description, taking the description from a fixed table
 * when none is given. The what() text is built once in the constructor, so its pointer stays valid
 * as long as the error.
 */
#include "RuntimeError.h"

#include <QHash>

namespace crt {

RuntimeError::RuntimeError(int number) : RuntimeError(number, standardDescription(number)) {}

// RuntimeError(6) gives what() "6 Overflow", UTF-8 encoded.
RuntimeError::RuntimeError(int number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what(QString("%1 %2").arg(number).arg(m_description).toUtf8())
{
}

QString RuntimeError::standardDescription(int number)
{
    static const QHash<int, QString> texts{
        {err::InvalidProcedureCall, "Invalid procedure call or argument"},
        {err::Overflow, "Overflow"},
        {err::OutOfMemory, "Out of memory"},
        {err::SubscriptOutOfRange, "Subscript out of range"},
        {err::DivisionByZero, "Division by zero"},
        {err::TypeMismatch, "Type mismatch"},
        {err::FileNotFound, "File not found"},
        {err::DiskFull, "Disk full"},
        {err::PathFileAccess, "Path/File access error"},
        {err::ObjectNotSet, "Object variable or With block variable not set"},
        {err::InvalidPropertyValue, "Invalid property value"},
        {err::PropertyReadOnly, "Property is read-only"},
        {err::PropertyWriteOnly, "Property is write-only"},
        {err::ObjectRequired, "Object required"},
        {err::CantCreateObject, "ActiveX component can't create object"},
        {err::NotSupported, "Object doesn't support this property or method"},
        {err::ArgumentNotOptional, "Argument not optional"},
        {err::WrongArguments, "Wrong number of arguments or invalid property assignment"},
        {err::InvalidPicture, "Invalid picture"},
        {err::PrinterError, "Printer error"},
    };
    // Numbers without an entry, among them CancelError and NoDefaultPrinter, get the generic text.
    return texts.value(number, "Application-defined or object-defined error");
}

}
