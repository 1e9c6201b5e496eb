#pragma once
// The in-memory sort of a recordset's rows by its sort keys: each key's
// values taken out of the cells once, then a stable radix sort per key.

#include "FieldValue.h"
#include "RecordCriteria.h"

#include <QVariant>

#include <vector>

namespace ado {

// rows (base rows into cells, row-major, one cell per field) in the order
// of the keys, the first key first; ties keep their order in rows. NULLs
// go first ascending, last descending.
std::vector<int> sortRows(const std::vector<int>& rows, const std::vector<QVariant>& cells,
                          const std::vector<Field>& fields, const std::vector<SortKey>& keys);

} // namespace ado
