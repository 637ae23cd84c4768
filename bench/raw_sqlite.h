#pragma once
// Plain SQLite for the benchmark's own use: the generator fills the file with it, and the
// benchmark times it beside the engine. Any failure ends the run with a message.

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <string>

namespace raw {

[[noreturn]] inline void die(const std::string &what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

class Db
{
public:
    explicit Db(const std::string &path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
            die("cannot open " + path + ": " + sqlite3_errmsg(db_));
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    void exec(const std::string &sql)
    {
        char *err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            die("SQL failed: " + msg + "\n  in: " + sql.substr(0, 200));
        }
    }
    sqlite3 *handle() const { return db_; }

    // The page cache and memory map the program's own connections use, so that a plain
    // query is timed at its best and not against a colder cache.
    void read_like_the_program() { exec("PRAGMA cache_size=-32768; PRAGMA mmap_size=268435456;"); }

private:
    sqlite3 *db_ = nullptr;
};

class Stmt
{
public:
    Stmt(Db &db, const std::string &sql) : db_(db.handle())
    {
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) != SQLITE_OK)
            die(std::string("prepare failed: ") + sqlite3_errmsg(db_) + "\n  in: " + sql);
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    Stmt &bind(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); return *this; }
    Stmt &bind(int i, int v) { sqlite3_bind_int64(st_, i, v); return *this; }
    Stmt &bind(int i, double v) { sqlite3_bind_double(st_, i, v); return *this; }
    Stmt &bind(int i, const std::string &v)
    {
        sqlite3_bind_text(st_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &bind_null(int i) { sqlite3_bind_null(st_, i); return *this; }

    // Next row of a query; false at the end.
    bool step()
    {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            die(std::string("step failed: ") + sqlite3_errmsg(db_) + "\n  in: " + sqlite3_sql(st_));
        return false;
    }
    void reset()
    {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    // Runs an insert or update and makes the statement ready again; the new rowid.
    int64_t run()
    {
        step();
        reset();
        return sqlite3_last_insert_rowid(db_);
    }

    int64_t int_at(int c) const { return sqlite3_column_int64(st_, c); }
    double real_at(int c) const { return sqlite3_column_double(st_, c); }
    std::string text_at(int c) const
    {
        auto p = reinterpret_cast<const char *>(sqlite3_column_text(st_, c));
        return p ? std::string(p, size_t(sqlite3_column_bytes(st_, c))) : std::string();
    }
    bool null_at(int c) const { return sqlite3_column_type(st_, c) == SQLITE_NULL; }
    int bytes_at(int c) const
    {
        sqlite3_column_text(st_, c);
        return sqlite3_column_bytes(st_, c);
    }

    // Every remaining row written to out as a report line, its columns side by side with a
    // blank between and CR LF at the end; the number of rows.
    long write_rows(FILE *out)
    {
        long n = 0;
        const int columns = sqlite3_column_count(st_);
        while (step()) {
            for (int c = 0; c < columns; ++c) {
                const auto *p = sqlite3_column_text(st_, c);
                if (c)
                    std::fputc(' ', out);
                if (p)
                    std::fwrite(p, 1, size_t(sqlite3_column_bytes(st_, c)), out);
            }
            std::fputs("\r\n", out);
            ++n;
        }
        return n;
    }

private:
    sqlite3 *db_;
    sqlite3_stmt *st_ = nullptr;
};

// A file written as the program writes a report: under a name of its own, put on the disk,
// then renamed to its name, so that the yardstick does the same work.
class WholeOut
{
public:
    explicit WholeOut(const std::string &path)
        : path_(path), temp_(path + ".part"), f_(std::fopen(temp_.c_str(), "wb"))
    {
        if (!f_)
            die("cannot write " + path);
    }
    ~WholeOut()
    {
        std::fflush(f_);
        ::fsync(fileno(f_));
        std::fclose(f_);
        std::rename(temp_.c_str(), path_.c_str());
    }
    WholeOut(const WholeOut &) = delete;
    WholeOut &operator=(const WholeOut &) = delete;
    FILE *get() const { return f_; }

private:
    std::string path_;
    std::string temp_;
    FILE *f_;
};

// The rows of a query written to the file path with write_rows; the number of rows.
inline long write_query(Db &db, const std::string &sql, const std::string &path, const std::string &bound = {})
{
    Stmt st(db, sql);
    if (!bound.empty())
        st.bind(1, bound);
    const WholeOut out(path);
    return st.write_rows(out.get());
}

} // namespace raw
