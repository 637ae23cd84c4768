// Forward-only recordsets: the query's rows read one after another, straight from its
// statement, for a caller that walks them once from first to last (a report, a list being
// filled). Nothing is kept but the current row, so the memory stays the same however many
// rows the query gives, and no row is read twice.
//
// The statement stays open while rows are left, holding the file's read lock as any
// running query does. A change made through the same connection (a write, a rollback) lets
// go of it; the next move runs the query again and steps over the rows already read.

#include "db/dao_internal.h"

namespace dao {

using detail::Statement;
using detail::raise;

namespace {

class ForwardCursor final : public Recordset::Impl
{
public:
    ForwardCursor(Database::Impl *owner, const QString &source, const QString &sql, const QVariantList &params)
        : Recordset::Impl(owner, RecordsetType::ForwardOnly), params_(params)
    {
        shape_ = detail::analyse_query(sql);
        if (params_.size() < shape_.parameters)
            raise(ErrTooFewParameters, QString::number(shape_.parameters - params_.size()));
        st_ = prepare_query(shape_, source);
        name_fields(st_, shape_);
        readOnly = true;
        start();
    }

    bool has_current() const override { return !bof && !eof; }

    QVariant current_value(int i) override
    {
        if (!has_current())
            raise(ErrNoCurrentRecord);
        const detail::ColumnKind kind = fields[size_t(i)].kind;
        return held_ ? kept_.value(0, i, kind) : st_.column_value(i, kind);
    }

    qint64 current_rowid() const override { raise(ErrReadOnly); }

    // The first row again: where the walk has gone past it, the query runs again.
    void move_first() override
    {
        if (read_ != 1 || held_)
            start();
        if (eof)
            raise(ErrNoCurrentRecord);
    }

    void move_next() override
    {
        if (eof)
            raise(ErrNoCurrentRecord);
        if (held_ && !resume())
            return;
        step();
    }

    void move(int rows, const Bookmark &from) override
    {
        if (!from.isEmpty() || rows < 0)
            raise(ErrNotSupported);
        for (int k = 0; k < rows; ++k)
            move_next();
    }

    void move_last() override { raise(ErrNotSupported); }
    void move_previous() override { raise(ErrNotSupported); }
    Bookmark bookmark() override { raise(ErrNotSupported); }
    void set_bookmark(const Bookmark &) override { raise(ErrNotSupported); }

    // The rows read so far: 0 exactly when the query gave none.
    long record_count() override { return long(read_); }

    void requery() override { start(); }

    void after_insert(qint64) override {}
    void after_update(qint64) override {}
    void after_delete() override {}

    void detach() override
    {
        if (held_ || !st_.busy())
            return;
        if (has_current()) {
            kept_.clear(st_.column_count());
            st_.copy_row(kept_);
        }
        st_.reset();
        held_ = true;
    }

    void release() override
    {
        st_ = Statement();
        held_ = false;
    }

private:
    void bind()
    {
        st_.reset();
        const int count = std::min<int>(shape_.parameters, int(params_.size()));
        for (int k = 0; k < count; ++k)
            st_.bind(k + 1, params_[k]);
    }

    void start()
    {
        held_ = false;
        read_ = 0;
        eof = false;
        bind();
        step();
        bof = eof;
    }

    void step()
    {
        if (st_.step()) {
            ++read_;
            bof = false;
            return;
        }
        // Past the last row: the statement lets go of the file at once.
        st_.reset();
        eof = true;
    }

    // Back to where the walk stood before a change let go of the statement; false when
    // the query no longer gives that many rows (the walk is then at its end).
    bool resume()
    {
        held_ = false;
        bind();
        for (qint64 k = 0; k < read_; ++k)
            if (!st_.step()) {
                st_.reset();
                read_ = k;
                eof = true;
                return false;
            }
        return true;
    }

    detail::QueryShape shape_;
    QVariantList params_;
    Statement st_;
    qint64 read_ = 0;          // rows stepped to so far
    bool held_ = false;        // the statement was let go; the current row is in kept_
    detail::RowBuffer kept_;
};

} // namespace

std::unique_ptr<Recordset::Impl> open_forward(Database::Impl *db, const QString &source, const QString &sql,
                                              const QVariantList &params)
{
    return std::make_unique<ForwardCursor>(db, source, sql, params);
}

} // namespace dao
