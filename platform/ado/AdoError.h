#pragma once
// Errors of the record-source layer: a number and a description, as the
// controls report them ("(" number ") " description). Number 0 is success.

#include <QString>

namespace ado {

struct Error {
    int number = 0;
    QString description;

    explicit operator bool() const { return number != 0; }
};

// The numbers the layer raises; descriptions are built where they arise.
namespace err {
constexpr int Unspecified = -2147467259;       // connection or driver failure
constexpr int ErrorsOccurred = -2147217887;    // a batch write failed
constexpr int RowNotFound = -2147217864;       // optimistic write found no row
constexpr int ObjectNotFound = -2147217865;    // table or procedure not listed
constexpr int QueryTimeout = -2147217871;      // a command ran past its time-out
constexpr int Cancelled = -2147217842;         // an operation was cancelled
constexpr int ProviderNotFound = 3706;
constexpr int ObjectClosed = 3704;
constexpr int NotSupported = 3251;
constexpr int BadArguments = 3001;
constexpr int ItemNotFound = 3265;
constexpr int NotAllowed = 3219;
constexpr int NoCurrentRecord = 3021;
constexpr int BadConnectionString = -2147217805; // a value of the wrong form (Port=abc)
constexpr int OutOfMemory = -2147024882;       // more rows than the layer holds (maxRecords)
} // namespace err

} // namespace ado
