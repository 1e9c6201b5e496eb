/*
 * Builds and searches the per-class dispatch table. Members sit in a vector indexed by two hashes,
 * one keyed by lowercased name and one by DISPID. Events and enums are searched linearly.
 */
#include "DispatchTable.h"

namespace crt {

QString asciiLower(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out) {
        // Only A–Z fold, so non-ASCII letters compare with their case.
        if (c >= 'A' && c <= 'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

int DispatchTable::add(Member member)
{
    const int index = int(m_members.size());
    // QHash::insert replaces a key, so a later member with the same folded name or DISPID hides
    // the earlier one from find, though members() keeps both.
    m_byName.insert(asciiLower(member.name), index);
    m_byDispid.insert(member.dispid, index);
    m_members.push_back(std::move(member));
    return index;
}

void DispatchTable::addEvent(EventInfo event)
{
    m_events.push_back(std::move(event));
}

void DispatchTable::addEnum(const QString& name, const QList<std::pair<QString, qint32>>& members)
{
    EnumInfo e;
    e.name = name;
    for (const auto& [member, value] : members)
        e.members.append({member, value, member});
    m_enums.push_back(std::move(e));
}

const Member* DispatchTable::find(QStringView name) const
{
    const auto it = m_byName.constFind(asciiLower(name));
    return it == m_byName.cend() ? nullptr : &m_members[*it];
}

const Member* DispatchTable::find(qint32 dispid) const
{
    const auto it = m_byDispid.constFind(dispid);
    return it == m_byDispid.cend() ? nullptr : &m_members[*it];
}

const EventInfo* DispatchTable::findEvent(QStringView name) const
{
    const QString key = asciiLower(name);
    for (const EventInfo& e : m_events) {
        if (asciiLower(e.name) == key)
            return &e;
    }
    return nullptr;
}

const EventInfo* DispatchTable::findEvent(qint32 dispid) const
{
    for (const EventInfo& e : m_events) {
        if (e.dispid == dispid)
            return &e;
    }
    return nullptr;
}

namespace stdevent {

EventInfo make(qint32 dispid, const QString& helpString, int helpContext)
{
    static const char* names[] = {"Click", "DblClick", "Change", "MouseDown", "MouseMove", "MouseUp"};
    EventInfo e;
    e.dispid = dispid;
    // Names are picked by offset from Click: DISPID 6 gives names[4], "MouseMove"; outside 2..7
    // the name is empty.
    e.name = dispid >= Click && dispid <= MouseUp ? names[dispid - Click] : QString();
    e.helpString = helpString;
    e.helpContext = helpContext;
    if (dispid >= MouseDown && dispid <= MouseUp) {
        // The third Param argument is byRef, so all four mouse parameters are by reference.
        e.params = {{"Button", VarType::Int16, true}, {"Shift", VarType::Int16, true},
                    {"X", VarType::Single, true}, {"Y", VarType::Single, true}};
    }
    return e;
}

}

}
