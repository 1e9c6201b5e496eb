#include "RecordSort.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace ado {
namespace {

// One sort key over the positions of the view: `low` is 0 at the positions
// that go to the end NULLs go to (first ascending, last descending), 1 at the
// others; `key` a number whose unsigned order is the value's order, reversed
// for a descending key; NULLs are told apart by `low` alone.
struct SortColumn {
    std::vector<quint64> key;
    std::vector<quint8> low;
};

constexpr quint64 kSignBit = quint64(1) << 63;

quint64 signedKey(qint64 v) { return quint64(v) ^ kSignBit; }

// Doubles by their bits: negatives reversed, -0 as 0; NaN after +infinity.
quint64 numberKey(double d)
{
    if (std::isnan(d))
        return ~quint64(0);
    if (d == 0)
        d = 0;
    const quint64 bits = std::bit_cast<quint64>(d);
    return (bits & kSignBit) ? ~bits : bits | kSignBit;
}

// Invalid dates, times and date-times order before valid ones, as Qt's
// comparisons put them.
quint64 valueKey(const QVariant& v, ValueKind kind)
{
    switch (kind) {
    case ValueKind::Date:
        // A date the driver cannot read is kept as the server's text:
        // "infinity" after every date, "-infinity" before.
        if (v.typeId() == QMetaType::QString)
            return v.toString() == QLatin1String("infinity") ? ~quint64(0) : 0;
        return signedKey(v.toDate().toJulianDay());   // invalid: the lowest day number
    case ValueKind::Time: {
        const QTime t = v.toTime();
        return t.isValid() ? quint64(t.msecsSinceStartOfDay()) + 1 : 0;
    }
    case ValueKind::DateTime: {
        // Kept as the server's text: "infinity" after every date-time,
        // "-infinity" before, a BC one ("0044-03-15 10:00:00 BC") in its place.
        if (v.typeId() == QMetaType::QString) {
            const QString text = v.toString();
            if (text == QLatin1String("infinity"))
                return ~quint64(0);
            const QDateTime bc = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!text.endsWith(QLatin1String(" BC")) || !bc.isValid())
                return 0;
            const QDate d = bc.date();
            return signedKey(QDateTime(QDate(-d.year(), d.month(), d.day()), bc.time()).toMSecsSinceEpoch());
        }
        const QDateTime t = v.toDateTime();
        return t.isValid() ? signedKey(t.toMSecsSinceEpoch()) : 0;
    }
    default:
        return numberKey(v.toDouble());
    }
}

// Texts are told apart as they stand; only the distinct ones are folded and
// ranked, and a text's key is the rank of its case-folded form.
class TextRanks {
public:
    quint64 idOf(const QVariant& v)
    {
        QStringView text;
        if (v.metaType() == QMetaType::fromType<QString>()) {
            text = *static_cast<const QString*>(v.constData());
        } else {
            m_converted.push_back(v.toString());
            text = m_converted.back();
        }
        const std::u16string_view key(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
        const auto [it, added] = m_ids.try_emplace(key, quint32(m_distinct.size()));
        if (added)
            m_distinct.push_back(text);
        return it->second;
    }

    // The rank of each id's folded text; equal folded texts share one.
    std::vector<quint64> ranks() const
    {
        const size_t count = m_distinct.size();
        std::vector<QString> folded(count);
        std::vector<quint32> byText(count);
        for (size_t i = 0; i < count; ++i) {
            folded[i] = m_distinct[i].toString().toCaseFolded();
            byText[i] = quint32(i);
        }
        std::sort(byText.begin(), byText.end(),
                  [&](quint32 a, quint32 b) { return folded[a].compare(folded[b]) < 0; });
        std::vector<quint64> rank(count);
        quint64 r = 0;
        for (size_t i = 0; i < count; ++i) {
            if (i > 0 && folded[byText[i]] != folded[byText[i - 1]])
                ++r;
            rank[byText[i]] = r;
        }
        return rank;
    }

private:
    // The standard library's hash: with Qt's string hash this pass took three
    // times as long.
    std::unordered_map<std::u16string_view, quint32> m_ids;
    std::vector<QStringView> m_distinct;
    std::vector<QString> m_converted;   // texts of values that hold no QString
};

// One pass over the cells of the key's field.
template <typename ValueAt>
SortColumn sortColumn(size_t n, const ValueAt& valueAt, ValueKind kind, bool descending)
{
    SortColumn column{std::vector<quint64>(n), std::vector<quint8>(n)};
    const quint8 valueEnd = descending ? 0 : 1;
    const bool text = kind == ValueKind::Text || kind == ValueKind::Other;
    // A column of any kind: numbers rank by value, texts after them.
    const bool any = kind == ValueKind::Any;
    std::vector<bool> isText(any ? n : 0);
    TextRanks texts;
    for (size_t pos = 0; pos < n; ++pos) {
        const QVariant& v = valueAt(pos);
        if (v.isNull()) {
            column.low[pos] = quint8(1 - valueEnd);
            continue;
        }
        column.low[pos] = valueEnd;
        const bool asText = text || (any && !holdsNumber(v));
        if (any)
            isText[pos] = asText;
        column.key[pos] = asText ? texts.idOf(v) : valueKey(v, kind);
    }
    const std::vector<quint64> rank = text || any ? texts.ranks() : std::vector<quint64>();
    std::vector<quint64> numbers;
    if (any) {
        for (size_t pos = 0; pos < n; ++pos)
            if (column.low[pos] == valueEnd && !isText[pos])
                numbers.push_back(column.key[pos]);
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    }
    quint64 lowest = ~quint64(0);
    for (size_t pos = 0; pos < n; ++pos) {
        if (column.low[pos] != valueEnd)
            continue;
        quint64 k = text ? rank[column.key[pos]] : column.key[pos];
        if (any)
            k = isText[pos] ? numbers.size() + rank[column.key[pos]]
                            : quint64(std::lower_bound(numbers.begin(), numbers.end(), k) - numbers.begin());
        column.key[pos] = descending ? ~k : k;
        lowest = std::min(lowest, column.key[pos]);
    }
    // NULLs are told apart by `low` alone; their key keeps the range narrow.
    for (size_t pos = 0; pos < n; ++pos)
        if (column.low[pos] != valueEnd)
            column.key[pos] = lowest;
    return column;
}

// Orders the positions in `perm` by the end NULLs go to, then by their keys,
// stably. Keys of a range no wider than the rows (texts, small numbers) are
// counted into one bucket each; others go through a radix sort by bytes,
// least significant first, skipping the bytes all keys share.
void stableSortBy(std::vector<quint32>& perm, const SortColumn& column)
{
    const size_t n = perm.size();
    const auto [lowest, highest] = std::minmax_element(column.key.begin(), column.key.end());
    const quint64 range = *highest - *lowest + 1;
    if (range != 0 && range <= n) {
        const quint64 first = *lowest;
        std::vector<quint32> start(size_t(range) * 2);
        const auto bucket = [&](quint32 pos) {
            return size_t(column.low[pos]) * size_t(range) + size_t(column.key[pos] - first);
        };
        for (quint32 pos : perm)
            ++start[bucket(pos)];
        quint32 at = 0;
        for (quint32& s : start)
            at += std::exchange(s, at);
        std::vector<quint32> sorted(n);
        for (quint32 pos : perm)
            sorted[start[bucket(pos)]++] = pos;
        perm = std::move(sorted);
        return;
    }
    struct Item {
        quint64 key;
        quint32 pos;
        quint8 low;
    };
    std::vector<Item> items(n);
    std::vector<Item> spare(n);
    quint64 differing = 0;
    for (size_t i = 0; i < n; ++i) {
        const quint32 pos = perm[i];
        items[i] = {column.key[pos], pos, column.low[pos]};
        differing |= items[i].key ^ items[0].key;
    }
    for (int shift = 0; shift < 64; shift += 8) {
        if (((differing >> shift) & 0xff) == 0)
            continue;
        std::array<size_t, 256> start{};
        for (const Item& item : items)
            ++start[(item.key >> shift) & 0xff];
        size_t at = 0;
        for (size_t& s : start)
            at += std::exchange(s, at);
        for (const Item& item : items)
            spare[start[(item.key >> shift) & 0xff]++] = item;
        items.swap(spare);
    }
    size_t lowEnd = 0;
    for (const Item& item : items)
        lowEnd += item.low == 0;
    size_t next[2] = {0, lowEnd};
    for (const Item& item : items)
        perm[next[item.low]++] = item.pos;
}

} // namespace

std::vector<int> sortRows(const std::vector<int>& rows, const std::vector<QVariant>& cells,
                          const std::vector<Field>& fields, const std::vector<SortKey>& keys)
{
    const size_t n = rows.size();
    if (keys.empty() || n < 2)
        return rows;
    // Keys are taken out of the cells once; sorting by the last key first,
    // each sort stable, gives the order of all keys with ties left in
    // their order.
    std::vector<quint32> perm(n);
    std::iota(perm.begin(), perm.end(), 0);
    for (auto s = keys.rbegin(); s != keys.rend(); ++s) {
        const size_t field = size_t(s->field);
        const auto valueAt = [&](size_t pos) -> const QVariant& {
            return cells[size_t(rows[pos]) * fields.size() + field];
        };
        stableSortBy(perm, sortColumn(n, valueAt, kindOf(fields[field]), s->descending));
    }
    std::vector<int> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = rows[perm[i]];
    return sorted;
}

} // namespace ado
