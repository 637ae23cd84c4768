// Table-type recordsets: a live cursor over one table in the order of its current index.
// Every move is a range query on the index from the current row's key, so the cursor sees
// rows added or changed by anyone at once, and walking a large table steps one statement.
// Until a field outside the index is read, rows are read from the index alone (a walk that
// only looks at its keys never touches the table); from then on the cursor reads whole rows.

#include "db/dao_internal.h"

#include <QRegularExpression>

#include <array>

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
        if (!bufWide_ && !isKey_[size_t(i)]) {
            wide_ = true;
            go_to(rowid_);
        }
        return buf_.value(bufPos_, i + 1, fields[size_t(i)].kind);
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
        const int kind = seek_kind(op);
        if (kind < 0 || keys.isEmpty() || keys.size() > qsizetype(keyCols_.size()))
            raise(ErrInvalidArgument);
        Statement *&st = seekStatements_[wide_][size_t(kind)][size_t(keys.size() - 1)];
        const bool backwards = op.startsWith(QLatin1Char('<'));
        if (!st) {
            QStringList cols, marks;
            for (qsizetype k = 0; k < keys.size(); ++k) {
                cols << keyExpr_[size_t(k)];
                marks << QLatin1Char('?') + QString::number(k + 1);
            }
            st = &cached(select_[wide_] + QStringLiteral(" WHERE (") + cols.join(QLatin1String(", ")) + QStringLiteral(") ")
                         + op + QStringLiteral(" (") + marks.join(QLatin1String(", ")) + QStringLiteral(") ORDER BY ")
                         + (backwards ? desc_ : asc_) + QStringLiteral(" LIMIT ?") + QString::number(keys.size() + 1));
        }
        st->reset();
        for (qsizetype k = 0; k < keys.size(); ++k)
            st->bind(int(k + 1), detail::encode(keys[k], base->columns[size_t(keyCols_[size_t(k)])].kind));
        const bool equal = op == QLatin1String("=");
        batch_ = kFirstBatch;
        if (fill(*st, int(keys.size() + 1), equal ? 0 : (backwards ? -1 : +1), equal ? 1 : batch_)) {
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
        if (buf_.rows() == 0)
            return;
        if (pos_ == Pos::Row && !keysValid_)
            capture_keys();
        drop_rows();
    }

    void release() override
    {
        for (auto &byWidth : seekStatements_)
            for (auto &byKind : byWidth)
                byKind.fill(nullptr);
    }

private:
    enum class Pos { BeforeFirst, AfterLast, Row, Deleted };
    // Rows read at once grow from a few after a positioning move to many on a long walk.
    static constexpr int kFirstBatch = 4;
    static constexpr int kMaxBatch = 512;
    static constexpr int kMaxSeekKeys = 8;

    static int seek_kind(const QString &op)
    {
        static const QStringList ops = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"),
                                        QStringLiteral("<="), QStringLiteral("<")};
        return int(ops.indexOf(op));
    }

    void use_index(const detail::IndexInfo *idx)
    {
        if (idx && idx->columns.size() > kMaxSeekKeys)
            raise(ErrNotAnIndex, idx->name);
        drop_rows();
        release();
        index_ = idx;
        table_ = quote_identifier(base->name);
        keyCols_.clear();
        keyExpr_.clear();
        QStringList asc, desc;
        if (idx) {
            for (qsizetype k = 0; k < idx->columns.size(); ++k) {
                // No COLLATE here: the column's own collation is the index's, and a COLLATE
                // inside a row value keeps SQLite from using the index for the range.
                const QString expr = quote_identifier(idx->columns[k]);
                keyCols_.push_back(base->column(idx->columns[k]));
                keyExpr_.push_back(expr);
                asc << expr;
                desc << expr + QStringLiteral(" DESC");
            }
        }
        // The narrow form reads the index's own columns and a Null for every other one, so
        // its rows stand in the buffer in the same places as whole rows.
        isKey_.assign(fields.size(), 0);
        for (int c : keyCols_)
            if (c >= 0)
                isKey_[size_t(c)] = 1;
        QStringList narrow{QStringLiteral("rowid")};
        for (size_t c = 0; c < fields.size(); ++c)
            narrow << (isKey_[c] ? quote_identifier(base->columns[c].name) : QStringLiteral("NULL"));
        select_[0] = QStringLiteral("SELECT ") + narrow.join(QLatin1String(", ")) + QStringLiteral(" FROM ") + table_;
        select_[1] = QStringLiteral("SELECT rowid, * FROM ") + table_;
        asc << QStringLiteral("rowid");
        desc << QStringLiteral("rowid DESC");
        asc_ = asc.join(QLatin1String(", "));
        desc_ = desc.join(QLatin1String(", "));
        QStringList tuple(keyExpr_.begin(), keyExpr_.end());
        tuple << QStringLiteral("rowid");
        QStringList marks;
        for (qsizetype k = 0; k < tuple.size(); ++k)
            marks << QLatin1Char('?') + QString::number(k + 1);
        const QString lhs = QLatin1Char('(') + tuple.join(QLatin1String(", ")) + QLatin1Char(')');
        const QString rhs = QLatin1Char('(') + marks.join(QLatin1String(", ")) + QLatin1Char(')');
        const QString limit = QStringLiteral(" LIMIT ?") + QString::number(tuple.size() + 1);
        for (int w = 0; w < 2; ++w) {
            after_[w] = select_[w] + QStringLiteral(" WHERE ") + lhs + QStringLiteral(" > ") + rhs
                        + QStringLiteral(" ORDER BY ") + asc_ + limit;
            before_[w] = select_[w] + QStringLiteral(" WHERE ") + lhs + QStringLiteral(" < ") + rhs
                         + QStringLiteral(" ORDER BY ") + desc_ + limit;
        }
        keys_.assign(keyCols_.size(), QVariant());
        keysValid_ = false;
    }

    // Makes the first (or last) row current; false when the table is empty.
    bool start(bool last)
    {
        Statement &st = cached(select_[wide_] + QStringLiteral(" ORDER BY ") + (last ? desc_ : asc_)
                               + QStringLiteral(" LIMIT ?1"));
        st.reset();
        batch_ = kFirstBatch;
        if (fill(st, 1, last ? -1 : +1, batch_))
            return true;
        pos_ = Pos::AfterLast;
        bof = eof = true;
        return false;
    }

    // Reads up to `limit` rows of a bound statement (its LIMIT parameter at limitParameter)
    // and makes the first current; false when there is none.
    bool fill(Statement &st, int limitParameter, int dir, int limit)
    {
        st.bind_int64(limitParameter, limit);
        buf_.clear(int(fields.size()) + 1);
        while (buf_.rows() < limit && st.step())
            st.copy_row(buf_);
        st.reset();
        bufWide_ = wide_;
        if (buf_.rows() == 0)
            return false;
        bufDir_ = dir;
        bufComplete_ = buf_.rows() < limit;
        bufPos_ = 0;
        rowid_ = buf_.int64(0, 0);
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
            start(dir < 0);
            return;
        }
        if (pos_ == Pos::Row && buf_.rows() > 0 && bufDir_ == dir) {
            if (bufPos_ + 1 < buf_.rows()) {
                ++bufPos_;
                rowid_ = buf_.int64(bufPos_, 0);
                keysValid_ = false;
                return;
            }
            if (bufComplete_) {
                dir > 0 ? to_after_last() : to_before_first();
                return;
            }
            batch_ = std::min(batch_ * 2, kMaxBatch);
        } else {
            batch_ = kFirstBatch;
        }
        keys();
        Statement &st = cached(dir > 0 ? after_[wide_] : before_[wide_]);
        st.reset();
        int k = 1;
        for (const QVariant &v : keys_)
            st.bind(k++, v);
        st.bind_int64(k, rowid_);
        if (!fill(st, k + 1, dir, batch_))
            dir > 0 ? to_after_last() : to_before_first();
    }

    void go_to(qint64 rowid)
    {
        Statement &st = cached(select_[wide_] + QStringLiteral(" WHERE rowid = ?1 LIMIT ?2"));
        st.reset();
        st.bind_int64(1, rowid);
        if (!fill(st, 2, 0, 1))
            raise(ErrRecordDeleted);
    }

    bool table_empty()
    {
        if (emptyAt_ != conn->change_count() || empty_ < 0) {
            empty_ = cached(QStringLiteral("SELECT 1 FROM ") + table_ + QStringLiteral(" LIMIT 1")).scalar().isValid() ? 0 : 1;
            emptyAt_ = conn->change_count();
        }
        return empty_ == 1;
    }

    void to_after_last()
    {
        drop_rows();
        pos_ = Pos::AfterLast;
        eof = true;
        bof = table_empty();
    }

    void to_before_first()
    {
        drop_rows();
        pos_ = Pos::BeforeFirst;
        bof = true;
        eof = table_empty();
    }

    // Reads the current row again after a change let go of it.
    void load()
    {
        if (buf_.rows() > 0)
            return;
        Statement &st = cached(select_[wide_] + QStringLiteral(" WHERE rowid = ?1"));
        st.reset();
        st.bind_int64(1, rowid_);
        buf_.clear(int(fields.size()) + 1);
        if (st.step())
            st.copy_row(buf_);
        st.reset();
        bufWide_ = wide_;
        if (buf_.rows() == 0)
            raise(ErrRecordDeleted);
        bufPos_ = 0;
        bufDir_ = 0;
        bufComplete_ = false;
    }

    void capture_keys()
    {
        for (size_t k = 0; k < keyCols_.size(); ++k)
            keys_[k] = buf_.raw(bufPos_, keyCols_[k] + 1);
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

    void drop_rows()
    {
        buf_.clear(int(fields.size()) + 1);
        bufDir_ = 0;
    }

    const detail::IndexInfo *index_ = nullptr;
    QString table_, asc_, desc_;
    // By width: [0] the index's columns only, [1] whole rows.
    std::array<QString, 2> select_, after_, before_;
    std::vector<char> isKey_; // per field: a column of the current index
    bool wide_ = false;       // whole rows are read (a field outside the index was asked for)
    bool bufWide_ = false;    // the buffer holds whole rows
    std::vector<int> keyCols_;
    std::vector<QString> keyExpr_;
    std::array<std::array<std::array<Statement *, kMaxSeekKeys>, 5>, 2> seekStatements_{};
    Pos pos_ = Pos::AfterLast;
    qint64 rowid_ = 0;
    std::vector<QVariant> keys_; // index values of the current row, when keysValid_
    bool keysValid_ = false;
    detail::RowBuffer buf_;  // the current row and those after it in bufDir_, as read
    int bufPos_ = 0;
    int bufDir_ = 0;         // +1/-1: the rows after bufPos_ follow the current one that way
    bool bufComplete_ = false; // nothing beyond the buffer that way
    int batch_ = kFirstBatch;
    long count_ = -1;
    quint64 countAt_ = 0;
    int empty_ = -1;
    quint64 emptyAt_ = 0;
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
