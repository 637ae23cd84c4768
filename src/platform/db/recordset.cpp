/*
 * Holds the state and behaviour that every recordset kind shares: field metadata and a name index,
 * prepared statements cached by SQL text, the edit buffer, and bookmarks. The public Recordset
 * forwards each call to Impl, most of them after check_open. An Impl registers with its
 * connection's listeners and its database's list when built, and close() undoes both. Editing runs
 * AddNew or Edit, then SetField into a buffer indexed by base-table column, then Update, which
 * writes only the dirty columns and passes the rowid to after_insert or after_update. Failures
 * from relation rules are routed through write_failed so that the error names a table.
 */
#include "db/dao_internal.h"

#include <atomic>
#include <cstring>

namespace dao {

using detail::Op;
using detail::Statement;
using detail::raise;

// ---------------------------------------------------------------------------------------
// Recordset: what every kind shares

namespace {
// Shared by all recordsets and atomic, so each Impl gets its own serial even when created on
// different threads; bookmarks carry it.
std::atomic<quint32> nextSerial{1};
}

Recordset::Impl::Impl(Database::Impl *owner, RecordsetType kind)
    : type(kind), db(owner), conn(owner->conn), readOnly(owner->readOnly), serial(nextSerial++)
{
    conn->add_listener(this);
    owner->recordsets.push_back(this);
}

Recordset::Impl::~Impl()
{
    close();
}

// A null conn marks a closed recordset, so a second close, such as the destructor after Close,
// returns at once. The cached statements are dropped while conn still holds the connection they
// were prepared on.
void Recordset::Impl::close()
{
    if (!conn)
        return;
    release();
    statements.clear();
    conn->remove_listener(this);
    conn.reset();
    if (db)
        db->recordsets.erase(std::remove(db->recordsets.begin(), db->recordsets.end(), this),
                             db->recordsets.end());
    db = nullptr;
    editMode = dbEditNone;
}

// Prepared once per distinct SQL text and reused; callers reset the statement after stepping it,
// as update and remove do.
detail::Statement &Recordset::Impl::cached(const QString &sql, Op op)
{
    auto it = statements.find(sql);
    if (it == statements.end())
        it = statements.emplace(sql, std::make_unique<Statement>(conn->handle(), sql, op)).first;
    return *it->second;
}

// The keys are the name as given, its upper case, and TABLE.ORIGIN in upper case for the table and
// for every alias of it. The first field claims a key, so with two columns named ID, "ID" finds
// the first one. For example, field Amount from Orders with alias O gives Amount, AMOUNT,
// ORDERS.AMOUNT and O.AMOUNT.
void Recordset::Impl::index_names(const QHash<QString, QString> &aliases)
{
    byName.clear();
    for (int i = 0; i < int(fields.size()); ++i) {
        const FieldInfo &f = fields[size_t(i)];
        for (const QString &key : {f.name, f.name.toUpper()})
            if (!byName.contains(key))
                byName.insert(key, i);
        if (f.table.isEmpty())
            continue;
        QStringList qualifiers{f.table};
        for (auto it = aliases.begin(); it != aliases.end(); ++it)
            if (it.value().compare(f.table, Qt::CaseInsensitive) == 0)
                qualifiers << it.key();
        for (const QString &q : qualifiers) {
            const QString key = (q + QLatin1Char('.') + f.origin).toUpper();
            if (!byName.contains(key))
                byName.insert(key, i);
        }
    }
}

// A syntax error is reported against the caller's source text rather than the rewritten shape.sql;
// any other error is rethrown unchanged.
detail::Statement Recordset::Impl::prepare_query(const detail::QueryShape &shape, const QString &source)
{
    try {
        return Statement(conn->handle(), shape.sql);
    } catch (const DbError &e) {
        if (e.number() == ErrSyntaxInQuery)
            detail::raise_syntax(source);
        throw;
    }
}

// Alias keys are upper-cased and stripped of [, ] and ", matching the key form that ordinal builds
// before its last lookup.
void Recordset::Impl::name_fields(const detail::Statement &whole, const detail::QueryShape &shape)
{
    QHash<QString, QString> aliases;
    for (const detail::FromTable &t : shape.tables)
        aliases.insert(t.ref.toUpper().remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('"')), t.name);
    fields.clear();
    for (int i = 0; i < whole.column_count(); ++i) {
        FieldInfo f;
        f.name = whole.column_name(i);
        f.table = whole.column_table(i);
        f.origin = whole.column_origin(i);
        f.kind = detail::kind_from_decltype(whole.column_decltype(i));
        fields.push_back(f);
    }
    index_names(aliases);
}

// Lookup order: an exact-case scan, then byName with the name as given, then the name trimmed,
// upper-cased and stripped of brackets. So " [o].amount " becomes "O.AMOUNT". If all three miss,
// it raises ErrItemNotFound.
int Recordset::Impl::ordinal(const QString &name) const
{
    // Names as the query spells them are the common case: a plain scan beats hashing.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.size() == name.size()
            && std::memcmp(fields[i].name.constData(), name.constData(), size_t(name.size()) * sizeof(QChar)) == 0)
            return int(i);
    auto it = byName.constFind(name);
    if (it != byName.constEnd())
        return it.value();
    QString key = name.trimmed().toUpper();
    key.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    it = byName.constFind(key);
    if (it == byName.constEnd())
        raise(ErrItemNotFound);
    return it.value();
}

// While editing, a buffered dirty value wins. During AddNew, an unset column shows its table
// default, and a field with no base column shows an invalid QVariant. Otherwise the value comes
// from the current row.
QVariant Recordset::Impl::field(int i)
{
    check_open();
    if (i < 0 || i >= int(fields.size()))
        raise(ErrItemNotFound);
    if (editMode != dbEditNone) {
        const int bc = fields[size_t(i)].baseColumn;
        if (bc >= 0 && dirty[size_t(bc)])
            return detail::decode(buffer[size_t(bc)], fields[size_t(i)].kind);
        if (editMode == dbEditAdd)
            return bc >= 0 ? detail::decode(base->columns[size_t(bc)].defaultValue, fields[size_t(i)].kind)
                           : QVariant();
    }
    return current_value(i);
}

// A value is encoded to the base column's kind when it is set, so later reads through field decode
// the stored form. Computed fields (baseColumn < 0) refuse the write.
void Recordset::Impl::set_field(int i, const QVariant &value)
{
    check_open();
    if (i < 0 || i >= int(fields.size()))
        raise(ErrItemNotFound);
    if (editMode == dbEditNone)
        raise(ErrUpdateWithoutEdit);
    const int bc = fields[size_t(i)].baseColumn;
    if (bc < 0)
        raise(ErrFieldNotUpdatable);
    buffer[size_t(bc)] = detail::encode(value, base->columns[size_t(bc)].kind);
    dirty[size_t(bc)] = 1;
}

// buffer and dirty are sized by the base table's columns, not by the query's fields.
void Recordset::Impl::add_new()
{
    check_open();
    if (readOnly || !base)
        raise(ErrReadOnly);
    editMode = dbEditAdd;
    buffer.assign(base->columns.size(), QVariant());
    dirty.assign(base->columns.size(), 0);
}

// editMode is cleared first, so a failure in the checks below leaves no edit in progress.
void Recordset::Impl::edit()
{
    check_open();
    if (readOnly || !base)
        raise(ErrReadOnly);
    editMode = dbEditNone;
    editRowid = current_rowid();
    if (!has_current())
        raise(ErrNoCurrentRecord);
    current_value(0); // a row deleted elsewhere cannot be edited (3167)
    editMode = dbEditInProgress;
    buffer.assign(base->columns.size(), QVariant());
    dirty.assign(base->columns.size(), 0);
}

void Recordset::Impl::cancel_update()
{
    check_open();
    if (editMode == dbEditNone)
        raise(ErrUpdateWithoutEdit);
    editMode = dbEditNone;
}

// Only dirty columns are written, and the placeholders are numbered in column order. With columns
// a and c dirty, the statement reads "UPDATE t SET a = ?1, c = ?2 WHERE rowid = ?3".
void Recordset::Impl::update()
{
    check_open();
    if (editMode == dbEditNone)
        raise(ErrUpdateWithoutEdit);
    const QString table = detail::quote_identifier(base->name);
    QStringList names;
    std::vector<size_t> set;
    bool childKeyChanged = false;
    for (size_t c = 0; c < dirty.size(); ++c)
        if (dirty[c]) {
            names << detail::quote_identifier(base->columns[c].name);
            set.push_back(c);
            childKeyChanged = childKeyChanged || base->columns[c].foreignKey;
        }

    if (editMode == dbEditAdd) {
        QString sql;
        // With no field set, the row takes every column's default.
        if (set.empty()) {
            sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (size_t k = 0; k < set.size(); ++k)
                marks << QLatin1Char('?') + QString::number(k + 1);
            sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QLatin1String(", "))
                  + QStringLiteral(") VALUES (") + marks.join(QLatin1String(", ")) + QLatin1Char(')');
        }
        Statement &st = cached(sql, Op::Insert);
        for (size_t k = 0; k < set.size(); ++k)
            st.bind(int(k + 1), buffer[set[k]]);
        conn->before_change();
        try {
            st.step();
        } catch (const DbError &e) {
            write_failed(e, Op::Insert, 0);
        }
        st.reset();
        // Read right after the insert step, on the same connection.
        const qint64 rowid = conn->last_insert_rowid();
        editMode = dbEditNone;
        after_insert(rowid);
        return;
    }

    // The rowid was captured by edit(). With nothing dirty, no statement runs, but after_update is
    // still called.
    qint64 rowid = editRowid;
    if (!set.empty()) {
        QStringList assignments;
        for (size_t k = 0; k < set.size(); ++k)
            assignments << names[qsizetype(k)] + QStringLiteral(" = ?") + QString::number(k + 1);
        const QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                            + assignments.join(QLatin1String(", ")) + QStringLiteral(" WHERE rowid = ?")
                            + QString::number(set.size() + 1);
        // Op::Update is used when a dirty column is part of a foreign key, and Op::UpdateParentKey
        // otherwise. The same op goes to the statement and to write_failed.
        const Op op = childKeyChanged ? Op::Update : Op::UpdateParentKey;
        Statement &st = cached(sql, op);
        for (size_t k = 0; k < set.size(); ++k)
            st.bind(int(k + 1), buffer[set[k]]);
        st.bind_int64(int(set.size() + 1), rowid);
        conn->before_change();
        try {
            st.step();
        } catch (const DbError &e) {
            write_failed(e, op, rowid);
        }
        st.reset();
        // Setting an INTEGER PRIMARY KEY moves the row to a new rowid.
        if (base->rowidColumn >= 0 && dirty[size_t(base->rowidColumn)])
            rowid = buffer[size_t(base->rowidColumn)].toLongLong();
    }
    editMode = dbEditNone;
    after_update(rowid);
}

// Order: confirm the row still exists, run before_delete, delete by rowid, then run after_delete.
void Recordset::Impl::remove()
{
    check_open();
    if (readOnly || !base)
        raise(ErrReadOnly);
    editMode = dbEditNone;
    const qint64 rowid = current_rowid();
    current_value(0); // 3167 when it is already gone
    before_delete();
    Statement &st = cached(QStringLiteral("DELETE FROM ") + detail::quote_identifier(base->name)
                               + QStringLiteral(" WHERE rowid = ?1"),
                           Op::Delete);
    st.bind_int64(1, rowid);
    conn->before_change();
    try {
        st.step();
    } catch (const DbError &e) {
        write_failed(e, Op::Delete, rowid);
    }
    st.reset();
    after_delete();
}

// Names the table a failed relation rule is about, as the engine's texts do.
void Recordset::Impl::write_failed(const DbError &e, Op op, qint64 rowid)
{
    // Gives a column's value for the row being written: a dirty buffered value during an edit,
    // nothing for an unset column during AddNew, and otherwise the stored row read by rowid.
    auto row_value = [&](const QString &column) -> QVariant {
        const int c = base->column(column);
        if (c >= 0 && size_t(c) < dirty.size() && dirty[size_t(c)] && editMode != dbEditNone)
            return buffer[size_t(c)];
        if (editMode == dbEditAdd)
            return {};
        Statement s(conn->handle(), QStringLiteral("SELECT ") + detail::quote_identifier(column)
                                        + QStringLiteral(" FROM ") + detail::quote_identifier(base->name)
                                        + QStringLiteral(" WHERE rowid = ?1"));
        s.bind_int64(1, rowid);
        return s.scalar();
    };
    // An empty column name stands for rowid; columns {"", "code"} test "rowid = ?1 AND "code" =
    // ?2". Returns whether any row matches.
    auto exists = [&](const QString &table, const QStringList &columns, const QVariantList &values) {
        QStringList tests;
        for (qsizetype k = 0; k < columns.size(); ++k)
            tests << (columns[k].isEmpty() ? QStringLiteral("rowid") : detail::quote_identifier(columns[k]))
                         + QStringLiteral(" = ?") + QString::number(k + 1);
        Statement s(conn->handle(), QStringLiteral("SELECT 1 FROM ") + detail::quote_identifier(table)
                                        + QStringLiteral(" WHERE ") + tests.join(QLatin1String(" AND "))
                                        + QStringLiteral(" LIMIT 1"));
        for (qsizetype k = 0; k < values.size(); ++k)
            s.bind(int(k + 1), values[k]);
        return s.step();
    };

    QString table;
    try {
        // Names the parent of the first foreign key whose child values are all known and that has
        // no matching parent row.
        if (e.number() == ErrRelatedRecord) {
            for (const detail::ForeignKey &fk : base->foreignKeys) {
                QVariantList values;
                bool complete = true;
                for (const QString &c : fk.childColumns) {
                    values << row_value(c);
                    complete = complete && values.back().isValid();
                }
                if (complete && !exists(fk.parent, fk.parentColumns, values)) {
                    table = fk.parent;
                    break;
                }
            }
        } else if (e.number() == ErrRowReferenced) {
            for (const QString &name : conn->table_names()) {
                const detail::TableInfo *child = conn->table(name);
                for (const detail::ForeignKey &fk : child ? child->foreignKeys : std::vector<detail::ForeignKey>{}) {
                    if (fk.parent.compare(base->name, Qt::CaseInsensitive) != 0
                        || (op == Op::Delete ? fk.deleteCascades : fk.updateCascades))
                        continue;
                    QVariantList values;
                    for (const QString &c : fk.parentColumns)
                        values << row_value(c.isEmpty() ? QStringLiteral("rowid") : c);
                    if (exists(child->name, fk.childColumns, values)) {
                        table = child->name;
                        break;
                    }
                }
                if (!table.isEmpty())
                    break;
            }
        }
    } catch (const DbError &) {
        table.clear();
    }
    // Any other error is rethrown as it came.
    if (e.number() == ErrRelatedRecord || e.number() == ErrRowReferenced)
        raise(e.number(), table.isEmpty() ? base->name : table);
    throw e;
}

// A 16-byte layout: serial in bytes 0–3, generation in bytes 4–7, and the value in bytes 8–15, in
// native byte order.
Bookmark Recordset::Impl::make_bookmark(qint64 value) const
{
    Bookmark b(16, Qt::Uninitialized);
    std::memcpy(b.data(), &serial, 4);
    std::memcpy(b.data() + 4, &generation, 4);
    std::memcpy(b.data() + 8, &value, 8);
    return b;
}

qint64 Recordset::Impl::read_bookmark(const Bookmark &b) const
{
    quint32 s = 0, g = 0;
    qint64 v = 0;
    if (b.size() != 16)
        raise(ErrInvalidBookmark);
    std::memcpy(&s, b.constData(), 4);
    std::memcpy(&g, b.constData() + 4, 4);
    std::memcpy(&v, b.constData() + 8, 8);
    // A bookmark from another recordset, or from an earlier generation of this one, is refused.
    if (s != serial || g != generation)
        raise(ErrInvalidBookmark);
    return v;
}

// At this level, positioning, find, index and seek all raise ErrNotSupported.
long Recordset::Impl::absolute_position()
{
    raise(ErrNotSupported);
}

void Recordset::Impl::set_absolute_position(long)
{
    raise(ErrNotSupported);
}

void Recordset::Impl::find(const QString &, FindHow)
{
    raise(ErrNotSupported);
}

void Recordset::Impl::set_index(const QString &)
{
    raise(ErrNotSupported);
}

void Recordset::Impl::seek(const QString &, const QVariantList &)
{
    raise(ErrNotSupported);
}

// ---------------------------------------------------------------------------------------
// Recordset: the public face

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

// Closing here deregisters the Impl from its connection and database even when Close was never
// called.
Recordset::~Recordset()
{
    if (d)
        d->close();
}

RecordsetType Recordset::type() const { return d->type; }

void Recordset::MoveFirst() { d->check_open(); d->move_first(); }
void Recordset::MoveLast() { d->check_open(); d->move_last(); }
void Recordset::MoveNext() { d->check_open(); d->move_next(); }
void Recordset::MovePrevious() { d->check_open(); d->move_previous(); }
void Recordset::Move(int rows, const Bookmark &start) { d->check_open(); d->move(rows, start); }
bool Recordset::BOF() const { d->check_open(); return d->bof; }
bool Recordset::Eof() const { d->check_open(); return d->eof; }
long Recordset::RecordCount() const { d->check_open(); return d->record_count(); }
long Recordset::AbsolutePosition() const { d->check_open(); return d->absolute_position(); }
void Recordset::SetAbsolutePosition(long pos) { d->check_open(); d->set_absolute_position(pos); }

int Recordset::FieldCount() const { d->check_open(); return int(d->fields.size()); }

QString Recordset::FieldName(int ordinal) const
{
    d->check_open();
    if (ordinal < 0 || ordinal >= int(d->fields.size()))
        raise(ErrItemNotFound);
    return d->fields[size_t(ordinal)].name;
}

QVariant Recordset::Field(const QString &name) const { return d->field(d->ordinal(name)); }
QVariant Recordset::Field(int ordinal) const { return d->field(ordinal); }
void Recordset::SetField(const QString &name, const QVariant &value) { d->check_open(); d->set_field(d->ordinal(name), value); }
void Recordset::SetField(int ordinal, const QVariant &value) { d->set_field(ordinal, value); }

// A failed name lookup becomes false; an error from check_open still propagates.
bool Recordset::HasField(const QString &name) const
{
    d->check_open();
    try {
        d->ordinal(name);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

// A closed recordset reports dbEditNone instead of raising.
int Recordset::EditMode() const { return d->conn ? d->editMode : int(dbEditNone); }
void Recordset::AddNew() { d->add_new(); }
void Recordset::Edit() { d->edit(); }
void Recordset::Update() { d->update(); }
void Recordset::CancelUpdate() { d->cancel_update(); }
void Recordset::Delete() { d->remove(); }

void Recordset::SetIndex(const QString &indexName) { d->check_open(); d->set_index(indexName); }
QString Recordset::Index() const { d->check_open(); return d->index_name(); }
void Recordset::Seek(const QString &op, const QVariantList &keys) { d->check_open(); d->seek(op, keys); }

void Recordset::FindFirst(const QString &criterion) { d->check_open(); d->find(criterion, FindHow::First); }
void Recordset::FindNext(const QString &criterion) { d->check_open(); d->find(criterion, FindHow::Next); }
void Recordset::FindPrevious(const QString &criterion) { d->check_open(); d->find(criterion, FindHow::Previous); }
void Recordset::FindLast(const QString &criterion) { d->check_open(); d->find(criterion, FindHow::Last); }
bool Recordset::NoMatch() const { d->check_open(); return d->noMatch; }

Bookmark Recordset::GetBookmark() const { d->check_open(); return d->bookmark(); }
void Recordset::SetBookmark(const Bookmark &b) { d->check_open(); d->set_bookmark(b); }

Bookmark Recordset::LastModified() const
{
    d->check_open();
    // An empty bookmark means no record has been recorded as last modified yet.
    if (d->lastModified.isEmpty())
        raise(ErrNoCurrentRecord);
    return d->lastModified;
}

void Recordset::Requery() { d->check_open(); d->requery(); }
void Recordset::Close() { d->close(); }
// A recordset counts as open while it still holds its connection.
bool Recordset::IsOpen() const { return d->conn != nullptr; }
Database *Recordset::database() const { return d->db ? d->db->self : nullptr; }

} // namespace dao
