#pragma once
// A runtime error as the callers of a control see it: a number and a
// description. Controls throw it from their property lets and methods; the
// dispatch layer catches it and hands it back as the result of the call, so
// nothing throws past a dispatch call. Loading code that must go on after a
// failing step catches it per step.

#include <QString>

#include <exception>

namespace crt {

namespace err {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int DiskFull = 61;
constexpr int PathFileAccess = 75;
constexpr int ObjectNotSet = 91;
constexpr int InvalidPropertyValue = 380;
constexpr int PropertyReadOnly = 383;
constexpr int PropertyWriteOnly = 394;
constexpr int ObjectRequired = 424;
constexpr int CantCreateObject = 429;
constexpr int NotSupported = 438;
constexpr int ArgumentNotOptional = 449;
constexpr int WrongArguments = 450;
constexpr int InvalidPicture = 481;
constexpr int PrinterError = 482;
constexpr int CancelError = 32755;       // the user cancelled a common dialog
constexpr int NoDefaultPrinter = 28663;
}

class RuntimeError : public std::exception {
public:
    explicit RuntimeError(int number);  // description from the standard table
    RuntimeError(int number, QString description);

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

    // "Overflow" for 6, "Invalid property value" for 380, ...; "Application-defined
    // or object-defined error" for numbers without a text of their own.
    static QString standardDescription(int number);

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

}
