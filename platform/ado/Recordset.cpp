#include "Recordset.h"

#include "Connection.h"
#include "RecordSort.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <unordered_map>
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

bool isBracketed(const QString& text) { return text.startsWith(u'[') && text.indexOf(u']') > 0; }

// "[Name]rest" or "Name(rest" -> name and the rest as written.
std::pair<QString, QString> splitName(const QString& text)
{
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close > 0)
            return {text.mid(1, close - 1), text.mid(close + 1)};
    }
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'(' && !text[end].isSpace())
        ++end;
    return {text.left(end), text.mid(end)};
}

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
    case CmdText:
        return Resolved{source, {}};
    case CmdTable: {
        // "[" name "]": everything between the outer brackets is the name, so
        // text after a "]" inside never runs.
        const QString name = text.startsWith(u'[') && text.endsWith(u']') ? text.mid(1, text.size() - 2) : text;
        if (auto r = asTable(c, name))
            return *r;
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
        if (args.trimmed().isEmpty())
            if (auto r = asTable(c, name))
                return *r;
        if (auto r = asProcedure(c, name, args))
            return *r;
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

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double && std::isnan(a.toDouble()))
        return std::isnan(b.toDouble());
    return a == b;
}

} // namespace

Recordset::Recordset(QObject* parent) : QObject(parent) {}

Recordset::~Recordset() = default;

Error Recordset::open(Connection& connection, const QString& source, int commandType)
{
    close();
    if (!connection.isOpen())
        return closedError();
    auto resolved = resolveSource(connection, source, commandType);
    if (std::holds_alternative<Error>(resolved))
        return std::get<Error>(resolved);
    const Resolved& r = std::get<Resolved>(resolved);

    m_connection = &connection;
    m_db = connection.database();
    m_sql = r.sql;
    m_countSql.clear();
    m_plan = WritePlan();
    QStringList keys;
    if (r.table) {
        const QString quoted = connection.quotedName(r.table->schema, r.table->name);
        m_countSql = QStringLiteral("SELECT COUNT(*) FROM ") + quoted;
        if (r.table->type == QLatin1String("TABLE"))
            keys = connection.primaryKey(*r.table);
        m_plan = makeWritePlan(connection, *r.table, keys);
        m_sql = QStringLiteral("SELECT ") + m_plan.selectList + QStringLiteral(" FROM ") + quoted;
    }
    emit aboutToReset();
    const Error e = fetch();
    if (e) {
        m_fields.clear();
        m_cells.clear();
        m_states.clear();
        m_view.clear();
        m_locators.clear();
        m_forms.clear();
        emit resetDone();
        return e;
    }
    m_open = true;
    m_declared.clear();
    if (r.table)
        m_declared = connection.declaredTypes(*r.table);
    applyDeclaredTypes();
    findCheckedFields();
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
    m_checked.clear();
    m_locators.clear();
    m_forms.clear();
    m_plan = WritePlan();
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
    if (!m_countSql.isEmpty()) {
        QSqlQuery count(m_db);
        if (count.exec(m_countSql) && count.next())
            expected = count.value(0).toLongLong();
    }
    const Error tooMany{err::OutOfMemory,
                        QString("The record source holds more than %1 records").arg(m_maxRecords)};
    if (expected > m_maxRecords)
        return tooMany;
    expected = std::max<qlonglong>(expected, 0);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(m_sql))
        return sqlError(q.lastError(), m_db);
    const QSqlRecord rec = q.record();
    const int locators = int(m_plan.locatorColumns.size());
    const int texts = int(m_plan.texts.size());
    const int forms = int(m_plan.quoted.size());
    const int nf = rec.count() - locators - texts - forms;
    std::vector<Field> fields;
    fields.reserve(size_t(nf));
    for (int i = 0; i < nf; ++i) {
        const QSqlField f = rec.field(i);
        fields.push_back({f.name(), adoTypeOf(f.metaType()), f.metaType(), f.typeID()});
    }
    std::vector<QVariant> cells;
    std::vector<QVariant> locatorValues;
    std::vector<QVariant> formValues;
    // A source without end (a recursive query) stops at the limit; memory
    // running out before it is the same failure, never an abort.
    try {
        cells.reserve(size_t(expected) * size_t(nf));
        locatorValues.reserve(size_t(expected) * size_t(locators));
        formValues.reserve(size_t(expected) * size_t(forms));
        qlonglong rows = 0;
        while (q.next()) {
            if (++rows > m_maxRecords)
                return tooMany;
            const size_t first = cells.size();
            for (int i = 0; i < nf; ++i)
                cells.push_back(q.value(i));
            for (int i = 0; i < locators; ++i)
                locatorValues.push_back(q.value(nf + i));
            for (int i = 0; i < texts; ++i) {
                const ServerText& t = m_plan.texts[size_t(i)];
                QVariant& v = cells[first + size_t(t.field)];
                v = serverValue(v, q.value(nf + locators + i), t.kind);
            }
            for (int i = 0; i < forms; ++i)
                formValues.push_back(q.value(nf + locators + texts + i));
        }
    } catch (const std::bad_alloc&) {
        return tooMany;
    }
    if (q.lastError().isValid())
        return sqlError(q.lastError(), m_db);
    m_fields = std::move(fields);
    m_cells = std::move(cells);
    m_locators = std::move(locatorValues);
    m_forms = std::move(formValues);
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
    if (value.typeId() == QMetaType::QDate && value.toDate().year() < 0 && m_plan.onPostgres())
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
    if (m_declared.isEmpty())
        return;
    for (size_t f = 0; f < m_fields.size(); ++f) {
        const QString name = m_fields[f].name.toLower();
        const QString type = m_declared.value(name);
        if (type.isEmpty()) {
            // No declared type: the column takes values of any kind.
            if (m_declared.contains(name)) {
                m_fields[f].anyKind = true;
                m_fields[f].type = datatype::Variant;
                // The ODBC driver reads all of it as the type of its first
                // value: the values are taken from their quote() form.
                if (f < size_t(m_plan.quoted.size())) {
                    const size_t forms = size_t(m_plan.quoted.size());
                    for (size_t row = 0; row < m_states.size(); ++row)
                        m_cells[row * m_fields.size() + f] = valueOfQuoted(m_forms[row * forms + f]);
                }
            }
            continue;
        }
        // The ODBC driver reads declared types itself.
        if (m_plan.path == Backend::SqliteOdbc)
            continue;
        QMetaType meta;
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
        for (size_t i = f; i < m_cells.size(); i += m_fields.size()) {
            const QVariant& v = m_cells[i];
            if (v.isNull() || v.typeId() != QMetaType::QString)
                continue;
            if (const QString form = storedForm(v.toString().trimmed()); !form.isEmpty())
                ++forms[form];
        }
        QString chosen = meta.id() == QMetaType::QDate ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        int best = 0;
        for (const char* form : kStoredDateForms) {
            const int count = forms.value(QLatin1String(form));
            if (count > best) {
                best = count;
                chosen = QLatin1String(form);
            }
        }
        m_dateFormats[f] = chosen;
        for (size_t i = f; i < m_cells.size(); i += m_fields.size())
            m_cells[i] = typedValue(int(f), m_cells[i]);
    }
}

void Recordset::findCheckedFields()
{
    // Only another ODBC server writes without holding the row: its condition
    // also checks the integers and booleans read (text may be a type without
    // equality, floats and dates may not come back exactly).
    m_checked.assign(m_fields.size(), false);
    if (!m_plan.checksInCondition)
        return;
    for (size_t f = 0; f < m_fields.size(); ++f) {
        const int type = m_fields[f].type;
        m_checked[f] = type == datatype::SmallInt || type == datatype::Integer || type == datatype::BigInt
            || type == datatype::Boolean;
    }
}

namespace {

bool reads(const std::vector<int>& fields, int f)
{
    return fields.empty() || std::binary_search(fields.begin(), fields.end(), f);
}

} // namespace

void Recordset::takeRow(const QSqlQuery& q, const std::vector<int>& fields, RowBack& row) const
{
    const int n = fields.empty() ? fieldCount() : int(fields.size());
    auto fieldAt = [&](int i) { return fields.empty() ? i : fields[size_t(i)]; };
    row.cells.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        row.cells[size_t(i)] = q.value(i);
    const int locators = int(m_plan.locatorColumns.size());
    row.locator.resize(size_t(locators));
    for (int i = 0; i < locators; ++i)
        row.locator[size_t(i)] = q.value(n + i);
    int column = n + locators;
    int slot = 0;
    for (const ServerText& t : m_plan.texts) {
        // The fields are in order, and so are the texts.
        while (slot < n && fieldAt(slot) < t.field)
            ++slot;
        if (slot < n && fieldAt(slot) == t.field) {
            row.cells[size_t(slot)] = serverValue(row.cells[size_t(slot)], q.value(column), t.kind);
            ++column;
        }
    }
    row.forms.clear();
    for (int i = 0; i < n && fieldAt(i) < int(m_plan.quoted.size()); ++i)
        row.forms.push_back(q.value(column++));
    for (int i = 0; i < n; ++i) {
        const int f = fieldAt(i);
        if (m_fields[size_t(f)].anyKind && size_t(i) < row.forms.size())
            row.cells[size_t(i)] = valueOfQuoted(row.forms[size_t(i)]);
        row.cells[size_t(i)] = typedValue(f, row.cells[size_t(i)]);
    }
}

QString Recordset::selectList(const std::vector<int>& fields) const
{
    if (fields.empty())
        return m_plan.selectList;
    QStringList parts;
    for (int f : fields)
        parts << quoteIdentifier(m_db, m_fields[size_t(f)].name);
    parts << m_plan.locatorSelect;
    for (const ServerText& t : m_plan.texts)
        if (reads(fields, t.field))
            parts << QStringLiteral("CAST(") + quoteIdentifier(m_db, m_fields[size_t(t.field)].name)
                    + QStringLiteral(" AS text)");
    for (int f : fields)
        if (f < int(m_plan.quoted.size()))
            parts << m_plan.quoted[f];
    return parts.join(QStringLiteral(", "));
}

Recordset::Wanted Recordset::wanted(int base) const
{
    const size_t locators = size_t(m_plan.locatorColumns.size());
    const size_t at = size_t(base) * locators;
    if (locators > 0 && at < m_locators.size() && !m_locators[at].isNull())
        return {base, &m_locators[at]};
    return {base, nullptr};
}

QString Recordset::locate(const Wanted& row, std::vector<QVariant>& binds) const
{
    QStringList parts;
    if (row.locator) {
        for (qsizetype i = 0; i < m_plan.locatorColumns.size(); ++i) {
            parts << m_plan.locatorColumns[i] + QStringLiteral(" = ?");
            binds.push_back(row.locator[i]);
        }
    } else {
        // The key as read (or as given, for a row not read back).
        const auto original = m_original.find(row.base);
        for (int f : m_keyFields) {
            parts << quoteIdentifier(m_db, m_fields[size_t(f)].name) + QStringLiteral(" = ?");
            binds.push_back(
                storedValue(f, original != m_original.end() ? original->second[size_t(f)] : cell(row.base, f)));
        }
    }
    return parts.join(QStringLiteral(" AND "));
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
    const RecordFilter::ValueAt valueAt = [&](int field) -> const QVariant& { return cell(base, field); };
    for (base = 0; base < rows; ++base) {
        if (m_states[size_t(base)] == RowState::Deleted || m_states[size_t(base)] == RowState::Gone)
            continue;
        if (m_filter && !m_filter->matches(valueAt))
            continue;
        m_view.push_back(base);
    }
    if (!m_sort.empty())
        m_view = sortRows(m_view, m_cells, m_fields, m_sort);
}

void Recordset::setCurrentRow(int row)
{
    m_current = (row >= 0 && row < recordCount()) ? row : -1;
}

int Recordset::editMode() const
{
    if (m_current < 0)
        return EditNone;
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
    if (t.isEmpty() || t == QLatin1String("0")) {
        emit aboutToReset();
        m_filterText.clear();
        m_filter.reset();
    } else {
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
    if (hasPendingChanges() && !dropPending)
        return {err::NotAllowed, QStringLiteral("Operation is not allowed in this context.")};
    if (const Error e = m_connection->reopenIfLost())
        return e;
    emit aboutToReset();
    const Error e = fetch();
    if (!e) {
        applyDeclaredTypes();
        findCheckedFields();
        // Filter and sort stay; a field they name may have gone.
        if (m_filter) {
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
    const int base = m_view[size_t(row)];
    const size_t first = size_t(base) * m_fields.size();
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
    emit aboutToReset();
    const int base = int(m_states.size());
    for (size_t f = 0; f < m_fields.size(); ++f)
        m_cells.push_back(f < values.size() ? values[f] : QVariant(m_fields[f].metaType));
    m_locators.resize(m_locators.size() + size_t(m_plan.locatorColumns.size()));
    m_forms.resize(m_forms.size() + size_t(m_plan.quoted.size()));
    m_states.push_back(RowState::Added);
    m_pending.insert(base);
    m_view.push_back(base);
    m_current = recordCount() - 1;
    emit resetDone();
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
    if (state == RowState::Added) {
        state = RowState::Gone;
        m_pending.erase(base);
    } else {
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

Error Recordset::transactionStep(const QString& sqlite, bool (QSqlDatabase::*step)())
{
    // SQLite: BEGIN IMMEDIATE takes the write lock first, so that a read
    // followed by a write waits for another writer instead of failing at once.
    if (m_plan.sqlite) {
        QSqlQuery q(m_db);
        if (!q.exec(sqlite))
            return sqlError(q.lastError(), m_db);
        return {};
    }
    if (!(m_db.*step)())
        return sqlError(m_db.lastError(), m_db);
    return {};
}

Error Recordset::begin()
{
    return transactionStep(QStringLiteral("BEGIN IMMEDIATE"), &QSqlDatabase::transaction);
}

Error Recordset::commit()
{
    return transactionStep(QStringLiteral("COMMIT"), &QSqlDatabase::commit);
}

void Recordset::rollback()
{
    transactionStep(QStringLiteral("ROLLBACK"), &QSqlDatabase::rollback);
}

namespace {

Error rowNotFound()
{
    return {err::RowNotFound,
            QStringLiteral("Row cannot be located for updating. Some values may have been "
                           "changed since it was last read.")};
}

} // namespace

QSqlQuery* Recordset::run(Statements& statements, const QString& sql, const std::vector<QVariant>& binds,
                          Error& failed) const
{
    auto it = statements.find(sql);
    if (it == statements.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            failed = sqlError(q.lastError(), m_db);
            return nullptr;
        }
        it = statements.insert(sql, q);
    }
    QSqlQuery& q = *it;
    for (size_t i = 0; i < binds.size(); ++i)
        q.bindValue(int(i), binds[i]);
    if (!q.exec()) {
        failed = sqlError(q.lastError(), m_db);
        q.finish();
        return nullptr;
    }
    return &q;
}

int Recordset::takeRows(QSqlQuery& q, RowBack& first, const std::vector<int>& fields) const
{
    int rows = 0;
    while (q.next())
        if (++rows == 1)
            takeRow(q, fields, first);
    q.finish();
    return rows;
}

Error Recordset::readRows(const std::vector<Wanted>& wanted, const std::vector<int>& fields, bool hold,
                          std::vector<RowBack>& rows, Statements& statements) const
{
    rows.assign(wanted.size(), RowBack());
    const QString select = QStringLiteral("SELECT ") + selectList(fields) + QStringLiteral(" FROM ") + m_target->quoted;
    const QString held = hold && m_plan.rowHeld ? QStringLiteral(" FOR UPDATE") : QString();
    Error failed;
    const auto shared = fields.empty() ? nullptr : std::make_shared<const std::vector<int>>(fields);
    const bool byList = m_plan.locatorColumns.size() == 1
        && std::all_of(wanted.begin(), wanted.end(), [](const Wanted& w) { return w.locator != nullptr; });
    if (!byList) {
        for (size_t i = 0; i < wanted.size(); ++i) {
            std::vector<QVariant> binds;
            QSqlQuery* q = run(statements, select + QStringLiteral(" WHERE ") + locate(wanted[i], binds) + held, binds,
                               failed);
            if (!q)
                return failed;
            if (takeRows(*q, rows[i], fields) != 1)
                rows[i] = {};
            if (rows[i].found())
                rows[i].fields = shared;
        }
        return {};
    }
    // A single locator column: the rows in lists of up to 256 locators each,
    // each row read found again by its locator (rowids as numbers).
    const bool numbers = std::all_of(wanted.begin(), wanted.end(), [](const Wanted& w) {
        return w.locator->typeId() == QMetaType::LongLong || w.locator->typeId() == QMetaType::Int;
    });
    std::unordered_map<qlonglong, size_t> atNumber;
    QHash<QString, size_t> atText;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (numbers)
            atNumber.emplace(wanted[i].locator->toLongLong(), i);
        else
            atText.insert(wanted[i].locator->toString(), i);
    }
    std::vector<int> found(wanted.size(), 0);
    const int locatorColumn = fields.empty() ? fieldCount() : int(fields.size());
    constexpr size_t kList = 256;
    for (size_t from = 0; from < wanted.size(); from += kList) {
        const size_t n = std::min(kList, wanted.size() - from);
        // Whole-number locators (rowids) are written into the list: a
        // long list of parameters costs more to prepare and bind than the
        // rows cost to read.
        std::vector<QVariant> binds;
        QString list;
        for (size_t i = from; i < from + n; ++i) {
            const QVariant& locator = *wanted[i].locator;
            if (!list.isEmpty())
                list += u',';
            if (numbers) {
                list += QString::number(locator.toLongLong());
            } else {
                list += u'?';
                binds.push_back(locator);
            }
        }
        QSqlQuery* q = run(statements,
                           select + QStringLiteral(" WHERE ") + m_plan.locatorColumns[0] + QStringLiteral(" IN (")
                               + list + u')' + held,
                           binds, failed);
        if (!q)
            return failed;
        while (q->next()) {
            const QVariant locator = q->value(locatorColumn);
            size_t at = wanted.size();
            if (numbers) {
                if (const auto it = atNumber.find(locator.toLongLong()); it != atNumber.end())
                    at = it->second;
            } else {
                at = atText.value(locator.toString(), wanted.size());
            }
            if (at == wanted.size())
                continue;
            if (++found[at] == 1) {
                takeRow(*q, fields, rows[at]);
                rows[at].fields = shared;
            }
        }
        if (q->lastError().isValid()) {
            failed = sqlError(q->lastError(), m_db);
            q->finish();
            return failed;
        }
        q->finish();
    }
    // Exactly one row each.
    for (size_t i = 0; i < wanted.size(); ++i)
        if (found[i] != 1)
            rows[i] = {};
    return {};
}

Error Recordset::writeRows(const std::vector<int>& bases, std::vector<RowBack>& back)
{
    Statements statements;
    auto column = [&](int f) { return quoteIdentifier(m_db, m_fields[size_t(f)].name); };
    auto isKey = [&](int f) { return std::find(m_keyFields.begin(), m_keyFields.end(), f) != m_keyFields.end(); };
    const int nf = fieldCount();
    back.assign(bases.size(), RowBack());
    Error failed;

    // What each row writes; the rows to find as they were read.
    std::vector<std::vector<int>> written(bases.size());
    std::vector<size_t> checked;
    for (size_t i = 0; i < bases.size(); ++i) {
        const int base = bases[i];
        const RowState state = m_states[size_t(base)];
        if (state == RowState::Modified) {
            const std::vector<QVariant>& original = m_original.at(base);
            for (int f = 0; f < nf; ++f)
                if (!sameValue(cell(base, f), original[size_t(f)]))
                    written[i].push_back(f);
            if (!written[i].empty())
                checked.push_back(i);
        } else if (state == RowState::Deleted) {
            written[i].resize(size_t(nf));
            std::iota(written[i].begin(), written[i].end(), 0);
            checked.push_back(i);
        }
    }

    // Each row as it stands now, held, must be the one row found and hold
    // the values read: the key always, and the fields written (a DELETE:
    // every field). SQLite behind ODBC compares them as quote() gives them.
    {
        // Only the fields compared are read.
        std::vector<Wanted> rows;
        std::set<int> compared(m_keyFields.begin(), m_keyFields.end());
        for (size_t i : checked) {
            rows.push_back(wanted(bases[i]));
            compared.insert(written[i].begin(), written[i].end());
        }
        std::vector<int> fields;
        if (int(compared.size()) < nf)
            fields.assign(compared.begin(), compared.end());
        std::vector<int> slot(size_t(nf), -1);
        for (int k = 0; k < nf; ++k)
            if (reads(fields, k))
                slot[size_t(k)] = fields.empty() ? k : int(std::lower_bound(fields.begin(), fields.end(), k) - fields.begin());
        std::vector<RowBack> now;
        if (const Error e = readRows(rows, fields, true, now, statements))
            return e;
        const size_t forms = size_t(m_plan.quoted.size());
        for (size_t k = 0; k < checked.size(); ++k) {
            const size_t i = checked[k];
            if (!now[k].found())
                return rowNotFound();
            const int base = bases[i];
            const std::vector<QVariant>& original = m_original.at(base);
            auto differs = [&](int f) {
                const size_t at = size_t(slot[size_t(f)]);
                if (size_t(f) < forms && at < now[k].forms.size())
                    return now[k].forms[at] != m_forms[size_t(base) * forms + size_t(f)];
                return !sameValue(now[k].cells[at], original[size_t(f)]);
            };
            if (std::any_of(m_keyFields.begin(), m_keyFields.end(), differs)
                || std::any_of(written[i].begin(), written[i].end(), differs))
                return rowNotFound();
        }
    }

    // The writes. Another ODBC server also checks its checked fields, as
    // read, in the statement.
    std::vector<size_t> readBack;
    std::vector<size_t> added;   // read back by the locator they came with
    std::optional<bool> triggered;
    std::map<std::vector<int>, QString> updates;   // by the fields set
    for (size_t i = 0; i < bases.size(); ++i) {
        const int base = bases[i];
        const RowState state = m_states[size_t(base)];
        std::vector<QVariant> binds;
        QString sql;
        if (state == RowState::Added) {
            QStringList cols;
            QStringList marks;
            for (int f = 0; f < nf; ++f) {
                if (cell(base, f).isNull())
                    continue;
                cols << column(f);
                marks << QStringLiteral("?");
                binds.push_back(storedValue(f, cell(base, f)));
            }
            sql = QStringLiteral("INSERT INTO ") + m_target->quoted
                + (cols.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                                  : QStringLiteral(" (") + cols.join(u',') + QStringLiteral(") VALUES (")
                                        + marks.join(u',') + u')');
            // The stored row, generated key and defaults included, comes back.
            if (m_plan.returning)
                sql += QStringLiteral(" RETURNING ") + m_plan.selectList;
            QSqlQuery* q = run(statements, sql, binds, failed);
            if (!q)
                return failed;
            if (m_plan.returning) {
                takeRows(*q, back[i], {});
                // What an AFTER INSERT trigger wrote into the row is not
                // returned: the row is read again by its locator.
                if (back[i].found() && !m_plan.locatorColumns.isEmpty()) {
                    if (!triggered) {
                        triggered = insertTriggered(statements, failed);
                        if (failed)
                            return failed;
                    }
                    if (*triggered)
                        added.push_back(i);
                }
            } else if (m_plan.sqlite && m_plan.locatorColumns.size() == 1) {
                q->finish();
                q = run(statements,
                        QStringLiteral("SELECT ") + m_plan.selectList + QStringLiteral(" FROM ") + m_target->quoted
                            + QStringLiteral(" WHERE ") + m_plan.locatorColumns[0]
                            + QStringLiteral(" = last_insert_rowid()"),
                        {}, failed);
                if (!q)
                    return failed;
                if (takeRows(*q, back[i], {}) != 1)
                    back[i] = {};
            } else {
                q->finish();
            }
            if (!back[i].found())
                readBack.push_back(i);
            continue;
        }
        if (written[i].empty())
            continue;
        const std::vector<QVariant>& original = m_original.at(base);
        if (state == RowState::Deleted) {
            sql = QStringLiteral("DELETE FROM ") + m_target->quoted;
        } else {
            QString& update = updates[written[i]];
            if (update.isEmpty()) {
                QStringList sets;
                for (int f : written[i])
                    sets << column(f) + QStringLiteral(" = ?");
                update = QStringLiteral("UPDATE ") + m_target->quoted + QStringLiteral(" SET ") + sets.join(u',');
            }
            for (int f : written[i])
                binds.push_back(storedValue(f, cell(base, f)));
            sql = update;
            readBack.push_back(i);
        }
        sql += QStringLiteral(" WHERE ") + locate(wanted(base), binds);
        for (int f : written[i]) {
            if (!m_checked[size_t(f)] || isKey(f))
                continue;
            const QVariant& v = original[size_t(f)];
            sql += QStringLiteral(" AND ") + column(f) + (v.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
            if (!v.isNull())
                binds.push_back(storedValue(f, v));
        }
        QSqlQuery* q = run(statements, sql, binds, failed);
        if (!q)
            return failed;
        const int affected = q->numRowsAffected();
        q->finish();
        if (affected != 1)
            return rowNotFound();
    }

    // What the database now holds: by the locators, where the write kept
    // them, else by the key as written. A read that fails fails the write.
    std::vector<size_t> byLocator;
    std::vector<size_t> byKey;
    for (size_t i : readBack) {
        const bool keyWritten = std::any_of(written[i].begin(), written[i].end(), isKey);
        const bool located = !m_plan.locatorColumns.isEmpty() && m_states[size_t(bases[i])] == RowState::Modified;
        (located && !keyWritten ? byLocator : byKey).push_back(i);
    }
    if (!byLocator.empty()) {
        // Where nothing but the columns set can have changed, only those
        // are read back.
        std::vector<int> fields;
        if (m_plan.sqlite && updateSetsOnly(statements)) {
            std::set<int> set(m_keyFields.begin(), m_keyFields.end());
            for (size_t i : byLocator)
                set.insert(written[i].begin(), written[i].end());
            if (int(set.size()) < nf)
                fields.assign(set.begin(), set.end());
        }
        std::vector<Wanted> located;
        for (size_t i : byLocator)
            located.push_back(wanted(bases[i]));
        std::vector<RowBack> rows;
        if (const Error e = readRows(located, fields, false, rows, statements))
            return e;
        for (size_t k = 0; k < byLocator.size(); ++k)
            back[byLocator[k]] = std::move(rows[k]);
    }
    if (!added.empty()) {
        std::vector<std::vector<QVariant>> locators;
        locators.reserve(added.size());
        std::vector<Wanted> rows;
        for (size_t i : added) {
            locators.push_back(back[i].locator);
            rows.push_back({bases[i], locators.back().data()});
        }
        std::vector<RowBack> now;
        if (const Error e = readRows(rows, {}, false, now, statements))
            return e;
        for (size_t k = 0; k < added.size(); ++k)
            back[added[k]] = std::move(now[k]);
    }
    const QString select = QStringLiteral("SELECT ") + m_plan.selectList + QStringLiteral(" FROM ") + m_target->quoted;
    for (size_t i : byKey) {
        const int base = bases[i];
        if (std::any_of(m_keyFields.begin(), m_keyFields.end(), [&](int f) { return cell(base, f).isNull(); }))
            continue;
        std::vector<QVariant> binds;
        QStringList parts;
        for (int f : m_keyFields) {
            parts << column(f) + QStringLiteral(" = ?");
            binds.push_back(storedValue(f, cell(base, f)));
        }
        QSqlQuery* q = run(statements, select + QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND ")), binds,
                           failed);
        if (!q)
            return failed;
        if (takeRows(*q, back[i], {}) != 1)
            back[i] = {};
    }
    return {};
}

bool Recordset::updateSetsOnly(Statements& statements) const
{
    Error failed;
    QSqlQuery* q = run(statements,
                       QStringLiteral(
                           "SELECT EXISTS (SELECT 1 FROM pragma_database_list WHERE name NOT IN ('main', 'temp'))"
                           " OR EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'trigger')"
                           " OR EXISTS (SELECT 1 FROM temp.sqlite_master WHERE type = 'trigger')"
                           " OR EXISTS (SELECT 1 FROM pragma_table_xinfo(?) WHERE hidden IN (2, 3))"
                           " OR EXISTS (SELECT 1 FROM pragma_foreign_key_list(?))"
                           " OR EXISTS (SELECT 1 FROM pragma_table_list(?) WHERE type <> 'table')"),
                       {m_target->table, m_target->table, m_target->table}, failed);
    if (!q)
        return false;
    const bool more = !q->next() || q->value(0).toInt() != 0;
    q->finish();
    return !more;
}

bool Recordset::insertTriggered(Statements& statements, Error& failed) const
{
    QSqlQuery* q = nullptr;
    if (m_plan.sqlite) {
        // Any trigger of the database (or an attached one) may write the row.
        q = run(statements,
                QStringLiteral("SELECT EXISTS (SELECT 1 FROM pragma_database_list WHERE name NOT IN ('main', 'temp'))"
                               " OR EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'trigger')"
                               " OR EXISTS (SELECT 1 FROM temp.sqlite_master WHERE type = 'trigger')"),
                {}, failed);
    } else {
        q = run(statements,
                QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = to_regclass(?) "
                               "AND NOT tgisinternal)"),
                {m_target->quoted}, failed);
    }
    if (!q)
        return false;
    const bool any = !q->next() || q->value(0).toBool();
    q->finish();
    return any;
}

void Recordset::markWritten(int base, int row, const RowBack& back)
{
    RowState& state = m_states[size_t(base)];
    const size_t first = size_t(base) * m_fields.size();
    if (state != RowState::Deleted && back.found()) {
        // What the database holds (rounded, defaulted, changed by a trigger)
        // is what the grid shows and the next write compares with.
        const int n = int(back.cells.size());
        for (int i = 0; i < n; ++i) {
            const int f = back.field(size_t(i));
            QVariant& now = m_cells[first + size_t(f)];
            const QVariant& read = back.cells[size_t(i)];
            if (sameValue(now, read) && now.typeId() == read.typeId())
                continue;
            now = read;
            if (row >= 0)
                emit valueChanged(row, f);
        }
        const size_t locators = size_t(m_plan.locatorColumns.size());
        if (back.locator.size() == locators && locators > 0)
            std::copy(back.locator.begin(), back.locator.end(), m_locators.begin() + qsizetype(size_t(base) * locators));
        const size_t forms = size_t(m_plan.quoted.size());
        for (size_t i = 0; i < back.forms.size(); ++i) {
            const size_t f = size_t(back.field(i));
            if (f < forms)
                m_forms[size_t(base) * forms + f] = back.forms[i];
        }
    }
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
    if (!m_pending.count(base))
        return {};
    if (const Error e = m_connection->reopenIfLost())
        return e;
    // One record, all or nothing: a write that touches any other number of
    // rows than one is rolled back.
    if (const Error e = begin())
        return e;
    std::vector<RowBack> back;
    if (const Error e = writeRows({base}, back)) {
        rollback();
        m_refused = m_refused || e.number == err::RowNotFound;
        return e;
    }
    if (const Error c = commit()) {
        rollback();
        return c;
    }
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
    if (const Error e = begin())
        return e;
    const std::vector<int> bases(m_pending.begin(), m_pending.end());
    std::vector<RowBack> back;
    if (const Error e = writeRows(bases, back)) {
        rollback();
        // A time-out and a refused row are told as they are; other
        // failures as errors of the batch.
        if (e.number == err::RowNotFound)
            m_refused = true;
        if (e.number == err::QueryTimeout || e.number == err::RowNotFound)
            return e;
        return {err::ErrorsOccurred, QStringLiteral("Errors occurred: ") + e.description};
    }
    if (const Error e = commit()) {
        rollback();
        return e;
    }
    // Each row's place in the view, found once.
    std::vector<int> rowOf(m_states.size(), -1);
    for (size_t r = 0; r < m_view.size(); ++r)
        rowOf[size_t(m_view[r])] = int(r);
    for (size_t i = 0; i < bases.size(); ++i)
        markWritten(bases[i], rowOf[size_t(bases[i])], back[i]);
    return {};
}

} // namespace ado
