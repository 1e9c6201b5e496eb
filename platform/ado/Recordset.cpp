/*
 * Loads a record source through a Connection into one flat row-major block of cells, then serves a
 * view of base-row indices that is filtered and sorted in memory, and holds edits per row until
 * update or updateBatch writes them through m_writer. open turns the source text into SQL by
 * command type; for a table it also prepares a count query and the writer. fetch streams the rows
 * in, applyDeclaredTypes retypes SQLite columns, and rebuildView derives m_view, in that order.
 * m_cells holds one cell per field for each base row, with one m_states entry per base row;
 * m_original and m_pending are keyed by base row. Public "row" arguments are positions in m_view.
 */
#include "Recordset.h"

#include "Connection.h"
#include "RecordSort.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <utility>

namespace ado {
namespace {

Error closedError()
{
    return {err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed.")};
}

Error notListed(const QString& name)
{
    return {err::ObjectNotFound, QStringLiteral("Invalid object name '%1'.").arg(name)};
}

// True for "[Name]..." but false for "[Name" with no closing bracket; the index test can be just >
// 0 because position 0 already holds '['.
bool isBracketed(const QString& text) { return text.startsWith(u'[') && text.indexOf(u']') > 0; }

// "[Name]rest" or "Name(rest" -> name and the rest as written.
std::pair<QString, QString> splitName(const QString& text)
{
    // "[My Proc](1, 2)" gives "My Proc" and "(1, 2)". Without a closing bracket the text falls
    // through to the plain scan, so "[My Proc" yields "[My".
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close > 0)
            return {text.mid(1, close - 1), text.mid(close + 1)};
    }
    // A plain name ends at the first '(' or whitespace: "fn(3)" gives "fn" and "(3)"; "Orders
    // WHERE x" gives "Orders" and " WHERE x".
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'(' && !text[end].isSpace())
        ++end;
    return {text.left(end), text.mid(end)};
}

// table is set only when the source resolved to a listed table; open needs it for the count query,
// the writer and the key lookup.
struct Resolved {
    QString sql;
    std::optional<SchemaTable> table;
};

std::optional<Resolved> asTable(const Connection& c, const QString& name)
{
    const auto t = c.findTable(name);
    if (!t)
        return std::nullopt;
    return Resolved{QStringLiteral("SELECT * FROM ") + c.quotedName(t->schema, t->name), t};
}

std::optional<Resolved> asProcedure(const Connection& c, const QString& name, const QString& args)
{
    const auto p = c.findProcedure(name);
    if (!p)
        return std::nullopt;
    // Set-returning functions are read as tables; the arguments are the
    // designer's own text.
    const QString call = args.trimmed().isEmpty() ? QStringLiteral("()") : args;
    return Resolved{QStringLiteral("SELECT * FROM ") + c.quotedName(p->schema, p->name) + call, {}};
}

std::variant<Resolved, Error> resolveSource(const Connection& c, const QString& source, int type)
{
    const QString text = source.trimmed();
    switch (type) {
    // Plain command text runs untrimmed and is never looked up in the schema.
    case CmdText:
        return Resolved{source, {}};
    case CmdTable: {
        // "[" name "]": everything between the outer brackets is the name, so
        // text after a "]" inside never runs.
        const QString name = text.startsWith(u'[') && text.endsWith(u']') ? text.mid(1, text.size() - 2) : text;
        if (auto r = asTable(c, name))
            return *r;
        // A failed schema read is reported before "not found", since the lookup may have failed
        // only for that reason.
        if (const Error e = c.schemaError())
            return e;
        return notListed(name);
    }
    case CmdStoredProc: {
        const auto [name, args] = splitName(text);
        if (auto r = asProcedure(c, name, args))
            return *r;
        if (const Error e = c.schemaError())
            return e;
        return notListed(name);
    }
    case CmdUnknown: {
        const auto [name, args] = splitName(text);
        // A table is tried only when nothing follows the name. "SELECT 1" splits into "SELECT" and
        // " 1", finds no procedure, is not bracketed, and so runs as SQL.
        if (args.trimmed().isEmpty())
            if (auto r = asTable(c, name))
                return *r;
        if (auto r = asProcedure(c, name, args))
            return *r;
        // Only a bracketed name that is not found is an error; any other unmatched text is taken
        // as SQL.
        if (isBracketed(text)) {
            if (const Error e = c.schemaError())
                return e;
            return notListed(name);
        }
        return Resolved{source, {}};
    }
    default:
        return Error{err::BadArguments,
                     QStringLiteral("Arguments are of the wrong type, are out of acceptable range, "
                                    "or are in conflict with one another.")};
    }
}

} // namespace

Recordset::Recordset(QObject* parent) : QObject(parent) {}

Recordset::~Recordset() = default;

Error Recordset::open(Connection& connection, const QString& source, int commandType)
{
    // Closing first means a failed open leaves the recordset closed, not holding the previous
    // source.
    close();
    if (!connection.isOpen())
        return closedError();
    auto resolved = resolveSource(connection, source, commandType);
    if (std::holds_alternative<Error>(resolved))
        return std::get<Error>(resolved);
    const Resolved& r = std::get<Resolved>(resolved);

    // fetch reads m_db, m_countSql, m_read and the writer's plan, so these must be set before it
    // runs.
    m_connection = &connection;
    m_db = connection.database();
    m_countSql.clear();
    m_writer.close();
    m_read = makeReadPlan(connection, r.sql, r.table);
    QStringList keys;
    if (r.table) {
        const QString quoted = connection.quotedName(r.table->schema, r.table->name);
        m_countSql = QStringLiteral("SELECT COUNT(*) FROM ") + quoted;
        // Key columns are asked for only when the object is a base table; other table kinds get a
        // writer with no keys.
        if (r.table->type == QLatin1String("TABLE"))
            keys = connection.primaryKey(*r.table);
        m_writer.open(connection, m_read, *r.table, keys);
    }
    // The writer's locator columns are selected after the data fields; fetch splits them off by
    // position.
    m_sql = m_read.select(m_writer.plan().locatorSelect);
    emit aboutToReset();
    const Error e = fetch();
    // On failure every loaded block is emptied and m_open stays false, so the recordset stays
    // closed.
    if (e) {
        m_fields.clear();
        m_cells.clear();
        m_states.clear();
        m_view.clear();
        m_writer.locators().clear();
        m_writer.exact().clear();
        emit resetDone();
        return e;
    }
    m_open = true;
    m_declared.clear();
    if (r.table)
        m_declared = connection.declaredTypes(*r.table);
    applyDeclaredTypes();
    m_writer.findCheckedFields();
    // The source becomes updatable only if every primary-key column is among the fetched fields;
    // if any is missing, no key list is kept.
    if (!keys.isEmpty()) {
        for (const QString& key : keys)
            m_keyFields.push_back(fieldIndex(key));
        const bool keysPresent = std::none_of(m_keyFields.begin(), m_keyFields.end(),
                                              [](int f) { return f < 0; });
        if (keysPresent) {
            m_target = Target{r.table->schema, r.table->name,
                              connection.quotedName(r.table->schema, r.table->name)};
            m_updatable = true;
        } else {
            m_keyFields.clear();
        }
    }
    rebuildView();
    m_current = m_view.empty() ? -1 : 0;
    emit resetDone();
    return {};
}

void Recordset::close()
{
    // Nothing to reset: this also covers a failed open, which has already cleared m_fields.
    if (!m_open && m_fields.empty())
        return;
    emit aboutToReset();
    m_open = false;
    m_updatable = false;
    m_target.reset();
    m_keyFields.clear();
    m_fields.clear();
    m_cells.clear();
    m_states.clear();
    m_original.clear();
    m_pending.clear();
    m_view.clear();
    m_current = -1;
    m_filterText.clear();
    m_filter.reset();
    m_sortText.clear();
    m_sort.clear();
    m_declared.clear();
    m_dateFormats.clear();
    m_writer.close();
    m_read = ReadPlan();
    m_refused = false;
    m_db = QSqlDatabase();
    m_connection = nullptr;
    emit resetDone();
}

Error Recordset::fetch()
{
    // Growing the cell block touches fresh pages again on every step; a table
    // says its size up front (asked before the rows stream in).
    qlonglong expected = 0;
    // A failed count query leaves expected at 0; the rows are then read without reserving space
    // first.
    if (!m_countSql.isEmpty()) {
        QSqlQuery count(m_db);
        if (count.exec(m_countSql) && count.next())
            expected = count.value(0).toLongLong();
    }
    // The same error covers a count above the limit, a stream that passes it, and running out of
    // memory while reading.
    const Error tooMany{err::OutOfMemory,
                        QString("The record source holds more than %1 records").arg(m_maxRecords)};
    if (expected > m_maxRecords)
        return tooMany;
    // A negative count is clamped to 0 so the size_t casts below stay sane.
    expected = std::max<qlonglong>(expected, 0);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(m_sql))
        return sqlError(q.lastError(), m_db);
    const QSqlRecord rec = q.record();
    // Each result row holds the data columns first, then this many locator columns starting at
    // m_read.width(nf).
    const int locators = int(m_writer.plan().locatorColumns.size());
    std::vector<Field> fields = m_read.fields;
    // With no fields from the read plan, they are taken from the result record minus the trailing
    // locator columns.
    if (fields.empty()) {
        const int nf = rec.count() - locators;
        fields.reserve(size_t(nf));
        for (int i = 0; i < nf; ++i) {
            const QSqlField f = rec.field(i);
            fields.push_back({f.name(), adoTypeOf(f.metaType()), f.metaType(), f.typeID()});
        }
    }
    const int nf = int(fields.size());
    std::vector<QVariant> cells;
    std::vector<QVariant> locatorValues;
    std::unordered_map<quint64, QString> exact;
    std::vector<QString> rowExact(static_cast<size_t>(nf));
    // A source without end (a recursive query) stops at the limit; memory
    // running out before it is the same failure, never an abort.
    try {
        cells.reserve(size_t(expected) * size_t(nf));
        locatorValues.reserve(size_t(expected) * size_t(locators));
        qlonglong rows = 0;
        while (q.next()) {
            if (++rows > m_maxRecords)
                return tooMany;
            const size_t first = cells.size();
            cells.resize(first + size_t(nf));
            // take fills the row's nf cells in place. rowExact gets, per field, any exact server
            // text, which is kept below only when the plan quotes values.
            m_read.take(q, fields, {}, locators, cells.data() + first, rowExact.data());
            for (int i = 0; i < locators; ++i)
                locatorValues.push_back(q.value(m_read.width(nf) + i));
            // Exact texts are keyed by cell index (row start + field), and only non-empty ones are
            // stored.
            if (m_read.quoted)
                for (int i = 0; i < nf; ++i)
                    if (!rowExact[size_t(i)].isEmpty())
                        exact.emplace(quint64(first) + quint64(i), std::move(rowExact[size_t(i)]));
        }
    } catch (const std::bad_alloc&) {
        return tooMany;
    }
    // next() also returns false on a read error, so the loop end alone does not prove every row
    // was read.
    if (q.lastError().isValid())
        return sqlError(q.lastError(), m_db);
    // Members are replaced only after a full read, so a failed fetch from requery leaves the old
    // rows in place.
    m_fields = std::move(fields);
    m_cells = std::move(cells);
    m_writer.locators() = std::move(locatorValues);
    m_writer.exact() = std::move(exact);
    // One state per fetched row; with no fields there are no rows.
    m_states.assign(nf ? m_cells.size() / size_t(nf) : 0, RowState::Unchanged);
    m_original.clear();
    m_pending.clear();
    m_refused = false;
    return {};
}

namespace {

// The text forms SQLite date columns are found in, most common first.
const char* const kStoredDateForms[] = {
    "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd",          "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
    "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm",   "M/d/yyyy H:mm:ss",
    "M/d/yyyy",
};

QString storedForm(const QString& text)
{
    // The first form that parses wins, so the list order decides between overlapping forms. Forms
    // with an hour parse as date-times, the others as dates. An empty result means no form
    // matched.
    for (const char* form : kStoredDateForms) {
        const QString f = QLatin1String(form);
        const bool valid = f.contains(u'H') ? QDateTime::fromString(text, f).isValid() : QDate::fromString(text, f).isValid();
        if (valid)
            return f;
    }
    return QString();
}

bool hasTime(const QString& form) { return form.contains(u'H'); }

} // namespace

QVariant Recordset::storedValue(int field, const QVariant& value) const
{
    // A date before the common era as the server takes it.
    if (value.typeId() == QMetaType::QDate && value.toDate().year() < 0 && m_writer.plan().onPostgres())
        return displayText(value);
    // SQLite keeps dates as text: a date goes back in the form its column uses.
    if (size_t(field) >= m_dateFormats.size() || m_dateFormats[size_t(field)].isEmpty() || value.isNull())
        return value;
    const QString& form = m_dateFormats[size_t(field)];
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(form);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay().toString(form);
    return value;
}

QVariant Recordset::typedValue(int field, const QVariant& value) const
{
    const QMetaType meta = m_fields[size_t(field)].metaType;
    // Only text cells of date or date-time fields are converted; text that parseDateTime cannot
    // read stays as it is.
    if (value.isNull() || value.typeId() != QMetaType::QString
        || (meta.id() != QMetaType::QDate && meta.id() != QMetaType::QDateTime))
        return value;
    const QString text = value.toString();
    const auto dt = parseDateTime(text);
    if (!dt)
        return value;
    if (meta.id() == QMetaType::QDateTime)
        return QVariant(*dt);
    // A date column whose text holds a time shows that text whole.
    return hasTime(storedForm(text.trimmed())) ? value : QVariant(dt->date());
}

void Recordset::applyDeclaredTypes()
{
    // Type affinity as SQLite names it, with dates read from their ISO text.
    m_dateFormats.assign(m_fields.size(), QString());
    // Without declared types only the empty format list is set, and m_fields keeps the driver's
    // types.
    if (m_declared.isEmpty())
        return;
    for (size_t f = 0; f < m_fields.size(); ++f) {
        const QString name = m_fields[f].name.toLower();
        const QString type = m_declared.value(name);
        // m_declared is keyed by lower-case column name. A column listed with an empty type
        // becomes a Variant of any kind; unlisted columns are left alone.
        if (type.isEmpty()) {
            // No declared type: the column takes values of any kind.
            if (m_declared.contains(name)) {
                m_fields[f].anyKind = true;
                m_fields[f].type = datatype::Variant;
            }
            continue;
        }
        // The ODBC driver reads declared types itself.
        if (m_writer.plan().path == Backend::SqliteOdbc)
            continue;
        QMetaType meta;
        // The tests run in order, so "INTEGER" becomes LongLong and "DATETIME" is caught before
        // the plain "DATE" test. A type matching none of them keeps the driver's type.
        if (type.contains(QLatin1String("INT")))
            meta = QMetaType(QMetaType::LongLong);
        else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
                 || type.contains(QLatin1String("DOUB")))
            meta = QMetaType(QMetaType::Double);
        else if (type.contains(QLatin1String("DATETIME")) || type.contains(QLatin1String("TIMESTAMP")))
            meta = QMetaType(QMetaType::QDateTime);
        else if (type.contains(QLatin1String("DATE")))
            meta = QMetaType(QMetaType::QDate);
        else
            continue;
        m_fields[f].metaType = meta;
        m_fields[f].type = adoTypeOf(meta);
        if (meta.id() != QMetaType::QDate && meta.id() != QMetaType::QDateTime)
            continue;
        // Edits are written in the form most of the column's rows have.
        QHash<QString, int> forms;
        // Walks the one column: cells f, f + fieldCount, f + 2·fieldCount, and so on.
        for (size_t i = f; i < m_cells.size(); i += m_fields.size()) {
            const QVariant& v = m_cells[i];
            if (v.isNull() || v.typeId() != QMetaType::QString)
                continue;
            if (const QString form = storedForm(v.toString().trimmed()); !form.isEmpty())
                ++forms[form];
        }
        QString chosen = meta.id() == QMetaType::QDate ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        int best = 0;
        // A form must strictly beat the best count, so ties go to the form listed earlier. When no
        // text matches any form, the ISO default stays.
        for (const char* form : kStoredDateForms) {
            const int count = forms.value(QLatin1String(form));
            if (count > best) {
                best = count;
                chosen = QLatin1String(form);
            }
        }
        m_dateFormats[f] = chosen;
        // Cells are retyped only after the form is chosen, because typedValue consults stored
        // forms of the raw text.
        for (size_t i = f; i < m_cells.size(); i += m_fields.size())
            m_cells[i] = typedValue(int(f), m_cells[i]);
    }
}

int Recordset::fieldIndex(const QString& name) const
{
    return findField(m_fields, name);
}

void Recordset::rebuildView()
{
    m_view.clear();
    const int rows = int(m_states.size());
    m_view.reserve(size_t(rows));
    int base = 0;
    // The lambda captures base by reference, and the loop below advances it, so the filter always
    // reads the row being tested.
    const RecordFilter::ValueAt valueAt = [&](int field) -> const QVariant& { return cell(base, field); };
    for (base = 0; base < rows; ++base) {
        // Deleted and Gone rows never appear in the view, whatever the filter says.
        if (m_states[size_t(base)] == RowState::Deleted || m_states[size_t(base)] == RowState::Gone)
            continue;
        if (m_filter && !m_filter->matches(valueAt))
            continue;
        m_view.push_back(base);
    }
    // The sort runs on the filtered rows and is stable, so ties stay in base-row order.
    if (!m_sort.empty())
        m_view = sortRows(m_view, m_cells, m_fields, m_sort);
}

void Recordset::setCurrentRow(int row)
{
    // Any row outside the view, including -1, makes no row current.
    m_current = (row >= 0 && row < recordCount()) ? row : -1;
}

int Recordset::editMode() const
{
    if (m_current < 0)
        return EditNone;
    // An Added row that was later edited keeps the Added state, because setValue changes only
    // Unchanged rows.
    switch (m_states[size_t(m_view[size_t(m_current)])]) {
    case RowState::Modified:
        return EditInProgress;
    case RowState::Added:
        return EditAdd;
    default:
        return EditNone;
    }
}

Error Recordset::setFilter(const QString& text)
{
    if (!m_open)
        return closedError();
    const QString t = text.trimmed();
    // "0" clears the filter just as empty text does.
    if (t.isEmpty() || t == QLatin1String("0")) {
        emit aboutToReset();
        m_filterText.clear();
        m_filter.reset();
    } else {
        // Parsing happens before aboutToReset, so a rejected filter leaves the view as it was and
        // emits nothing. The untrimmed text is kept for requery.
        auto parsed = RecordFilter::parse(t, m_fields);
        if (std::holds_alternative<Error>(parsed))
            return std::get<Error>(parsed);
        emit aboutToReset();
        m_filterText = text;
        m_filter = std::get<RecordFilter>(std::move(parsed));
    }
    rebuildView();
    m_current = m_view.empty() ? -1 : 0;
    emit resetDone();
    return {};
}

Error Recordset::setSort(const QString& text)
{
    if (!m_open)
        return closedError();
    // A rejected sort keeps the previous sort and view, and emits nothing.
    auto parsed = parseSort(text, m_fields);
    if (std::holds_alternative<Error>(parsed))
        return std::get<Error>(parsed);
    emit aboutToReset();
    m_sortText = text;
    m_sort = std::get<std::vector<SortKey>>(std::move(parsed));
    rebuildView();
    m_current = m_view.empty() ? -1 : 0;
    emit resetDone();
    return {};
}

Error Recordset::requery(bool dropPending)
{
    if (!m_open)
        return closedError();
    // Refetching would discard staged edits, so it is refused unless the caller agrees to drop
    // them.
    if (hasPendingChanges() && !dropPending)
        return {err::NotAllowed, QStringLiteral("Operation is not allowed in this context.")};
    if (const Error e = m_connection->reopenIfLost())
        return e;
    emit aboutToReset();
    // After a failed fetch the old cells stay, and the view below is rebuilt from them; the error
    // is still returned.
    const Error e = fetch();
    if (!e) {
        applyDeclaredTypes();
        m_writer.findCheckedFields();
        // Filter and sort stay; a field they name may have gone.
        if (m_filter) {
            // A filter that no longer parses against the new fields is dropped, with its text,
            // rather than failing the requery.
            auto parsed = RecordFilter::parse(m_filterText, m_fields);
            if (std::holds_alternative<RecordFilter>(parsed))
                m_filter = std::get<RecordFilter>(std::move(parsed));
            else {
                m_filter.reset();
                m_filterText.clear();
            }
        }
        auto sorted = parseSort(m_sortText, m_fields);
        if (std::holds_alternative<std::vector<SortKey>>(sorted))
            m_sort = std::get<std::vector<SortKey>>(std::move(sorted));
        else {
            m_sort.clear();
            m_sortText.clear();
        }
    }
    rebuildView();
    // The current row keeps its position when it still exists; otherwise it moves to the last row,
    // or to -1 when the view is empty.
    if (m_current >= recordCount())
        m_current = recordCount() - 1;
    emit resetDone();
    return e;
}

bool Recordset::supports(quint32 options) const
{
    if (!m_open)
        return false;
    quint32 mask = cursor::HoldRecords | cursor::MovePrevious | cursor::Bookmark
        | cursor::ApproxPosition | cursor::Find | cursor::Notify;
    if (m_updatable)
        mask |= cursor::AddNew | cursor::Delete | cursor::Update | cursor::UpdateBatch | cursor::Resync;
    // Every requested option must be supported; the editing options are available only on an
    // updatable source.
    return (mask & options) == options;
}

Error Recordset::notUpdatable() const
{
    if (!m_open)
        return closedError();
    return {err::NotSupported,
            QStringLiteral("Current Recordset does not support updating. This may be a "
                           "limitation of the provider, or of the selected locktype.")};
}

Error Recordset::setValue(int row, int field, const QVariant& value)
{
    if (!m_updatable)
        return notUpdatable();
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return {err::NoCurrentRecord,
                QStringLiteral("Either BOF or EOF is True, or the current record has been "
                               "deleted. Requested operation requires a current record.")};
    // row is a view position; edits go to the base row behind it.
    const int base = m_view[size_t(row)];
    const size_t first = size_t(base) * m_fields.size();
    // The original values are saved only on the first change to an Unchanged row; Added and
    // already Modified rows keep their state and snapshot.
    if (m_states[size_t(base)] == RowState::Unchanged) {
        m_original.emplace(base, std::vector<QVariant>(m_cells.begin() + qsizetype(first),
                                                       m_cells.begin() + qsizetype(first + m_fields.size())));
        m_states[size_t(base)] = RowState::Modified;
    }
    m_cells[first + size_t(field)] = value;
    m_pending.insert(base);
    emit valueChanged(row, field);
    return {};
}

Error Recordset::addNew(const std::vector<QVariant>& values)
{
    if (!m_updatable)
        return notUpdatable();
    emit aboutToAppend();
    const int base = int(m_states.size());
    // Missing values become nulls of the field's type, and values beyond the field count are
    // ignored.
    for (size_t f = 0; f < m_fields.size(); ++f)
        m_cells.push_back(f < values.size() ? values[f] : QVariant(m_fields[f].metaType));
    // Keeps the writer's per-row data in step with the new base row.
    m_writer.addRow();
    m_states.push_back(RowState::Added);
    m_pending.insert(base);
    // The new row is appended at the end of the view, whatever the filter or sort.
    m_view.push_back(base);
    m_current = recordCount() - 1;
    emit appended();
    return {};
}

Error Recordset::deleteRecord(int row)
{
    if (!m_updatable)
        return notUpdatable();
    if (row < 0 || row >= recordCount())
        return {err::NoCurrentRecord,
                QStringLiteral("Either BOF or EOF is True, or the current record has been "
                               "deleted. Requested operation requires a current record.")};
    emit aboutToReset();
    const int base = m_view[size_t(row)];
    RowState& state = m_states[size_t(base)];
    // An Added row was never written, so it becomes Gone and leaves nothing to send.
    if (state == RowState::Added) {
        state = RowState::Gone;
        m_pending.erase(base);
    } else {
        // A Modified row already has its snapshot from setValue; an Unchanged one gets it here,
        // for the delete to compare against.
        if (state == RowState::Unchanged) {
            const size_t first = size_t(base) * m_fields.size();
            m_original.emplace(base, std::vector<QVariant>(m_cells.begin() + qsizetype(first),
                                                           m_cells.begin() + qsizetype(first + m_fields.size())));
        }
        state = RowState::Deleted;
        m_pending.insert(base);
    }
    m_view.erase(m_view.begin() + row);
    if (m_current >= recordCount())
        m_current = recordCount() - 1;
    emit resetDone();
    return {};
}

void Recordset::markWritten(int base, int row, const RowBack& back)
{
    RowState& state = m_states[size_t(base)];
    const size_t first = size_t(base) * m_fields.size();
    // When the database returns the row, its values replace the cells, and a signal is raised for
    // each cell that changed. A row absent from the view (row -1) raises none.
    if (state != RowState::Deleted && back.found()) {
        // What the database holds (rounded, defaulted, changed by a trigger)
        // is what the grid shows and the next write compares with.
        const int n = int(back.cells.size());
        for (int i = 0; i < n; ++i) {
            const int f = back.field(size_t(i));
            QVariant& now = m_cells[first + size_t(f)];
            const QVariant& read = back.cells[size_t(i)];
            // A cell counts as unchanged only when both its value and its type match.
            if (sameValue(now, read) && now.typeId() == read.typeId())
                continue;
            now = read;
            if (row >= 0)
                emit valueChanged(row, f);
        }
        m_writer.keep(base, back);
    }
    // A written delete becomes Gone; any other written row becomes Unchanged with no snapshot.
    state = state == RowState::Deleted ? RowState::Gone : RowState::Unchanged;
    m_original.erase(base);
    m_pending.erase(base);
}

Error Recordset::update()
{
    if (!m_updatable)
        return notUpdatable();
    if (m_current < 0)
        return {};
    const int base = m_view[size_t(m_current)];
    // Only the current row is written; when it has no pending change, this succeeds without a
    // call.
    if (!m_pending.count(base))
        return {};
    if (const Error e = m_connection->reopenIfLost())
        return e;
    // One record, all or nothing: a write that touches any other number of
    // rows than one is rolled back.
    if (const Error e = m_writer.begin())
        return e;
    std::vector<RowBack> back;
    if (const Error e = m_writer.write({base}, back)) {
        m_writer.rollback();
        // m_refused stays set once any write has reported a missing row.
        m_refused = m_refused || e.number == err::RowNotFound;
        return e;
    }
    if (const Error c = m_writer.commit()) {
        m_writer.rollback();
        return c;
    }
    // back holds one entry per written base row, in the order passed, so the single row is
    // back[0].
    markWritten(base, m_current, back[0]);
    return {};
}

Error Recordset::updateBatch()
{
    if (!m_updatable)
        return notUpdatable();
    if (m_pending.empty())
        return {};
    if (const Error e = m_connection->reopenIfLost())
        return e;
    if (const Error e = m_writer.begin())
        return e;
    // All pending rows go in one transaction; any failure rolls the whole batch back.
    const std::vector<int> bases(m_pending.begin(), m_pending.end());
    std::vector<RowBack> back;
    if (const Error e = m_writer.write(bases, back)) {
        m_writer.rollback();
        // A time-out and a refused row are told as they are; other
        // failures as errors of the batch.
        if (e.number == err::RowNotFound)
            m_refused = true;
        if (e.number == err::QueryTimeout || e.number == err::RowNotFound)
            return e;
        return {err::ErrorsOccurred, QStringLiteral("Errors occurred: ") + e.description};
    }
    if (const Error e = m_writer.commit()) {
        m_writer.rollback();
        return e;
    }
    // Each row's place in the view, found once.
    std::vector<int> rowOf(m_states.size(), -1);
    for (size_t r = 0; r < m_view.size(); ++r)
        rowOf[size_t(m_view[r])] = int(r);
    // back[i] belongs to bases[i], in the order the rows were passed to write.
    for (size_t i = 0; i < bases.size(); ++i)
        markWritten(bases[i], rowOf[size_t(bases[i])], back[i]);
    return {};
}

} // namespace ado
