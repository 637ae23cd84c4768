// Table-type recordsets: a live cursor over one table in the order of its current index.
// Every move is a range query on the index from the current row's key, so the cursor sees
// rows added or changed by anyone at once, and walking a large table steps one statement.

#include "dao_internal.h"

#include <QRegularExpression>

namespace dao {

using detail::Op;
using detail::Statement;
using detail::raise;
using detail::quote_identifier;

namespace {

class TableCursor final : public Recordset::Impl
{
public:
    TableCursor(Database::Impl *owner, const detail::TableInfo *table)
        : Recordset::Impl(owner, RecordsetType::Table)
    {
        base = table;
        for (size_t c = 0; c < table->columns.size(); ++c) {
            const detail::ColumnInfo &col = table->columns[c];
            fields.push_back({col.name, table->name, col.name, col.kind, int(c)});
        }
        index_names();
        use_index(nullptr);
        start(false);
    }

    bool has_current() const override { return pos_ == Pos::Row; }

    QVariant current_value(int i) override
    {
        if (pos_ != Pos::Row)
            raise(ErrNoCurrentRecord);
        load();
        return live_->column_value(i + 1, fields[size_t(i)].kind);
    }

    qint64 current_rowid() const override
    {
        if (pos_ != Pos::Row)
            raise(ErrNoCurrentRecord);
        return rowid_;
    }

    void move_first() override
    {
        leave_edit();
        if (!start(false))
            raise(ErrNoCurrentRecord);
    }

    void move_last() override
    {
        leave_edit();
        if (!start(true))
            raise(ErrNoCurrentRecord);
    }

    void move_next() override { step(+1); }
    void move_previous() override { step(-1); }

    void move(int rows, const Bookmark &from) override
    {
        leave_edit();
        if (!from.isEmpty())
            go_to(read_bookmark(from));
        if (rows == 0) {
            current_value(0);
            return;
        }
        const int dir = rows > 0 ? +1 : -1;
        for (int k = 0; k < std::abs(rows); ++k) {
            step(dir);
            if (pos_ != Pos::Row)
                break;
        }
    }

    long record_count() override
    {
        if (countAt_ != conn->change_count() || count_ < 0) {
            count_ = long(cached(QStringLiteral("SELECT count(*) FROM ") + table_).scalar().toLongLong());
            countAt_ = conn->change_count();
        }
        return count_;
    }

    Bookmark bookmark() override { return make_bookmark(current_rowid()); }

    void set_bookmark(const Bookmark &b) override
    {
        leave_edit();
        go_to(read_bookmark(b));
    }

    void set_index(const QString &name) override
    {
        leave_edit();
        const detail::IndexInfo *idx = conn->index(name);
        if (!idx || idx->table.compare(base->name, Qt::CaseInsensitive) != 0)
            raise(ErrNotAnIndex, name);
        use_index(idx);
        start(false);
    }

    QString index_name() const override { return index_ ? index_->name : QString(); }

    void seek(const QString &opText, const QVariantList &keys) override
    {
        leave_edit();
        if (!index_)
            raise(ErrNoCurrentIndex);
        const QString op = opText.trimmed();
        static const QStringList ops = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"),
                                        QStringLiteral("<="), QStringLiteral("<")};
        if (!ops.contains(op) || keys.isEmpty() || keys.size() > qsizetype(keyCols_.size()))
            raise(ErrInvalidArgument);
        QVariantList stored;
        for (qsizetype k = 0; k < keys.size(); ++k)
            stored << detail::encode(keys[k], base->columns[size_t(keyCols_[size_t(k)])].kind);

        const bool backwards = op.startsWith(QLatin1Char('<'));
        QStringList cols, marks;
        for (qsizetype k = 0; k < keys.size(); ++k) {
            cols << keyExpr_[size_t(k)];
            marks << QLatin1Char('?') + QString::number(k + 1);
        }
        Statement &st = cached(select_ + QStringLiteral(" WHERE (") + cols.join(QLatin1String(", "))
                               + QStringLiteral(") ") + op + QStringLiteral(" (") + marks.join(QLatin1String(", "))
                               + QStringLiteral(") ORDER BY ") + (backwards ? desc_ : asc_));
        drop_live();
        st.reset();
        for (qsizetype k = 0; k < stored.size(); ++k)
            st.bind(int(k + 1), stored[k]);
        if (land(st, op == QLatin1String("=") ? 0 : (backwards ? -1 : +1))) {
            noMatch = false;
            return;
        }
        // No match: past the end in the direction of the search, so "Do Until EOF" loops
        // after a Seek stop at once.
        noMatch = true;
        if (backwards)
            to_before_first();
        else
            to_after_last();
    }

    void requery() override
    {
        leave_edit();
        start(false);
    }

    void before_delete() override { keys(); }
    void after_insert(qint64 rowid) override { lastModified = make_bookmark(rowid); }

    void after_update(qint64 rowid) override
    {
        lastModified = make_bookmark(rowid);
        rowid_ = rowid;
        keysValid_ = false;
    }

    void after_delete() override { pos_ = Pos::Deleted; }

    void detach() override
    {
        if (!live_)
            return;
        if (pos_ == Pos::Row && !keysValid_)
            capture_keys();
        drop_live();
    }

    void release() override { live_ = nullptr; }

private:
    enum class Pos { BeforeFirst, AfterLast, Row, Deleted };

    void use_index(const detail::IndexInfo *idx)
    {
        drop_live();
        index_ = idx;
        table_ = quote_identifier(base->name);
        select_ = QStringLiteral("SELECT rowid, * FROM ") + table_;
        keyCols_.clear();
        keyExpr_.clear();
        QStringList asc, desc;
        if (idx) {
            for (qsizetype k = 0; k < idx->columns.size(); ++k) {
                const QString coll = idx->collations.value(k);
                const QString expr = quote_identifier(idx->columns[k])
                                     + (coll.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + coll);
                keyCols_.push_back(base->column(idx->columns[k]));
                keyExpr_.push_back(expr);
                asc << expr;
                desc << expr + QStringLiteral(" DESC");
            }
        }
        asc << QStringLiteral("rowid");
        desc << QStringLiteral("rowid DESC");
        asc_ = asc.join(QLatin1String(", "));
        desc_ = desc.join(QLatin1String(", "));
        QStringList tuple = keyExpr_.empty() ? QStringList() : QStringList(keyExpr_.begin(), keyExpr_.end());
        tuple << QStringLiteral("rowid");
        QStringList marks;
        for (qsizetype k = 0; k < tuple.size(); ++k)
            marks << QLatin1Char('?') + QString::number(k + 1);
        const QString lhs = QLatin1Char('(') + tuple.join(QLatin1String(", ")) + QLatin1Char(')');
        const QString rhs = QLatin1Char('(') + marks.join(QLatin1String(", ")) + QLatin1Char(')');
        after_ = select_ + QStringLiteral(" WHERE ") + lhs + QStringLiteral(" > ") + rhs
                 + QStringLiteral(" ORDER BY ") + asc_;
        before_ = select_ + QStringLiteral(" WHERE ") + lhs + QStringLiteral(" < ") + rhs
                  + QStringLiteral(" ORDER BY ") + desc_;
        keys_.assign(keyCols_.size(), QVariant());
        keysValid_ = false;
    }

    // Makes the first (or last) row current; false when the table is empty.
    bool start(bool last)
    {
        drop_live();
        Statement &st = cached(select_ + QStringLiteral(" ORDER BY ") + (last ? desc_ : asc_));
        st.reset();
        if (land(st, last ? -1 : +1))
            return true;
        pos_ = Pos::AfterLast;
        bof = eof = true;
        return false;
    }

    bool land(Statement &st, int dir)
    {
        if (!st.step()) {
            st.reset();
            return false;
        }
        live_ = &st;
        liveDir_ = dir;
        rowid_ = st.column_int64(0);
        pos_ = Pos::Row;
        keysValid_ = false;
        bof = eof = false;
        return true;
    }

    void step(int dir)
    {
        leave_edit();
        if ((dir > 0 && pos_ == Pos::AfterLast) || (dir < 0 && pos_ == Pos::BeforeFirst))
            raise(ErrNoCurrentRecord);
        if ((dir > 0 && pos_ == Pos::BeforeFirst) || (dir < 0 && pos_ == Pos::AfterLast)) {
            if (!start(dir < 0))
                return;
            return;
        }
        if (pos_ == Pos::Row && live_ && liveDir_ == dir) {
            if (live_->step()) {
                rowid_ = live_->column_int64(0);
                keysValid_ = false;
                return;
            }
            drop_live();
        } else {
            keys();
            drop_live();
            Statement &st = cached(dir > 0 ? after_ : before_);
            st.reset();
            int k = 1;
            for (const QVariant &v : keys_)
                st.bind(k++, v);
            st.bind_int64(k, rowid_);
            if (land(st, dir))
                return;
        }
        if (dir > 0)
            to_after_last();
        else
            to_before_first();
    }

    void go_to(qint64 rowid)
    {
        drop_live();
        Statement &st = cached(select_ + QStringLiteral(" WHERE rowid = ?1"));
        st.reset();
        st.bind_int64(1, rowid);
        if (!land(st, 0))
            raise(ErrRecordDeleted);
    }

    bool table_empty()
    {
        return !cached(QStringLiteral("SELECT 1 FROM ") + table_ + QStringLiteral(" LIMIT 1")).scalar().isValid();
    }

    void to_after_last()
    {
        drop_live();
        pos_ = Pos::AfterLast;
        eof = true;
        bof = table_empty();
    }

    void to_before_first()
    {
        drop_live();
        pos_ = Pos::BeforeFirst;
        bof = true;
        eof = table_empty();
    }

    // Positions a statement on the current row, reading it again after any change.
    void load()
    {
        if (live_)
            return;
        Statement &st = cached(select_ + QStringLiteral(" WHERE rowid = ?1"));
        st.reset();
        st.bind_int64(1, rowid_);
        if (!st.step()) {
            st.reset();
            raise(ErrRecordDeleted);
        }
        live_ = &st;
        liveDir_ = 0;
    }

    void capture_keys()
    {
        for (size_t k = 0; k < keyCols_.size(); ++k)
            keys_[k] = live_->column_raw(keyCols_[k] + 1);
        keysValid_ = true;
    }

    const std::vector<QVariant> &keys()
    {
        if (!keysValid_) {
            load();
            capture_keys();
        }
        return keys_;
    }

    void drop_live()
    {
        if (live_)
            live_->reset();
        live_ = nullptr;
        liveDir_ = 0;
    }

    const detail::IndexInfo *index_ = nullptr;
    QString table_, select_, asc_, desc_, after_, before_;
    std::vector<int> keyCols_;
    std::vector<QString> keyExpr_;
    Pos pos_ = Pos::AfterLast;
    qint64 rowid_ = 0;
    std::vector<QVariant> keys_;
    bool keysValid_ = false;
    Statement *live_ = nullptr; // positioned on the current row, when not null
    int liveDir_ = 0;           // +1/-1: stepping it gives the next row that way
    long count_ = -1;
    quint64 countAt_ = 0;
};

bool is_plain_name(const QString &s)
{
    static const QRegularExpression name(QStringLiteral("^\\[?[A-Za-z_][A-Za-z0-9_ ]*\\]?$"));
    return name.match(s.trimmed()).hasMatch() && !s.trimmed().contains(QLatin1Char(' '));
}

} // namespace

std::unique_ptr<Recordset::Impl> open_table(Database::Impl *db, const QString &table)
{
    QString name = table.trimmed();
    if (!is_plain_name(name))
        raise(ErrInvalidOperation);
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const detail::TableInfo *info = db->conn->table(name);
    if (!info)
        raise(ErrTableNotFound, name);
    return std::make_unique<TableCursor>(db, info);
}

} // namespace dao
