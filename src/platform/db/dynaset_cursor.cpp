// Dynasets and snapshots. A dynaset over plain tables keeps the ordered keys (rowids of
// every table of its FROM clause) and reads a row when it is visited, through the first
// table of the query; rows it adds go to the end, rows deleted anywhere are skipped.
// Grouped or distinct queries and snapshots keep a copy of their rows and are read-only.

#include "db/dao_internal.h"
#include "db/jet_sql.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace dao {

using detail::Op;
using detail::Statement;
using detail::raise;
using detail::quote_identifier;

namespace {

// Keys are bound as ?1000, ?1001, ... so they never meet the caller's own ?1, ?2, ...
constexpr int kKeyParameter = 1000;
// The constants of a Find criterion are bound as ?2000, ?2001, ...
constexpr int kFindParameter = 2000;

// Keyed mode keeps nk_ rowids per position in keys_ and reads a row only when it is visited.
// Copied mode keeps raw values in rows_. In both modes gone_ marks dead positions, alive_ counts
// the live ones, and cur_ runs from -1 (before the first) to n_ (after the last).
class QueryCursor final : public Recordset::Impl
{
public:
    QueryCursor(Database::Impl *owner, RecordsetType kind, const QString &source, const QString &sql,
                const QVariantList &params)
        : Recordset::Impl(owner, kind), params_(params)
    {
        shape_ = detail::analyse_query(sql);
        // The error carries how many values are missing: a query with 3 parameters given 1 value
        // reports "2".
        if (params_.size() < shape_.parameters)
            raise(ErrTooFewParameters, QString::number(shape_.parameters - params_.size()));

        // The whole query first: its errors are the caller's, and it names the fields.
        Statement whole = prepare_query(shape_, source);
        name_fields(whole, shape_);
        // Held for the rest of the constructor, over the statements that fill and first_row run.
        detail::Connection::ReadScope scope(*conn);

        // The && stops before prepare_keyed for snapshots and for shapes that cannot be keyed, so
        // those are never given key statements.
        keyed_ = kind == RecordsetType::Dynaset && shape_.keyable && prepare_keyed();
        if (keyed_) {
            base = conn->table(shape_.tables[0].name);
            // Only fields that come from the first table, with the name compared without case, get
            // a base column; the others stay at -1.
            for (FieldInfo &f : fields)
                if (base && f.table.compare(base->name, Qt::CaseInsensitive) == 0)
                    f.baseColumn = base->column(f.origin);
        } else {
            readOnly = true;
        }
        // A keyed dynaset whose first table the connection cannot describe is read-only as well.
        if (!base)
            readOnly = true;
        fill();
        first_row();
    }

    bool has_current() const override
    {
        return !bof && !eof && !curGone_ && cur_ >= 0 && cur_ < n_ && !gone_[size_t(cur_)];
    }

    QVariant current_value(int i) override
    {
        if (!has_current())
            raise(ErrNoCurrentRecord);
        // No current row is 3021. A current row that load finds has vanished since is 3167.
        if (!load(cur_))
            raise(ErrRecordDeleted);
        // Copied rows are kept raw and decoded here, on every read.
        if (!keyed_)
            return detail::decode(rows_[size_t(cur_)][size_t(i)], fields[size_t(i)].kind);
        // Batch rows begin with the nk_ key columns, so field i is column nk_ + i.
        if (loadedFromBatch_ >= 0)
            return batch_.value(loadedFromBatch_, nk_ + i, fields[size_t(i)].kind);
        if (!loadedFromBase_)
            return row_.value(0, i, fields[size_t(i)].kind);
        // A row read through baseFetch_ has rowid at column 0 and then the table's columns, hence
        // bc + 1. Fields from other tables read as Null here.
        const int bc = fields[size_t(i)].baseColumn;
        return bc < 0 ? QVariant() : row_.value(0, bc + 1, fields[size_t(i)].kind);
    }

    qint64 current_rowid() const override
    {
        if (!has_current() || !keyed_)
            raise(ErrNoCurrentRecord);
        // A position's first key is the rowid of the first table, the one written through.
        return keys_[size_t(cur_ * nk_)];
    }

    void move_first() override
    {
        leave_edit();
        // On an empty or wholly deleted set, both BOF and EOF are set before 3021 is raised.
        if (!land(0, +1)) {
            set_empty();
            raise(ErrNoCurrentRecord);
        }
    }

    void move_last() override
    {
        leave_edit();
        if (!land(n_ - 1, -1)) {
            set_empty();
            raise(ErrNoCurrentRecord);
        }
    }

    void move_next() override
    {
        leave_edit();
        if (eof)
            raise(ErrNoCurrentRecord);
        // From BOF the walk starts at 0. Running off the end leaves BOF set only when no live row
        // is left, so an emptied set shows both.
        if (!land(bof ? 0 : cur_ + 1, +1)) {
            cur_ = n_;
            eof = true;
            bof = alive_ == 0;
        }
    }

    void move_previous() override
    {
        leave_edit();
        if (bof)
            raise(ErrNoCurrentRecord);
        if (!land(eof ? n_ - 1 : cur_ - 1, -1)) {
            cur_ = -1;
            bof = true;
            eof = alive_ == 0;
        }
    }

    void move(int rows, const Bookmark &from) override
    {
        leave_edit();
        if (!from.isEmpty())
            go_to(read_bookmark(from));
        if (rows == 0) {
            current_value(0);
            return;
        }
        if ((rows > 0 && eof) || (rows < 0 && bof))
            raise(ErrNoCurrentRecord);
        const int dir = rows > 0 ? +1 : -1;
        // p starts one step before the first row to count. For example, rows = 2 from cur_ = 3
        // with position 4 gone: 4 is skipped, 5 counts, 6 counts, and 6 becomes current.
        qint64 p = rows > 0 ? (bof ? -1 : cur_) : (eof ? n_ : cur_);
        for (int left = std::abs(rows); left > 0;) {
            p += dir;
            if (p < 0 || p >= n_)
                break;
            // load may find a row deleted elsewhere; such a row is marked gone and does not count.
            if (!gone_[size_t(p)] && load(p))
                --left;
        }
        if (p < 0) {
            cur_ = -1;
            bof = true;
            eof = alive_ == 0;
        } else if (p >= n_) {
            cur_ = n_;
            eof = true;
            bof = alive_ == 0;
        } else {
            at(p);
        }
    }

    // alive_ falls on deletes through the recordset and also when load finds a row gone, so the
    // count can drop while walking.
    long record_count() override { return long(alive_); }

    long absolute_position() override
    {
        if (!has_current())
            return -1;
        long pos = 0;
        // The number of live positions before cur_. With position 1 gone and cur_ = 3, this
        // returns 2.
        for (qint64 p = 0; p < cur_; ++p)
            pos += gone_[size_t(p)] ? 0 : 1;
        return pos;
    }

    void set_absolute_position(long pos) override
    {
        leave_edit();
        if (pos < 0)
            raise(ErrInvalidArgument);
        long seen = 0;
        for (qint64 p = 0; p < n_; ++p) {
            // Every candidate row is loaded, so rows deleted elsewhere are skipped before they are
            // counted; the cost is linear in the position.
            if (gone_[size_t(p)] || !load(p))
                continue;
            if (seen++ == pos) {
                at(p);
                return;
            }
        }
        raise(ErrInvalidArgument);
    }

    Bookmark bookmark() override
    {
        if (!has_current())
            raise(ErrNoCurrentRecord);
        // The bookmark wraps the position; read_bookmark turns it back.
        return make_bookmark(cur_);
    }

    void set_bookmark(const Bookmark &b) override
    {
        leave_edit();
        go_to(read_bookmark(b));
    }

    void find(const QString &criterion, FindHow how) override
    {
        leave_edit();
        const QString condition = jet::translate_criterion(criterion);
        qint64 from = 0;
        int dir = +1;
        switch (how) {
        // Next and Previous start one step past the current row, so that row is not found again.
        // From BOF or EOF they start at the matching end.
        case FindHow::First: from = 0; break;
        case FindHow::Last: from = n_ - 1; dir = -1; break;
        case FindHow::Next: from = bof ? 0 : cur_ + 1; break;
        case FindHow::Previous: from = eof ? n_ - 1 : cur_ - 1; dir = -1; break;
        }
        detail::Connection::ReadScope scope(*conn);
        const qint64 hit = keyed_ ? find_keyed(criterion, condition, from, dir)
                                  : find_copied(criterion, condition, from, dir);
        // On a miss only noMatch changes, and the current row stays.
        noMatch = hit < 0;
        if (hit >= 0)
            at(hit);
    }

    void requery() override
    {
        leave_edit();
        detach();
        ++generation;
        lastModified.clear();
        noMatch = false;
        fill();
        first_row();
    }

    void after_insert(qint64 rowid) override
    {
        if (!keyed_)
            return;
        // Keys not found by the join stay 0. The new row goes at position n_ - 1, the end.
        std::vector<qint64> k(size_t(nk_), 0);
        k[0] = rowid;
        if (nk_ > 1) {
            // The partners of a row added through a join, when the join finds them.
            Statement &st = cached(QStringLiteral("SELECT ") + keyList_ + QStringLiteral(" FROM ") + shape_.from
                                   + QStringLiteral(" WHERE ") + shape_.tables[0].ref
                                   + QStringLiteral(".rowid = ?") + QString::number(kKeyParameter)
                                   + (shape_.where.isEmpty() ? QString() : QStringLiteral(" AND (") + shape_.where + QLatin1Char(')'))
                                   + QStringLiteral(" LIMIT 1"));
            st.reset();
            bind_params(st);
            st.bind_int64(kKeyParameter, rowid);
            if (st.step())
                for (int j = 0; j < nk_; ++j)
                    k[size_t(j)] = st.column_int64(j);
            st.reset();
        }
        keys_.insert(keys_.end(), k.begin(), k.end());
        gone_.push_back(0);
        ++n_;
        // A built index is kept sorted by inserting the new position at its key's place. An index
        // that was never built is sorted in full later by ensure_positions.
        if (positionsBuilt_)
            byKey_.insert(std::upper_bound(byKey_.begin(), byKey_.end(), n_ - 1, key_less()), n_ - 1);
        ++alive_;
        lastModified = make_bookmark(n_ - 1);
    }

    void after_update(qint64 rowid) override
    {
        // The update wrote a new rowid for the current row's first table.
        if (keyed_ && keys_[size_t(cur_ * nk_)] != rowid) {
            keys_[size_t(cur_ * nk_)] = rowid;
            positionsBuilt_ = false; // a row's key changed: sort again when next needed
        }
        lastModified = make_bookmark(cur_);
    }

    void after_delete() override
    {
        // curGone_ keeps has_current false until the next move; loaded_ = -1 stops the old row
        // from being served from memory.
        gone_[size_t(cur_)] = 1;
        --alive_;
        curGone_ = true;
        loaded_ = -1;
    }

    void detach() override
    {
        // The next load reads from the database again and does not use the last row or batch.
        loaded_ = -1;
        batchValid_ = false;
    }

    void release() override
    {
        batchStatement_ = nullptr;
        findStatements_.clear();
        fetch_ = nullptr;
        baseFetch_ = nullptr;
        loaded_ = -1;
    }

private:
    // Builds the key and row statements; false when the query cannot be keyed after all
    // (a view, a table without rowids), in which case its rows are copied.
    bool prepare_keyed()
    {
        // One key per table of the FROM clause.
        nk_ = int(shape_.tables.size());
        QStringList keys, named, pins;
        for (int j = 0; j < nk_; ++j) {
            const QString ref = shape_.tables[size_t(j)].ref + QStringLiteral(".rowid");
            keys << ref;
            // The __kN names let find_statement's outer query pick the keys out of a subquery.
            named << ref + QStringLiteral(" AS __k") + QString::number(j);
            // The ?1000 + j numbering keeps the key parameters clear of the caller's ?1, ?2, and
            // so on.
            pins << ref + QStringLiteral(" = ?") + QString::number(kKeyParameter + j);
        }
        keyList_ = keys.join(QLatin1String(", "));
        namedKeys_ = named.join(QLatin1String(", "));
        try {
            // The select list is added only when ORDER BY refers to its names. fill reads just the
            // first nk_ columns.
            keysetSql_ = QStringLiteral("SELECT ") + keyList_
                         + (shape_.orderUsesSelectNames ? QStringLiteral(", ") + shape_.selectList : QString())
                         + QStringLiteral(" FROM ") + shape_.from + QLatin1Char(' ') + shape_.rest;
            // Prepared here so that a key set SQLite cannot run makes the recordset fall back to
            // copying rows.
            cached(keysetSql_);
            // A row is read by its keys alone: the WHERE clause chose the members once,
            // and a row edited out of it stays a member.
            fetch_ = &cached(QStringLiteral("SELECT ") + shape_.selectList + QStringLiteral(" FROM ")
                             + shape_.from + QStringLiteral(" WHERE ") + pins.join(QLatin1String(" AND ")));
            const detail::TableInfo *t = conn->table(shape_.tables[0].name);
            if (!t)
                return false;
            // rowid followed by every column; current_value relies on this layout.
            baseFetch_ = &cached(QStringLiteral("SELECT rowid, * FROM ") + quote_identifier(t->name)
                                 + QStringLiteral(" WHERE rowid = ?1"));
        } catch (const DbError &) {
            // Either statement failing leaves no keyed statement behind.
            fetch_ = baseFetch_ = nullptr;
            return false;
        }
        return true;
    }

    void bind_params(Statement &st)
    {
        // Binds as many values as both the query and the caller have; extra caller values are
        // ignored.
        const int count = std::min<int>(shape_.parameters, int(params_.size()));
        for (int k = 0; k < count; ++k)
            st.bind(k + 1, params_[k]);
    }

    void fill()
    {
        byKey_.clear();
        positionsBuilt_ = false;
        findRows_ = -1;
        keys_.clear();
        rows_.clear();
        if (keyed_) {
            Statement &st = cached(keysetSql_);
            st.reset();
            bind_params(st);
            while (st.step())
                for (int j = 0; j < nk_; ++j)
                    keys_.push_back(st.column_int64(j));
            st.reset();
            // For example, 12 keys with nk_ = 3 give 4 positions.
            n_ = qint64(keys_.size()) / nk_;
        } else {
            // A fresh statement, run once per fill; its values stay raw until current_value
            // decodes them.
            Statement st(conn->handle(), shape_.sql);
            bind_params(st);
            const int cols = int(fields.size());
            while (st.step()) {
                std::vector<QVariant> row(static_cast<size_t>(cols));
                for (int i = 0; i < cols; ++i)
                    row[size_t(i)] = st.column_raw(i);
                rows_.push_back(std::move(row));
            }
            n_ = qint64(rows_.size());
        }
        gone_.assign(size_t(n_), 0);
        alive_ = n_;
        loaded_ = -1;
        batchValid_ = false;
    }

    void first_row()
    {
        cur_ = -1;
        curGone_ = false;
        if (!land(0, +1))
            set_empty();
    }

    void set_empty()
    {
        cur_ = -1;
        bof = eof = true;
    }

    // Reads row p; false (and p marked gone) when it no longer exists.
    bool load(qint64 p)
    {
        // Copied rows need no read: gone_ alone decides. A keyed position that is already loaded
        // is served from memory.
        if (!keyed_ || loaded_ == p)
            return !gone_[size_t(p)];
        // A walk reads the rows ahead of it in batches; a jump reads one row.
        const int dir = p == lastLoaded_ + 1 ? +1 : (p == lastLoaded_ - 1 ? -1 : 0);
        lastLoaded_ = p;
        if (dir != 0 && !in_batch(p))
            read_batch(p, dir);
        loaded_ = -1;
        loadedFromBatch_ = -1;
        // A batch may lack p when the join no longer matches it or the row is gone; it then falls
        // through to the single-row read.
        if (in_batch(p) && batchRowOf_[size_t(p - batchFrom_)] >= 0) {
            loaded_ = p;
            loadedFromBatch_ = batchRowOf_[size_t(p - batchFrom_)];
            return true;
        }
        const qint64 *k = &keys_[size_t(p * nk_)];
        fetch_->reset();
        for (int j = 0; j < nk_; ++j)
            fetch_->bind_int64(kKeyParameter + j, k[j]);
        bind_params(*fetch_);
        row_.clear(fetch_->column_count());
        if (fetch_->step())
            fetch_->copy_row(row_);
        fetch_->reset();
        // row_ holds a row only when step produced one.
        if (row_.rows() > 0) {
            loaded_ = p;
            loadedFromBase_ = false;
            return true;
        }
        // Its partner row is gone or no longer matches: the row itself still shows.
        baseFetch_->reset();
        baseFetch_->bind_int64(1, k[0]);
        row_.clear(baseFetch_->column_count());
        if (baseFetch_->step())
            baseFetch_->copy_row(row_);
        baseFetch_->reset();
        if (row_.rows() > 0) {
            loaded_ = p;
            loadedFromBase_ = true;
            return true;
        }
        // Here a row deleted by someone else is found out and marked dead.
        gone_[size_t(p)] = 1;
        --alive_;
        return false;
    }

    bool in_batch(qint64 p) const
    {
        return batchValid_ && p >= batchFrom_ && p < batchFrom_ + qint64(batchRowOf_.size());
    }

    // Reads the rows of up to kBatchRows positions from p on, going dir, in one statement.
    void read_batch(qint64 p, int dir)
    {
        if (!batch_statement())
            return;
        std::vector<qint64> wanted;
        // Up to 64 live positions going dir. The span lo..hi covers them, and gaps map to -1.
        for (qint64 q = p; q >= 0 && q < n_ && int(wanted.size()) < kBatchRows; q += dir)
            if (!gone_[size_t(q)])
                wanted.push_back(q);
        if (wanted.empty())
            return;
        const qint64 lo = *std::min_element(wanted.begin(), wanted.end());
        const qint64 hi = *std::max_element(wanted.begin(), wanted.end());
        Statement &st = *batchStatement_;
        st.reset();
        bind_params(st);
        std::unordered_map<std::string, qint64> positionOf;
        // Slots beyond the wanted rows are bound to NULL; a rowid = NULL test matches nothing, so
        // they give no rows.
        for (int r = 0; r < kBatchRows; ++r)
            for (int j = 0; j < nk_; ++j) {
                const int index = kKeyParameter + r * nk_ + j;
                if (r < int(wanted.size()))
                    st.bind_int64(index, keys_[size_t(wanted[size_t(r)] * nk_ + j)]);
                else
                    st.bind_null(index);
            }
        // tuple_at and the bytes built below share one layout, nk_ native qint64 values, so a
        // result row finds its position by the same string.
        for (qint64 q : wanted)
            positionOf.emplace(tuple_at(q), q);
        batch_.clear(st.column_count());
        batchRowOf_.assign(size_t(hi - lo + 1), -1);
        batchFrom_ = lo;
        std::string t(size_t(nk_) * sizeof(qint64), '\0');
        while (st.step()) {
            for (int j = 0; j < nk_; ++j) {
                const qint64 v = st.column_int64(j);
                std::memcpy(t.data() + j * sizeof(qint64), &v, sizeof v);
            }
            auto it = positionOf.find(t);
            // Result rows for key tuples that were not asked for, and repeats of a tuple, are
            // skipped.
            if (it == positionOf.end() || batchRowOf_[size_t(it->second - lo)] >= 0)
                continue;
            batchRowOf_[size_t(it->second - lo)] = batch_.rows();
            st.copy_row(batch_);
        }
        st.reset();
        // The batch is valid even when some positions are missing from it; those read one by one.
        batchValid_ = true;
    }

    // The row statement for many keys at once: the keys as a table of their own, joined
    // to each table of the query by rowid.
    bool batch_statement()
    {
        if (batchStatement_)
            return true;
        // The failure is remembered so the statement is not built again.
        if (batchFailed_)
            return false;
        QStringList rows, keys, pins;
        for (int r = 0; r < kBatchRows; ++r) {
            QStringList row;
            for (int j = 0; j < nk_; ++j)
                row << QLatin1Char('?') + QString::number(kKeyParameter + r * nk_ + j);
            // With nk_ = 2 the VALUES list reads (?1000,?1001),(?1002,?1003),... for 64 rows. Slot
            // r, key j is 1000 + r * nk_ + j, the same formula read_batch binds with.
            rows << QLatin1Char('(') + row.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        for (int j = 0; j < nk_; ++j) {
            // SQLite names the columns of a VALUES list column1, column2, and so on.
            keys << QStringLiteral("__keys.column") + QString::number(j + 1);
            pins << shape_.tables[size_t(j)].ref + QStringLiteral(".rowid = __keys.column") + QString::number(j + 1);
        }
        try {
            // The key columns come first, then the expanded select list, which is why
            // current_value reads at nk_ + i.
            batchStatement_ = &cached(QStringLiteral("SELECT ") + keys.join(QLatin1String(", ")) + QStringLiteral(", ")
                                      + shape_.selectListExpanded + QStringLiteral(" FROM (VALUES ") + rows.join(QLatin1Char(','))
                                      + QStringLiteral(") AS __keys, ") + shape_.from + QStringLiteral(" WHERE ")
                                      + pins.join(QLatin1String(" AND ")));
        } catch (const DbError &) {
            batchFailed_ = true; // rows are then read one by one
            return false;
        }
        return true;
    }

    // Makes the first row that still exists from p on (going dir) current.
    bool land(qint64 p, int dir)
    {
        // Dead positions are skipped, and so are rows that load finds vanished.
        for (; p >= 0 && p < n_; p += dir)
            if (!gone_[size_t(p)] && load(p)) {
                at(p);
                return true;
            }
        return false;
    }

    void at(qint64 p)
    {
        cur_ = p;
        curGone_ = false;
        bof = eof = false;
    }

    void go_to(qint64 p)
    {
        // A position outside 0..n_-1 is an invalid bookmark (ErrInvalidBookmark); a position that
        // is in range but dead is 3167.
        if (p < 0 || p >= n_)
            raise(ErrInvalidBookmark);
        if (gone_[size_t(p)] || !load(p))
            raise(ErrRecordDeleted);
        at(p);
    }

    // A key tuple as one hashable value.
    std::string tuple_at(qint64 p) const
    {
        return std::string(reinterpret_cast<const char *>(&keys_[size_t(p * nk_)]), size_t(nk_) * sizeof(qint64));
    }

    // Orders positions by their keys, so a key found by a query gives its position.
    struct KeyLess
    {
        const QueryCursor *c;
        bool operator()(qint64 a, qint64 b) const
        {
            // Positions are compared by their key tuples, first key first.
            return std::lexicographical_compare(c->k_begin(a), c->k_begin(a) + c->nk_, c->k_begin(b),
                                                c->k_begin(b) + c->nk_);
        }
    };
    KeyLess key_less() const { return KeyLess{this}; }

    void ensure_positions()
    {
        if (positionsBuilt_)
            return;
        // A full rebuild: every position, sorted by key.
        byKey_.resize(size_t(n_));
        for (qint64 p = 0; p < n_; ++p)
            byKey_[size_t(p)] = p;
        std::sort(byKey_.begin(), byKey_.end(), key_less());
        positionsBuilt_ = true;
    }

    // The position of a key tuple, or -1.
    qint64 position_of(const qint64 *key) const
    {
        // A binary search of the sorted positions for the first key not below `key`; -1 unless it
        // matches exactly.
        auto it = std::lower_bound(byKey_.begin(), byKey_.end(), key, [this](qint64 p, const qint64 *k) {
            return std::lexicographical_compare(&keys_[size_t(p * nk_)], &keys_[size_t(p * nk_ + nk_)], k, k + nk_);
        });
        if (it == byKey_.end() || !std::equal(k_begin(*it), k_begin(*it) + nk_, key))
            return -1;
        return *it;
    }

    const qint64 *k_begin(qint64 p) const { return &keys_[size_t(p * nk_)]; }

    qint64 find_keyed(const QString &criterion, const QString &condition, qint64 from, int dir)
    {
        QVariantList constants;
        // Constants become ?2000 onward, so criteria that differ only in their values share one
        // statement.
        const QString shape = detail::parameterize_constants(condition, kFindParameter, constants);
        // The hits are reused only when shape, constants, the connection's change count and the
        // row count all match. For example, repeated FindNext calls with one criterion run the
        // query once.
        if (findShape_ != shape || findConstants_ != constants || findAt_ != conn->change_count()
            || findRows_ != n_) {
            ensure_positions();
            Statement &st = find_statement(criterion, shape);
            st.reset();
            bind_params(st);
            for (qsizetype j = 0; j < constants.size(); ++j)
                st.bind(kFindParameter + int(j), constants[j]);
            findHits_.clear();
            std::vector<qint64> key(static_cast<size_t>(nk_));
            while (st.step()) {
                for (int j = 0; j < nk_; ++j)
                    key[size_t(j)] = st.column_int64(j);
                // Keys that are not positions of this recordset, such as rows added since fill by
                // other means, are dropped.
                const qint64 p = position_of(key.data());
                if (p >= 0)
                    findHits_.push_back(p);
            }
            st.reset();
            // Kept sorted by position, so first_hit can search it by halving.
            std::sort(findHits_.begin(), findHits_.end());
            findShape_ = shape;
            findConstants_ = constants;
            findAt_ = conn->change_count();
            findRows_ = n_;
        }
        return first_hit(from, dir);
    }

    // The nearest position among the hits from `from` on, going `dir`, that still exists.
    qint64 first_hit(qint64 from, int dir)
    {
        if (dir > 0) {
            // Going forward, the first hit at or after `from`; going back, the last hit at or
            // before it.
            for (auto it = std::lower_bound(findHits_.begin(), findHits_.end(), from); it != findHits_.end(); ++it)
                if (!gone_[size_t(*it)] && load(*it))
                    return *it;
        } else {
            auto it = std::upper_bound(findHits_.begin(), findHits_.end(), from);
            while (it != findHits_.begin()) {
                --it;
                if (!gone_[size_t(*it)] && load(*it))
                    return *it;
            }
        }
        return -1;
    }

    // The criterion names the recordset's fields; tried over the query's own columns
    // first, then over its tables (a criterion may qualify a name with its table).
    Statement &find_statement(const QString &criterion, const QString &condition)
    {
        // Cached by the parameterized condition text.
        if (auto it = findStatements_.find(condition); it != findStatements_.end())
            return *it->second;
        QStringList outer;
        for (int j = 0; j < nk_; ++j)
            outer << QStringLiteral("__k") + QString::number(j);
        const QString where = shape_.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + shape_.where;
        Statement *st = nullptr;
        try {
            // The first form runs the whole query as a subquery, so the condition sees the
            // recordset's field names, aliases included.
            st = &cached(QStringLiteral("SELECT ") + outer.join(QLatin1String(", ")) + QStringLiteral(" FROM (SELECT ")
                         + namedKeys_ + QStringLiteral(", ") + shape_.selectList + QStringLiteral(" FROM ")
                         + shape_.from + where + QStringLiteral(") WHERE ") + condition);
        } catch (const DbError &) {
        }
        if (!st) {
            try {
                // The second form applies the condition to the tables themselves, ANDed with the
                // query's WHERE, for names qualified by their table.
                st = &cached(QStringLiteral("SELECT ") + keyList_ + QStringLiteral(" FROM ") + shape_.from
                             + QStringLiteral(" WHERE ")
                             + (shape_.where.isEmpty() ? QString() : QLatin1Char('(') + shape_.where + QStringLiteral(") AND "))
                             + QLatin1Char('(') + condition + QLatin1Char(')'));
            } catch (const DbError &e) {
                criterion_failed(e, criterion);
            }
        }
        findStatements_.emplace(condition, st);
        return *st;
    }

    [[noreturn]] static void criterion_failed(const DbError &e, const QString &criterion)
    {
        // A name SQLite does not know shows up as a missing parameter and is reported as an
        // unknown name. Every other failure is reported as a syntax error in the criterion.
        if (e.number() == ErrTooFewParameters)
            raise(ErrUnknownName, criterion);
        detail::raise_syntax(criterion);
    }

    qint64 find_copied(const QString &criterion, const QString &condition, qint64 from, int dir)
    {
        QVariantList constants;
        const QString shape = detail::parameterize_constants(condition, kFindParameter, constants);
        QStringList cols;
        for (size_t i = 0; i < fields.size(); ++i)
            cols << QLatin1Char('?') + QString::number(i + 1) + QStringLiteral(" COLLATE NOCASE AS ")
                        + quote_identifier(fields[i].name);
        Statement *st = nullptr;
        try {
            st = &cached(QStringLiteral("SELECT 1 FROM (SELECT ") + cols.join(QLatin1String(", "))
                         + QStringLiteral(") WHERE ") + shape);
        } catch (const DbError &e) {
            criterion_failed(e, criterion);
        }
        // A linear scan from `from`; step yields a row only when the condition holds for that row.
        for (qint64 p = from; p >= 0 && p < n_; p += dir) {
            if (gone_[size_t(p)])
                continue;
            st->reset();
            for (size_t i = 0; i < fields.size(); ++i)
                st->bind(int(i + 1), rows_[size_t(p)][i]);
            for (qsizetype j = 0; j < constants.size(); ++j)
                st->bind(kFindParameter + int(j), constants[j]);
            const bool hit = st->step();
            st->reset();
            if (hit)
                return p;
        }
        return -1;
    }

    detail::QueryShape shape_;
    QVariantList params_;
    bool keyed_ = false;
    int nk_ = 1;
    QString keyList_, namedKeys_, keysetSql_;
    std::vector<qint64> keys_;              // nk_ per row
    std::vector<std::vector<QVariant>> rows_; // copied rows (not keyed)
    // One flag per position; a position marked dead is never marked live again before the next
    // fill.
    std::vector<char> gone_;
    qint64 n_ = 0;
    qint64 alive_ = 0;
    // -1 stands before the first row and n_ after the last, as BOF and EOF leave it.
    qint64 cur_ = -1;
    bool curGone_ = false; // the current row was deleted: no current row until a move
    Statement *fetch_ = nullptr;
    Statement *baseFetch_ = nullptr;
    detail::RowBuffer row_; // the row last read
    // Rows read ahead by a walk: batchRowOf_[p - batchFrom_] is p's row in batch_, or -1.
    static constexpr int kBatchRows = 64;
    Statement *batchStatement_ = nullptr;
    bool batchFailed_ = false;
    detail::RowBuffer batch_;
    std::vector<int> batchRowOf_;
    qint64 batchFrom_ = 0;
    bool batchValid_ = false;
    int loadedFromBatch_ = -1;
    // -2 so that no first load counts as the step after the previous one.
    qint64 lastLoaded_ = -2;
    // The position whose values are in row_ or batch_, or -1.
    qint64 loaded_ = -1;
    bool loadedFromBase_ = false;

    // Find: the positions of the last criterion's rows, and the way from keys to positions.
    std::vector<qint64> byKey_; // positions in the order of their keys
    bool positionsBuilt_ = false;
    std::unordered_map<QString, Statement *> findStatements_;
    QString findShape_;
    QVariantList findConstants_;
    // The connection's change count when findHits_ was computed; any write since then forces a new
    // search.
    quint64 findAt_ = 0;
    qint64 findRows_ = -1;
    std::vector<qint64> findHits_;
};

bool is_table_name(const QString &source)
{
    // A bare identifier or a bracketed name counts as a table; any other text is a query.
    static const QRegularExpression name(QStringLiteral("^(\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)$"));
    return name.match(source.trimmed()).hasMatch();
}

} // namespace

std::unique_ptr<Recordset::Impl> open_query(Database::Impl *db, const QString &source,
                                            RecordsetType type, const QVariantList &params)
{
    QString sql;
    if (is_table_name(source)) {
        QString name = source.trimmed();
        // The brackets are stripped, and the name is looked up in the connection.
        name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        const detail::TableInfo *info = db->conn->table(name);
        if (!info)
            raise(ErrTableNotFound, name);
        // The table's own name is quoted, so the name can be written with different case.
        sql = QStringLiteral("SELECT * FROM ") + quote_identifier(info->name);
    } else {
        sql = jet::translate_query(source);
    }
    // OpenRecordset sends Table requests to open_table; forward-only ones are passed on here with
    // the translated text.
    if (type == RecordsetType::ForwardOnly)
        return open_forward(db, source, sql, params);
    return std::make_unique<QueryCursor>(db, type, source, sql, params);
}

} // namespace dao
