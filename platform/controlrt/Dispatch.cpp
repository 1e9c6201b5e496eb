/*
 * Resolves a member in the target's dispatch table and checks the call against its kind, accessors
 * and parameters. Arguments are converted with coerce, and the stored callable runs on the target
 * as a QObject. The public calls differ only in lookup key and in whether guarded turns a
 * RuntimeError into a DispResult.
 */
#include "Dispatch.h"

#include <QObject>

namespace crt {

namespace {

QObject& objectOf(Dispatchable& target)
{
    // Every target must also derive from QObject, since the stored callables take QObject&.
    return *dynamic_cast<QObject*>(&target);
}

const Member& require(const Member* m)
{
    if (!m)
        throw RuntimeError(err::NotSupported);
    return *m;
}

QVariant doGet(Dispatchable& target, const Member& m)
{
    // Reading a method calls it with every parameter at its default, allowed only when all are
    // optional.
    if (m.kind == MemberKind::Method) {
        if (!m.invoke)
            throw RuntimeError(err::NotSupported);
        for (const Param& p : m.params) {
            if (!p.optional)
                throw RuntimeError(err::ArgumentNotOptional);
        }
        QVariantList args;
        for (const Param& p : m.params)
            args << p.defaultValue;
        return m.invoke(objectOf(target), args);
    }
    if (!m.get)
        throw RuntimeError(err::PropertyWriteOnly);
    return m.get(objectOf(target));
}

void doPut(Dispatchable& target, const Member& m, const QVariant& value)
{
    if (m.kind == MemberKind::Method)
        throw RuntimeError(err::NotSupported);
    if (!m.put)
        throw RuntimeError(err::PropertyReadOnly);
    m.put(objectOf(target), coerce(value, m.type));
}

QVariant doInvoke(Dispatchable& target, const Member& m, const QVariantList& args)
{
    // A property invoked with no arguments is read; any argument gives WrongArguments.
    if (m.kind == MemberKind::Property) {
        if (!args.isEmpty())
            throw RuntimeError(err::WrongArguments);
        return doGet(target, m);
    }
    if (args.size() > m.params.size())
        throw RuntimeError(err::WrongArguments);
    QVariantList converted;
    // Missing trailing arguments take defaults. Params (a, optional b = 0) called with one
    // argument give [a converted, 0]; called with none, a throws ArgumentNotOptional.
    for (int i = 0; i < m.params.size(); ++i) {
        const Param& p = m.params[i];
        if (i < args.size())
            converted << coerce(args[i], p.type);
        else if (p.optional)
            converted << p.defaultValue;
        else
            throw RuntimeError(err::ArgumentNotOptional);
    }
    return m.invoke(objectOf(target), converted);
}

template <class F>
DispResult guarded(F f)
{
    try {
        return {f(), std::nullopt};
    } catch (const RuntimeError& e) {
        return {QVariant(), e};
    }
}

}

DispResult getProperty(Dispatchable& t, QStringView name)
{
    return guarded([&] { return doGet(t, require(t.dispatchTable().find(name))); });
}

DispResult getProperty(Dispatchable& t, qint32 dispid)
{
    return guarded([&] { return doGet(t, require(t.dispatchTable().find(dispid))); });
}

DispResult putProperty(Dispatchable& t, QStringView name, const QVariant& value)
{
    // A successful put reports an invalid QVariant as its value.
    return guarded([&] { doPut(t, require(t.dispatchTable().find(name)), value); return QVariant(); });
}

DispResult putProperty(Dispatchable& t, qint32 dispid, const QVariant& value)
{
    return guarded([&] { doPut(t, require(t.dispatchTable().find(dispid)), value); return QVariant(); });
}

DispResult invokeMethod(Dispatchable& t, QStringView name, const QVariantList& args)
{
    return guarded([&] { return doInvoke(t, require(t.dispatchTable().find(name)), args); });
}

DispResult invokeMethod(Dispatchable& t, qint32 dispid, const QVariantList& args)
{
    return guarded([&] { return doInvoke(t, require(t.dispatchTable().find(dispid)), args); });
}

// No guarded here, so a RuntimeError reaches the caller.
QVariant getPropertyOrThrow(Dispatchable& t, QStringView name)
{
    return doGet(t, require(t.dispatchTable().find(name)));
}

void putPropertyOrThrow(Dispatchable& t, QStringView name, const QVariant& value)
{
    doPut(t, require(t.dispatchTable().find(name)), value);
}

}
