#pragma once
// The dispatch interface of a control class: its members (properties and
// methods) and its events, each with name, DISPID, help string and help
// context, in the order of the interface. One table is built per class
// (usually a function-local static) and shared by all its instances.
//
// Members are found by name without regard to (ASCII) case or by DISPID.
// Accessors are type-erased callables on the object; the builder below casts
// to the concrete class, so a control writes
//
//   table.property<RuroVizur>("NumMajorDiv", 0x68030015, VarType::Int16)
//       .get([](RuroVizur& c) { return c.NumMajorDiv(); })
//       .put([](RuroVizur& c, qint16 v) { c.setNumMajorDiv(v); })
//       .help("Number of major divisions. Maximum 10", 215);
//
// Families (Column001..Column1000) are added in a loop, each accessor
// capturing its index. A put receives the value already converted to the
// member's type (see Dispatch.h).

#include "Variant.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace crt {

struct Param {
    Param(QString name, VarType type = VarType::Variant, bool byRef = false)
        : name(std::move(name)), type(type), byRef(byRef) {}
    static Param optionalParam(QString name, VarType type, QVariant defaultValue)
    {
        Param p(std::move(name), type);
        p.optional = true;
        p.defaultValue = std::move(defaultValue);
        return p;
    }

    QString name;
    VarType type = VarType::Variant;
    bool byRef = false;
    bool optional = false;
    QVariant defaultValue;  // for an optional parameter
};

enum class MemberKind { Property, Method };

struct Member {
    QString name;
    qint32 dispid = 0;
    MemberKind kind = MemberKind::Property;
    VarType type = VarType::Variant;  // property type, or the method's result (Variant: none)
    QList<Param> params;              // method parameters
    QString helpString;
    int helpContext = 0;
    bool hidden = false;
    bool nonBrowsable = false;
    bool bindable = false;
    std::function<QVariant(QObject&)> get;                        // empty: write-only or method
    std::function<void(QObject&, const QVariant&)> put;           // empty: read-only or method
    std::function<QVariant(QObject&, const QVariantList&)> invoke;

    bool canGet() const { return bool(get); }
    bool canPut() const { return bool(put); }
};

struct EventInfo {
    QString name;
    qint32 dispid = 0;
    QList<Param> params;
    QString helpString;
    int helpContext = 0;
};

// An enumeration of the type library: members with their (possibly blank-
// holding) names, values and help strings, in the library's order.
struct EnumMember {
    QString name;
    qint32 value = 0;
    QString helpString;
};

struct EnumInfo {
    QString name;
    QList<EnumMember> members;
};

namespace detail {
template <class F> struct PutArg;
template <class R, class C, class A> struct PutArg<std::function<R(C&, A)>> { using type = std::decay_t<A>; };
}

class DispatchTable {
public:
    template <class C>
    class MemberBuilder {
    public:
        MemberBuilder(DispatchTable& table, int index) : m_table(table), m_index(index) {}

        template <class F>
        MemberBuilder& get(F f)
        {
            member().get = [f](QObject& o) -> QVariant {
                using R = std::decay_t<decltype(f(static_cast<C&>(o)))>;
                if constexpr (std::is_same_v<R, QVariant>)
                    return f(static_cast<C&>(o));
                else
                    return QVariant::fromValue(f(static_cast<C&>(o)));
            };
            return *this;
        }
        template <class F>
        MemberBuilder& put(F f)
        {
            using A = typename detail::PutArg<decltype(std::function{f})>::type;
            member().put = [f](QObject& o, const QVariant& v) {
                if constexpr (std::is_same_v<A, QVariant>)
                    f(static_cast<C&>(o), v);
                else
                    f(static_cast<C&>(o), v.value<A>());
            };
            return *this;
        }
        // f(C&, const QVariantList& args) returning a value (or QVariant() for none);
        // the arguments come converted to the declared parameter types.
        template <class F>
        MemberBuilder& invoke(F f)
        {
            member().invoke = [f](QObject& o, const QVariantList& args) -> QVariant {
                using R = std::decay_t<decltype(f(static_cast<C&>(o), args))>;
                if constexpr (std::is_void_v<R>) {
                    f(static_cast<C&>(o), args);
                    return QVariant();
                } else if constexpr (std::is_same_v<R, QVariant>) {
                    return f(static_cast<C&>(o), args);
                } else {
                    return QVariant::fromValue(f(static_cast<C&>(o), args));
                }
            };
            return *this;
        }
        MemberBuilder& help(const QString& text, int context)
        {
            member().helpString = text;
            member().helpContext = context;
            return *this;
        }
        MemberBuilder& hidden() { member().hidden = true; return *this; }
        MemberBuilder& nonBrowsable() { member().nonBrowsable = true; return *this; }
        MemberBuilder& bindable() { member().bindable = true; return *this; }

    private:
        Member& member() { return m_table.m_members[m_index]; }
        DispatchTable& m_table;
        int m_index;
    };

    template <class C>
    MemberBuilder<C> property(const QString& name, qint32 dispid, VarType type)
    {
        Member m;
        m.name = name;
        m.dispid = dispid;
        m.type = type;
        return MemberBuilder<C>(*this, add(std::move(m)));
    }
    template <class C>
    MemberBuilder<C> method(const QString& name, qint32 dispid, VarType result = VarType::Variant,
                            QList<Param> params = {})
    {
        Member m;
        m.name = name;
        m.dispid = dispid;
        m.kind = MemberKind::Method;
        m.type = result;
        m.params = std::move(params);
        return MemberBuilder<C>(*this, add(std::move(m)));
    }
    int add(Member member);  // index of the member
    void addEvent(EventInfo event);
    // Each member's help string repeats its name.
    void addEnum(const QString& name, const QList<std::pair<QString, qint32>>& members);

    const Member* find(QStringView name) const;
    const Member* find(qint32 dispid) const;
    const EventInfo* findEvent(QStringView name) const;
    const EventInfo* findEvent(qint32 dispid) const;

    const std::vector<Member>& members() const { return m_members; }
    const std::vector<EventInfo>& events() const { return m_events; }
    const std::vector<EnumInfo>& enums() const { return m_enums; }

private:
    std::vector<Member> m_members;
    std::vector<EventInfo> m_events;
    std::vector<EnumInfo> m_enums;
    QHash<QString, int> m_byName;  // ASCII-lowercased
    QHash<qint32, int> m_byDispid;
};

// The standard events every control of this system raises (Click 2, DblClick 3,
// Change 4, MouseDown 5, MouseMove 6, MouseUp 7); the mouse events carry
// Button, Shift (16-bit) and X, Y (single, twips), all by reference.
namespace stdevent {
constexpr qint32 Click = 2, DblClick = 3, Change = 4, MouseDown = 5, MouseMove = 6, MouseUp = 7;
EventInfo make(qint32 dispid, const QString& helpString = {}, int helpContext = 0);
}

QString asciiLower(QStringView text);

}
