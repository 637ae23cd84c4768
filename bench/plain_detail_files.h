#pragma once
// The detailed, early-and-late and census visit report files written by plain SQLite and
// stdio, byte for byte as the program writes them: the bench's yardstick for the whole
// report (query, layout and file), not the query alone. Plain C++ strings, no Qt; the
// generated database holds ASCII text only, so a character is a byte.

#include "raw_sqlite.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace plain {

inline std::string column(const raw::Stmt &st, int c, bool trim = true)
{
    std::string s = st.text_at(c);
    if (trim)
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
    return s;
}

// "YYYY-MM-DD..." as MM/DD/YYYY.
inline std::string us_date(const std::string &iso)
{
    return iso.substr(5, 2) + '/' + iso.substr(8, 2) + '/' + iso.substr(0, 4);
}

// "YYYY-MM-DD..." as "DD Month".
inline std::string day_month(const std::string &iso)
{
    static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    return iso.substr(8, 2) + ' ' + months[std::stoi(iso.substr(5, 2)) - 1];
}

// A count with thousands separators, nothing for zero (the pattern "##,###,###").
inline std::string grouped(double value)
{
    const long long n = std::llround(std::fabs(value));
    if (n == 0)
        return {};
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        const size_t left = digits.size() - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += ',';
    }
    return value < 0 ? '-' + out : out;
}

class File
{
public:
    explicit File(const std::string &path) : out_(path), f_(out_.get()) { }
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    void put(const std::string &s) { std::fwrite(s.data(), 1, s.size(), f_); }
    void line(const std::string &s = {})
    {
        put(s);
        std::fputs("\r\n", f_);
        ++lines;
    }
    // The text at 1-based `column` of a line that holds `held` characters so far.
    void at(size_t held, size_t column, const std::string &s)
    {
        if (held > column - 1) {
            std::fputs("\r\n", f_);
            ++lines;
            held = 0;
        }
        put(std::string(column - 1 - held, ' '));
        put(s);
    }
    static std::string indent(const std::string &title)
    {
        const long n = 40 - static_cast<long>(title.size()) / 2;
        return std::string(n > 0 ? size_t(n) : 0, ' ');
    }
    // The title centred on 80 columns, underlined.
    void title(const std::string &title)
    {
        line(indent(title) + title);
        line(indent(title) + std::string(title.size(), '_'));
        lines = 2;
    }
    void centred(const std::string &text) { line(indent(text) + text); }
    void form_feed()
    {
        std::fputc('\f', f_);
        lines = 0;
    }

    int lines = 0;

private:
    raw::WholeOut out_;
    FILE *f_;
};

// A paragraph in lines of at most `width` characters: broken at the last blank that keeps a
// line within the width, a word longer than the width cut with a hyphen while a blank still
// follows it, the rest without blanks cut in plain pieces.
inline std::vector<std::string> wrap(const std::string &text, size_t w)
{
    size_t a = 0, b = text.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (a < b && blank(text[a]))
        ++a;
    while (b > a && blank(text[b - 1]))
        --b;
    const std::string t = text.substr(a, b - a);
    const size_t n = t.size();
    if (n <= w)
        return {t};
    std::vector<std::string> lines;
    size_t s = 0;
    do {
        size_t p = t.find(' ', s);
        if (p == s)
            p = t.find(' ', s + 1);
        if (p == std::string::npos) {
            for (; s < n; s += w)
                lines.push_back(t.substr(s, std::min(w, n - s)));
            return lines;
        }
        if (p - s > w) {
            lines.push_back(t.substr(s, w - 1) + '-');
            s += w - 1;
        } else if (p - s == w) {
            lines.push_back(t.substr(s, w));
            s = p + 1;
        } else {
            for (size_t next = t.find(' ', p + 1); next != std::string::npos && next - s <= w; next = t.find(' ', p + 1))
                p = next;
            lines.push_back(t.substr(s, p - s));
            s = p + 1;
        }
    } while (n - s > w);
    if (s < n)
        lines.push_back(t.substr(s, n - s));
    return lines;
}

// A species heading of the detailed reports: a blank line before all but the first.
inline void detail_heading(File &out, bool first, const std::string &species)
{
    if (!first)
        out.line();
    out.line(species);
    out.line();
}

// One record of the detailed reports: date and number, the place wrapped at column 23, 58 wide.
inline void detail_record(File &out, const std::string &isoDate, double number, const std::string &place)
{
    const std::string lead = us_date(isoDate) + ' ' + grouped(number);
    const std::vector<std::string> lines = wrap(place, 58);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            out.put(lead);
        out.at(i == 0 ? lead.size() : 0, 23, lines[i]);
        out.line();
    }
}

// ALLSPECIES, FAMILY, MONTH, QREMARKS. Columns: species id, name, date, number, minor area,
// its type, major area, site, remarks. Each species under its name, then its records.
inline void detail_file(raw::Db &db, const std::string &sql, const std::string &title, const std::string &path)
{
    raw::Stmt st(db, sql);
    File out(path);
    out.title(title);
    out.line();
    bool first = true;
    long long species = 0;
    while (st.step()) {
        const long long id = st.int_at(0);
        if (first || id != species) {
            detail_heading(out, first, column(st, 1));
            species = id;
        }
        std::string place = column(st, 4) + ' ' + column(st, 5) + ", " + column(st, 6) + " at " + column(st, 7);
        place += st.null_at(8) ? "." : ". " + column(st, 8);
        detail_record(out, st.text_at(2), st.real_at(3), place);
        first = false;
    }
}

// FLIGHT1: one line per year, its first and last date. Columns: year, first date, last date
// (ISO). Four header lines, at most 53 years a page.
inline void early_late_by_year_file(raw::Db &db, const std::string &sql, const std::string &title,
                                    const std::string &path)
{
    raw::Stmt st(db, sql);
    File out(path);
    const auto header = [&] {
        out.lines = 0;
        out.centred(title);
        out.line();
        out.line(std::string(9, ' ') + "YEAR  EARLY DATE   LATE DATE  ");
        out.line(std::string(9, ' ') + "____ ____________ ____________");
    };
    header();
    while (st.step()) {
        if (out.lines >= 57) {
            out.form_feed();
            header();
        }
        const std::string first = std::string(9, ' ') + column(st, 0) + ' ' + day_month(st.text_at(1));
        out.put(first);
        out.at(first.size(), 28, day_month(st.text_at(2)));
        out.line();
    }
}

// FLIGHT2: the first and last date of the rows in calendar-day order. Column: the date (ISO).
inline void early_late_file(raw::Db &db, const std::string &sql, const std::string &title, const std::string &path)
{
    raw::Stmt st(db, sql);
    File out(path);
    out.centred(title);
    out.line();
    out.line(std::string(29, ' ') + "EARLY DATE  LATE DATE");
    out.line(std::string(29, ' ') + "__________ __________");
    std::string first, last;
    while (st.step()) {
        last = st.text_at(0);
        if (first.empty())
            first = last;
    }
    const std::string early = std::string(29, ' ') + us_date(first);
    out.put(early);
    out.at(early.size(), 41, us_date(last));
    out.line();
}

// CENSUS1-4: one block per visit. Columns: census id, date (ISO), site, weather, observers.
// Pages of at most 55 lines: a new page once 52 are written.
inline void census_file(raw::Db &db, const std::string &sql, const std::string &title, const std::string &path)
{
    raw::Stmt st(db, sql);
    File out(path);
    const auto header = [&] {
        out.title(title);
        out.line();
    };
    header();
    while (st.step()) {
        if (out.lines >= 52) {
            out.form_feed();
            header();
        }
        out.line("Census ID: " + std::to_string(st.int_at(0)) + "  Name of Site: " + column(st, 2));
        std::string when = "  " + us_date(st.text_at(1));
        if (!st.null_at(3))
            when += "   Weather: " + column(st, 3);
        out.line(when);
        if (!st.null_at(4))
            out.line("  Observers: " + column(st, 4));
        out.line();
    }
}

} // namespace plain
