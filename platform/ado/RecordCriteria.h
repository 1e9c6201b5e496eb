#pragma once
// Filter and sort texts of a recordset, parsed against its fields and
// evaluated on the client. No SQL is built from them.
//   filter: clause {AND|OR clause}, clauses "[Field] op value" or in
//           parentheses; op = <> < > <= >= LIKE; value 'text' ('' for a quote),
//           #date#, or a number; LIKE takes * or % as wildcards.
//   sort:   "[Field] [ASC|DESC]" separated by commas.

#include "AdoError.h"
#include "FieldValue.h"

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace ado {

class RecordFilter {
public:
    // Reads a value of the current row by field index.
    using ValueAt = std::function<const QVariant&(int field)>;

    static std::variant<RecordFilter, Error> parse(const QString& text,
                                                   const std::vector<Field>& fields);
    bool matches(const ValueAt& valueAt) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

struct SortKey {
    int field = 0;
    bool descending = false;
};

std::variant<std::vector<SortKey>, Error> parseSort(const QString& text,
                                                     const std::vector<Field>& fields);

} // namespace ado
