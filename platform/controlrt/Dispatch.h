#pragma once
// Late-bound calls on a dispatch object (a control, a property page): get,
// put and invoke by name (without regard to case) or by DISPID. Nothing
// throws out of these calls: a RuntimeError raised by the object, an unknown
// member (438), a read-only (383) or write-only (394) property, a wrong number
// of arguments (450) or a value that does not convert to the member's type
// (13, or 6 when out of range) comes back as the result's error.

#include "DispatchTable.h"
#include "RuntimeError.h"

#include <QVariant>

#include <optional>

namespace crt {

class Dispatchable {
public:
    virtual ~Dispatchable() = default;
    virtual const DispatchTable& dispatchTable() const = 0;
};

struct DispResult {
    QVariant value;
    std::optional<RuntimeError> error;
    bool ok() const { return !error; }
};

DispResult getProperty(Dispatchable& target, QStringView name);
DispResult getProperty(Dispatchable& target, qint32 dispid);
DispResult putProperty(Dispatchable& target, QStringView name, const QVariant& value);
DispResult putProperty(Dispatchable& target, qint32 dispid, const QVariant& value);
DispResult invokeMethod(Dispatchable& target, QStringView name, const QVariantList& args = {});
DispResult invokeMethod(Dispatchable& target, qint32 dispid, const QVariantList& args = {});

// The same calls for code that wants the error thrown (property pages, whose
// error handling follows the old platform's): RuntimeError on failure.
QVariant getPropertyOrThrow(Dispatchable& target, QStringView name);
void putPropertyOrThrow(Dispatchable& target, QStringView name, const QVariant& value);

}
