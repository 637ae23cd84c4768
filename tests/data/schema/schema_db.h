#pragma once
// What the tests of the shipped databases share: a connection on the raw SQLite C library
// (the way the build makes the files), and the shipped files themselves.

#include "program_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>

#include <string>
#include <vector>

// A connection with foreign keys on, as the program opens every database.
class Db
{
public:
    explicit Db(const QString &path, bool readOnly = false)
    {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString();
        sqlite3_extended_result_codes(db_, 1);
        exec("PRAGMA foreign_keys = ON");
    }
    ~Db() { sqlite3_close(db_); }
    sqlite3 *handle() const { return db_; }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    // Runs one statement, optionally with one bound text; returns the extended result code
    // (SQLITE_OK when it ran to its end).
    int exec(const std::string &sql, const std::string *text = nullptr)
    {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        if (text)
            sqlite3_bind_text(stmt, 1, text->data(), int(text->size()), SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
    }

    // Every row of a query, each column as text ("NULL" for Null).
    std::vector<std::vector<std::string>> rows(const std::string &sql)
    {
        std::vector<std::vector<std::string>> result;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return result;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto *text = sqlite3_column_text(stmt, i);
                row.push_back(text ? reinterpret_cast<const char *>(text) : "NULL");
            }
            result.push_back(row);
        }
        sqlite3_finalize(stmt);
        return result;
    }

    std::vector<std::string> column(const std::string &sql)
    {
        std::vector<std::string> result;
        for (const auto &row : rows(sql))
            result.push_back(row.at(0));
        return result;
    }

    std::string value(const std::string &sql)
    {
        const auto all = rows(sql);
        return all.empty() ? "<no row>" : all.front().at(0);
    }

    long long number(const std::string &sql) { return std::stoll(value(sql)); }

private:
    sqlite3 *db_ = nullptr;
};

inline std::string join(const std::vector<std::string> &parts)
{
    std::string text;
    for (const auto &p : parts)
        text += (text.empty() ? "" : ",") + p;
    return text;
}

inline QString shipped(const char *name)
{
    return TestProgramFolder::shipped(name);
}
