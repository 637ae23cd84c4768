// makedb OUTPUT FILE.sql...
//
// Builds a fresh SQLite database at OUTPUT from SQL files run in the order given (the
// schema first, then its rows), with foreign keys enforced, so shipped rows that break a
// relation or a constraint stop the build. The file is written beside OUTPUT and renamed
// over it only when everything succeeded: a failed build never leaves a half-made file.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Owns the connection; closes it on every path out.
class Connection
{
public:
    explicit Connection(const fs::path &path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot create " + path.string() + ": " + message());
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void exec(const std::string &sql, const std::string &what)
    {
        char *error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string text = error ? error : message();
            sqlite3_free(error);
            throw std::runtime_error(what + ": " + text);
        }
    }

    // Runs a query and returns the first column of every row as text.
    std::vector<std::string> column(const std::string &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + message());
        std::vector<std::string> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char *text = sqlite3_column_text(stmt, i);
                row += (i ? " " : "") + std::string(text ? reinterpret_cast<const char *>(text) : "NULL");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sql + ": " + message());
        return rows;
    }

private:
    std::string message() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }
    sqlite3 *db_ = nullptr;
};

std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void build(const fs::path &target, const fs::path &output, const std::vector<fs::path> &sources)
{
    Connection db(target);
    db.exec("PRAGMA foreign_keys = ON", "foreign keys");
    db.exec("BEGIN", "begin");
    for (const fs::path &source : sources)
        db.exec(read_file(source), source.string());
    db.exec("COMMIT", "commit");

    // A last look over the whole file: nothing shipped may lack its parent or be damaged.
    const std::vector<std::string> broken = db.column("PRAGMA foreign_key_check");
    if (!broken.empty())
        throw std::runtime_error(output.string() + ": rows without a parent: " + broken.front());
    const std::vector<std::string> integrity = db.column("PRAGMA integrity_check");
    if (integrity.size() != 1 || integrity.front() != "ok")
        throw std::runtime_error(output.string() + ": integrity check failed: " + integrity.front());
    // No ANALYZE of the shipped rows: statistics of near-empty tables would mislead the
    // planner once the user's records grow. The sighting databases carry the statistics
    // of a lifetime of records instead (planner_stats.sql).
    db.exec("VACUUM", "vacuum");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::cerr << "usage: makedb OUTPUT FILE.sql...\n";
        return 2;
    }
    const fs::path output = argv[1];
    std::vector<fs::path> sources(argv + 2, argv + argc);
    const fs::path partial = output.string() + ".partial";

    std::error_code ignored;
    fs::remove(partial, ignored);
    try {
        build(partial, output, sources);
        fs::rename(partial, output);
    } catch (const std::exception &e) {
        fs::remove(partial, ignored);
        std::cerr << "makedb: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
