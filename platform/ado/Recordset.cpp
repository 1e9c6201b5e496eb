#include "Recordset.h"

#include "Connection.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace ado {
namespace {

Error closedError()
{
    return {err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed.")};
}

Error queryError(const QSqlError& e)
{
    QString text = e.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unspecified error");
    return {err::Unspecified, maskPasswords(text)};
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
        const QString name = isBracketed(text) ? splitName(text).first : text;
        if (auto r = asTable(c, name))
            return *r;
        return notListed(name);
    }
    case CmdStoredProc: {
        const auto [name, args] = splitName(text);
        if (auto r = asProcedure(c, name, args))
            return *r;
        return notListed(name);
    }
    case CmdUnknown: {
        const auto [name, args] = splitName(text);
        if (args.trimmed().isEmpty())
            if (auto r = asTable(c, name))
                return *r;
        if (auto r = asProcedure(c, name, args))
            return *r;
        if (isBracketed(text))
            return notListed(name);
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
    close();
    if (!connection.isOpen())
        return closedError();
    auto resolved = resolveSource(connection, source, commandType);
    if (std::holds_alternative<Error>(resolved))
        return std::get<Error>(resolved);
    const Resolved& r = std::get<Resolved>(resolved);

    m_db = connection.database();
    m_sql = r.sql;
    m_countSql.clear();
    if (r.table)
        m_countSql = QStringLiteral("SELECT COUNT(*) FROM ") + connection.quotedName(r.table->schema, r.table->name);
    emit aboutToReset();
    const Error e = fetch();
    if (e) {
        m_fields.clear();
        m_cells.clear();
        m_states.clear();
        m_view.clear();
        emit resetDone();
        return e;
    }
    m_open = true;
    if (r.table)
        applyDeclaredTypes(connection.declaredTypes(*r.table));
    if (r.table && r.table->type == QLatin1String("TABLE")) {
        const QString quoted = connection.quotedName(r.table->schema, r.table->name);
        const QSqlIndex pk = m_db.primaryIndex(quoted);
        for (int i = 0; i < pk.count(); ++i)
            m_keyFields.push_back(fieldIndex(pk.fieldName(i)));
        const bool keysPresent = std::none_of(m_keyFields.begin(), m_keyFields.end(),
                                              [](int f) { return f < 0; });
        if (!m_keyFields.empty() && keysPresent) {
            m_target = Target{r.table->schema, r.table->name, quoted};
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
    m_db = QSqlDatabase();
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
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(m_sql))
        return queryError(q.lastError());
    const QSqlRecord rec = q.record();
    std::vector<Field> fields;
    fields.reserve(size_t(rec.count()));
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        fields.push_back({f.name(), adoTypeOf(f.metaType()), f.metaType()});
    }
    const int nf = rec.count();
    std::vector<QVariant> cells;
    cells.reserve(size_t(expected) * size_t(nf));
    while (q.next())
        for (int i = 0; i < nf; ++i)
            cells.push_back(q.value(i));
    if (q.lastError().isValid())
        return queryError(q.lastError());
    m_fields = std::move(fields);
    m_cells = std::move(cells);
    m_states.assign(nf ? m_cells.size() / size_t(nf) : 0, RowState::Unchanged);
    m_original.clear();
    m_pending.clear();
    return {};
}

void Recordset::applyDeclaredTypes(const QHash<QString, QString>& declared)
{
    // Type affinity as SQLite names it, with dates read from their ISO text.
    for (size_t f = 0; f < m_fields.size(); ++f) {
        const QString type = declared.value(m_fields[f].name.toLower());
        if (type.isEmpty())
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
        for (size_t i = f; i < m_cells.size(); i += m_fields.size()) {
            QVariant& v = m_cells[i];
            if (v.isNull() || v.typeId() != QMetaType::QString)
                continue;
            if (const auto dt = parseDateTime(v.toString()))
                v = meta.id() == QMetaType::QDate ? QVariant(dt->date()) : QVariant(*dt);
        }
    }
}

int Recordset::fieldIndex(const QString& name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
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
    if (m_sort.empty())
        return;

    struct Key {
        ValueKind kind;
        bool descending;
        int field;
        std::vector<double> numbers;
        std::vector<QString> folded;   // text keys, case folded once
    };
    std::vector<Key> keys;
    for (const SortKey& s : m_sort) {
        Key k{kindOf(m_fields[size_t(s.field)].type), s.descending, s.field, {}, {}};
        if (k.kind == ValueKind::Number || k.kind == ValueKind::Boolean) {
            k.numbers.resize(m_states.size());
            for (int b : m_view)
                k.numbers[size_t(b)] = cell(b, s.field).toDouble();
        } else if (k.kind == ValueKind::Text || k.kind == ValueKind::Other) {
            k.folded.resize(m_states.size());
            for (int b : m_view)
                k.folded[size_t(b)] = cell(b, s.field).toString().toCaseFolded();
        }
        keys.push_back(std::move(k));
    }
    std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
        for (const Key& k : keys) {
            const QVariant& va = cell(a, k.field);
            const QVariant& vb = cell(b, k.field);
            int c = 0;
            if (va.isNull() || vb.isNull())
                c = int(vb.isNull()) - int(va.isNull());   // NULL first
            else if (!k.numbers.empty())
                c = k.numbers[size_t(a)] < k.numbers[size_t(b)]
                        ? -1
                        : (k.numbers[size_t(b)] < k.numbers[size_t(a)] ? 1 : 0);
            else if (!k.folded.empty())
                c = k.folded[size_t(a)].compare(k.folded[size_t(b)]);
            else
                c = compareValues(va, vb, k.kind);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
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

Error Recordset::requery()
{
    if (!m_open)
        return closedError();
    if (hasPendingChanges())
        return {err::NotAllowed, QStringLiteral("Operation is not allowed in this context.")};
    emit aboutToReset();
    const Error e = fetch();
    if (!e) {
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

Error Recordset::writeRow(int base)
{
    const QSqlDriver* driver = m_db.driver();
    auto column = [&](int f) { return driver->escapeIdentifier(m_fields[size_t(f)].name, QSqlDriver::FieldName); };
    const std::vector<QVariant>* original = nullptr;
    if (auto it = m_original.find(base); it != m_original.end())
        original = &it->second;

    QString sql;
    std::vector<QVariant> binds;
    auto whereKeys = [&] {
        QStringList parts;
        for (int f : m_keyFields) {
            parts << column(f) + QStringLiteral(" = ?");
            binds.push_back((*original)[size_t(f)]);
        }
        return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    };

    switch (m_states[size_t(base)]) {
    case RowState::Modified: {
        QStringList sets;
        for (int f = 0; f < fieldCount(); ++f) {
            if (cell(base, f) == (*original)[size_t(f)] && cell(base, f).isNull() == (*original)[size_t(f)].isNull())
                continue;
            sets << column(f) + QStringLiteral(" = ?");
            binds.push_back(cell(base, f));
        }
        if (sets.isEmpty())
            return {};
        sql = QStringLiteral("UPDATE ") + m_target->quoted + QStringLiteral(" SET ") + sets.join(u',');
        sql += whereKeys();
        break;
    }
    case RowState::Added: {
        QStringList cols;
        QStringList marks;
        for (int f = 0; f < fieldCount(); ++f) {
            if (cell(base, f).isNull())
                continue;
            cols << column(f);
            marks << QStringLiteral("?");
            binds.push_back(cell(base, f));
        }
        if (cols.isEmpty())
            sql = QStringLiteral("INSERT INTO ") + m_target->quoted + QStringLiteral(" DEFAULT VALUES");
        else
            sql = QStringLiteral("INSERT INTO ") + m_target->quoted + QStringLiteral(" (") + cols.join(u',')
                + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
        break;
    }
    case RowState::Deleted:
        sql = QStringLiteral("DELETE FROM ") + m_target->quoted + whereKeys();
        break;
    default:
        return {};
    }

    QSqlQuery q(m_db);
    if (!q.prepare(sql))
        return queryError(q.lastError());
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        return queryError(q.lastError());
    if (m_states[size_t(base)] != RowState::Added && q.numRowsAffected() != 1)
        return {err::RowNotFound,
                QStringLiteral("Row cannot be located for updating. Some values may have been "
                               "changed since it was last read.")};
    return {};
}

void Recordset::markWritten(int base)
{
    RowState& state = m_states[size_t(base)];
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
    const Error e = writeRow(base);
    if (!e)
        markWritten(base);
    return e;
}

Error Recordset::updateBatch()
{
    if (!m_updatable)
        return notUpdatable();
    if (m_pending.empty())
        return {};
    if (!m_db.transaction())
        return queryError(m_db.lastError());
    for (int base : m_pending) {
        const Error e = writeRow(base);
        if (e) {
            m_db.rollback();
            return {err::ErrorsOccurred, QStringLiteral("Errors occurred: ") + e.description};
        }
    }
    if (!m_db.commit()) {
        const Error e = queryError(m_db.lastError());
        m_db.rollback();
        return e;
    }
    const std::set<int> written = m_pending;
    for (int base : written)
        markWritten(base);
    return {};
}

} // namespace ado
