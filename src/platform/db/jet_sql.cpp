#include "jet_sql.h"

#include "dao.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The translation works on tokens: the text is cut into strings, #dates#, names, numbers
// and punctuation; a few rewrites reshape the token list (LIKE into a function call, & into
// ||, FORMAT$ into the registered formatter, DISTINCT(col) into plain DISTINCT); then each
// token is written out in its SQLite form. Whitespace is kept where the text had it, so the
// result still reads like the original.

namespace jet {
namespace {

const char *const kLikeFunction = "JETLIKE";
const char *const kFormatFunction = "JET_FORMAT";

enum class Kind {
    Name,        // identifier or keyword, possibly ending in $ (FORMAT$)
    BracketName, // [name]
    Text,        // '...', written with '' escapes
    DqText,      // "...": a string constant in this dialect
    Date,        // #M/D/YYYY#
    Number,
    Param,       // ?
    Punct,
    Raw,         // produced by a rewrite; written as is
};

struct Token
{
    Kind kind;
    QString text;
    bool spaced = false; // blank before it in the source
};

using Tokens = std::vector<Token>;

[[noreturn]] void fail(const QString &what, const QString &expression)
{
    throw dao::DbError(dao::ErrSyntaxInQuery,
                       QStringLiteral("%1 in query expression '%2'.").arg(what, expression));
}

[[noreturn]] void fail_operator(const QString &expression)
{
    fail(QStringLiteral("Syntax error (missing operator)"), expression);
}

bool is_name_char(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool is_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// ---------------------------------------------------------------------------------------
// Tokenizer

Tokens tokenize(const QString &s)
{
    Tokens out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool spaced = false;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            spaced = true;
            ++i;
            continue;
        }
        const qsizetype start = i;
        Token t{Kind::Punct, QString(), spaced};
        spaced = false;

        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n)
                    fail(QStringLiteral("Syntax error in string"), s.mid(start));
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            t.kind = c == QLatin1Char('\'') ? Kind::Text : Kind::DqText;
        } else if (c == QLatin1Char('#')) {
            const qsizetype end = s.indexOf(QLatin1Char('#'), i + 1);
            if (end < 0)
                fail(QStringLiteral("Syntax error in date"), s.mid(start));
            i = end + 1;
            t.kind = Kind::Date;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0 || end == i + 1)
                fail(QStringLiteral("Missing ), ], or Item"), s.mid(start));
            i = end + 1;
            t.kind = Kind::BracketName;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && is_name_char(s[i]))
                ++i;
            t.kind = Kind::Name;
        } else if (is_digit(c) || (c == QLatin1Char('.') && i + 1 < n && is_digit(s[i + 1])
                                   && (out.empty() || out.back().kind == Kind::Punct))) {
            while (i < n && is_digit(s[i]))
                ++i;
            if (i < n && s[i] == QLatin1Char('.')) {
                ++i;
                while (i < n && is_digit(s[i]))
                    ++i;
            }
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                qsizetype j = i + 1;
                if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && is_digit(s[j])) {
                    i = j;
                    while (i < n && is_digit(s[i]))
                        ++i;
                }
            }
            if (i < n && is_name_char(s[i]))
                fail_operator(s);
            t.kind = Kind::Number;
        } else if (c == QLatin1Char('?')) {
            ++i;
            t.kind = Kind::Param;
        } else {
            static const QString twoChar[] = {QStringLiteral("<="), QStringLiteral(">="),
                                              QStringLiteral("<>")};
            static const QString single = QStringLiteral("(),.*=<>+-/&;");
            bool matched = false;
            for (const QString &op : twoChar) {
                if (QStringView(s).mid(i, 2) == op) {
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                if (!single.contains(c))
                    fail_operator(s);
                ++i;
            }
            t.kind = Kind::Punct;
        }
        t.text = s.mid(start, i - start);
        out.push_back(std::move(t));
    }
    return out;
}

// The value of a '...' or "..." token: quotes off, doubled quotes single.
QString string_value(const Token &t)
{
    const QChar q = t.text.front();
    return t.text.mid(1, t.text.size() - 2).replace(QString(2, q), QString(q));
}

bool is_punct(const Tokens &t, qsizetype i, const char *p)
{
    return i >= 0 && i < qsizetype(t.size()) && t[i].kind == Kind::Punct
           && t[i].text == QLatin1String(p);
}

bool is_word(const Tokens &t, qsizetype i, const char *w)
{
    return i >= 0 && i < qsizetype(t.size()) && t[i].kind == Kind::Name
           && t[i].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

// Index of the ")" closing the "(" at open; the list is known to balance.
qsizetype closing_paren(const Tokens &t, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < qsizetype(t.size()); ++i) {
        if (is_punct(t, i, "("))
            ++depth;
        else if (is_punct(t, i, ")") && --depth == 0)
            return i;
    }
    return -1;
}

qsizetype opening_paren(const Tokens &t, qsizetype close)
{
    int depth = 0;
    for (qsizetype i = close; i >= 0; --i) {
        if (is_punct(t, i, ")"))
            ++depth;
        else if (is_punct(t, i, "(") && --depth == 0)
            return i;
    }
    return -1;
}

void check_parentheses(const Tokens &t, const QString &source)
{
    int depth = 0;
    for (const Token &tok : t) {
        if (tok.kind != Kind::Punct)
            continue;
        if (tok.text == QLatin1String("("))
            ++depth;
        else if (tok.text == QLatin1String(")") && --depth < 0)
            break;
    }
    if (depth != 0)
        fail(QStringLiteral("Missing ), ], or Item"), source);
}

// Words that end an operand rather than being one (for the LIKE operand scan).
bool is_keyword(const Token &t)
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("DISTINCT"), QStringLiteral("FROM"),
        QStringLiteral("WHERE"),  QStringLiteral("AND"),      QStringLiteral("OR"),
        QStringLiteral("NOT"),    QStringLiteral("ON"),       QStringLiteral("BY"),
        QStringLiteral("HAVING"), QStringLiteral("BETWEEN"),  QStringLiteral("LIKE"),
        QStringLiteral("IN"),     QStringLiteral("IS"),       QStringLiteral("AS"),
    };
    return t.kind == Kind::Name && words.contains(t.text.toUpper());
}

bool is_value_token(const Token &t)
{
    switch (t.kind) {
    case Kind::Name:
        return !is_keyword(t);
    case Kind::BracketName:
    case Kind::Text:
    case Kind::DqText:
    case Kind::Date:
    case Kind::Number:
    case Kind::Param:
        return true;
    default:
        return false;
    }
}

bool is_binary_operator(const Tokens &t, qsizetype i)
{
    return is_punct(t, i, "&") || is_punct(t, i, "+") || is_punct(t, i, "-")
           || is_punct(t, i, "*") || is_punct(t, i, "/");
}

// ---------------------------------------------------------------------------------------
// Operand scans for LIKE. Arithmetic and & bind tighter than comparisons, so an operand
// runs over them: "x & y LIKE '*a*'" matches the concatenation.

qsizetype primary_start(const Tokens &t, qsizetype last, const QString &source)
{
    if (is_punct(t, last, ")")) {
        qsizetype open = opening_paren(t, last);
        if (open > 0 && t[open - 1].kind == Kind::Name && !is_keyword(t[open - 1]))
            --open; // a function call
        return open;
    }
    if (last < 0 || !is_value_token(t[last]))
        fail_operator(source);
    qsizetype i = last;
    while (i >= 2 && is_punct(t, i - 1, ".")
           && (t[i - 2].kind == Kind::Name || t[i - 2].kind == Kind::BracketName))
        i -= 2;
    return i;
}

qsizetype operand_start(const Tokens &t, qsizetype last, const QString &source)
{
    qsizetype start = primary_start(t, last, source);
    while (is_binary_operator(t, start - 1)) {
        const qsizetype before = start - 2;
        if (before >= 0 && (is_punct(t, before, ")") || is_value_token(t[before])))
            start = primary_start(t, before, source);
        else
            return start - 1; // unary sign
    }
    return start;
}

qsizetype primary_end(const Tokens &t, qsizetype first, const QString &source)
{
    qsizetype i = first;
    while (is_punct(t, i, "-") || is_punct(t, i, "+"))
        ++i;
    if (is_punct(t, i, "("))
        return closing_paren(t, i);
    if (i >= qsizetype(t.size()) || !is_value_token(t[i]))
        fail_operator(source);
    if (t[i].kind == Kind::Name && is_punct(t, i + 1, "("))
        return closing_paren(t, i + 1);
    while (is_punct(t, i + 1, ".")
           && (i + 2 < qsizetype(t.size())
               && (t[i + 2].kind == Kind::Name || t[i + 2].kind == Kind::BracketName)))
        i += 2;
    return i;
}

qsizetype operand_end(const Tokens &t, qsizetype first, const QString &source)
{
    qsizetype end = primary_end(t, first, source);
    while (is_binary_operator(t, end + 1))
        end = primary_end(t, end + 2, source);
    return end;
}

Token raw(const char *text, bool spaced)
{
    return Token{Kind::Raw, QString::fromLatin1(text), spaced};
}

// ---------------------------------------------------------------------------------------
// LIKE patterns of the desktop dialect: * any run, ? one character, # one digit,
// [abc] [a-z] [!abc] one character of (or not of) a set; everything else matches itself,
// ignoring case.

struct PatternItem
{
    enum Type { AnyRun, AnyChar, Digit, Literal, Set } type;
    QChar ch;
    bool negated = false;
    std::vector<std::pair<QChar, QChar>> ranges;

    bool matches(QChar c) const
    {
        switch (type) {
        case AnyChar:
            return true;
        case Digit:
            return is_digit(c);
        case Literal:
            return c == ch;
        case Set: {
            const bool in = std::any_of(ranges.begin(), ranges.end(), [c](const auto &r) {
                return c >= r.first && c <= r.second;
            });
            return in != negated;
        }
        case AnyRun:
            break;
        }
        return false;
    }
};

using Pattern = std::vector<PatternItem>;

QChar fold(QChar c)
{
    return c.toCaseFolded();
}

// False when the pattern has an unclosed [ or a reversed range.
bool compile_pattern(const QString &pattern, Pattern &out)
{
    out.clear();
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*')) {
            if (out.empty() || out.back().type != PatternItem::AnyRun)
                out.push_back({PatternItem::AnyRun, QChar(), false, {}});
        } else if (c == QLatin1Char('?')) {
            out.push_back({PatternItem::AnyChar, QChar(), false, {}});
        } else if (c == QLatin1Char('#')) {
            out.push_back({PatternItem::Digit, QChar(), false, {}});
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return false;
            QString set = pattern.mid(i + 1, close - i - 1);
            i = close;
            if (set.isEmpty())
                continue; // [] matches the empty text: nothing to consume
            PatternItem item{PatternItem::Set, QChar(), false, {}};
            if (set.size() > 1 && set[0] == QLatin1Char('!')) {
                item.negated = true;
                set.remove(0, 1);
            }
            for (qsizetype k = 0; k < set.size(); ++k) {
                QChar lo = set[k];
                QChar hi = lo;
                if (k + 2 < set.size() && set[k + 1] == QLatin1Char('-')) {
                    hi = set[k + 2];
                    k += 2;
                    if (hi < lo)
                        return false;
                }
                QChar flo = fold(lo), fhi = fold(hi);
                if (fhi < flo)
                    std::swap(flo, fhi);
                item.ranges.emplace_back(flo, fhi);
            }
            out.push_back(std::move(item));
        } else {
            out.push_back({PatternItem::Literal, fold(c), false, {}});
        }
    }
    return true;
}

bool pattern_matches(const Pattern &p, const QString &value)
{
    const QString v = value.toCaseFolded();
    const qsizetype n = qsizetype(p.size());
    qsizetype pi = 0, vi = 0, starP = -1, starV = 0;
    while (vi < v.size()) {
        if (pi < n && p[pi].type == PatternItem::AnyRun) {
            starP = pi++;
            starV = vi;
        } else if (pi < n && p[pi].matches(v[vi])) {
            ++pi;
            ++vi;
        } else if (starP >= 0) {
            pi = starP + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    while (pi < n && p[pi].type == PatternItem::AnyRun)
        ++pi;
    return pi == n;
}

// ---------------------------------------------------------------------------------------
// Rewrites on the token list

// "x LIKE p" and "x NOT LIKE p" -> "JETLIKE(x, p)" and "NOT JETLIKE(x, p)".
void rewrite_like(Tokens &t, const QString &source)
{
    for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
        if (!is_word(t, i, "LIKE"))
            continue;
        const bool negated = is_word(t, i - 1, "NOT");
        const qsizetype leftLast = negated ? i - 2 : i - 1;
        if (leftLast < 0)
            fail_operator(source);
        const qsizetype leftFirst = operand_start(t, leftLast, source);
        if (i + 1 >= qsizetype(t.size()))
            fail_operator(source);
        const qsizetype rightLast = operand_end(t, i + 1, source);

        // A pattern written in the text is checked now rather than row by row.
        if (rightLast == i + 1 && (t[i + 1].kind == Kind::Text || t[i + 1].kind == Kind::DqText)) {
            Pattern p;
            if (!compile_pattern(string_value(t[i + 1]), p))
                fail(QStringLiteral("Invalid pattern string"), source);
        }

        Tokens left(t.begin() + leftFirst, t.begin() + leftLast + 1);
        Tokens right(t.begin() + i + 1, t.begin() + rightLast + 1);
        const bool spaced = left.front().spaced;
        left.front().spaced = false;
        right.front().spaced = true;

        Tokens call;
        if (negated)
            call.push_back(raw("NOT", spaced));
        call.push_back(raw(kLikeFunction, spaced || negated));
        call.push_back(raw("(", false));
        call.insert(call.end(), left.begin(), left.end());
        call.push_back(raw(",", false));
        call.insert(call.end(), right.begin(), right.end());
        call.push_back(raw(")", false));

        t.erase(t.begin() + leftFirst, t.begin() + rightLast + 1);
        t.insert(t.begin() + leftFirst, call.begin(), call.end());
        i = leftFirst;
    }
}

// a & b -> (a || b) COLLATE NOCASE. & binds looser than arithmetic here but || binds
// tighter in SQLite, so each arithmetic piece gets its own parentheses; and the joined text
// compares without regard to case, as text always does in this dialect.
void rewrite_concat(Tokens &t, const QString &source)
{
    for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
        if (!is_punct(t, i, "&"))
            continue;
        const qsizetype first = operand_start(t, i - 1, source);
        const qsizetype last = operand_end(t, i + 1, source);

        Tokens out{raw("(", t[first].spaced)};
        Tokens piece;
        int primaries = 0;
        const auto flush = [&] {
            if (primaries > 1) {
                out.push_back(raw("(", piece.front().spaced));
                piece.front().spaced = false;
            }
            out.insert(out.end(), piece.begin(), piece.end());
            if (primaries > 1)
                out.push_back(raw(")", false));
            piece.clear();
            primaries = 0;
        };
        for (qsizetype k = first;;) {
            const qsizetype end = primary_end(t, k, source);
            piece.insert(piece.end(), t.begin() + k, t.begin() + end + 1);
            ++primaries;
            if (end >= last)
                break;
            if (is_punct(t, end + 1, "&")) {
                flush();
                out.push_back(t[end + 1]);
            } else {
                piece.push_back(t[end + 1]);
            }
            k = end + 2;
        }
        flush();
        out[1].spaced = false;
        out.push_back(raw(")", false));
        out.push_back(raw("COLLATE", true));
        out.push_back(raw("NOCASE", true));

        t.erase(t.begin() + first, t.begin() + last + 1);
        t.insert(t.begin() + first, out.begin(), out.end());
        i = first + qsizetype(out.size()) - 1;
    }
}

// A constant date pattern whose text is only digits and separators (years, two-digit
// months and days): its results compare the same in any case.
bool digits_only_pattern(const Token &pattern)
{
    if (pattern.kind != Kind::Text && pattern.kind != Kind::DqText)
        return false;
    const QString p = string_value(pattern).toLower();
    if (p.isEmpty())
        return false;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        qsizetype run = 1;
        while (i + run < p.size() && p[i + run] == c)
            ++run;
        const bool digits = c == QLatin1Char('y') || ((c == QLatin1Char('m') || c == QLatin1Char('d')) && run <= 2);
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(' ');
        if (!digits && !separator)
            return false;
        i += run;
    }
    return true;
}

// FORMAT$(x, "pattern") -> JET_FORMAT(x, 'pattern') COLLATE NOCASE: the result of a
// function has no collation of its own, and "Jan" must equal 'jan' as text does. A pattern
// of digits needs no such collation, and a million-row grouping sorts faster without it.
void rewrite_format(Tokens &t)
{
    for (qsizetype i = 0; i + 1 < qsizetype(t.size()); ++i) {
        if (!(is_word(t, i, "FORMAT$") || is_word(t, i, "FORMAT")) || !is_punct(t, i + 1, "("))
            continue;
        t[i] = raw(kFormatFunction, t[i].spaced);
        const qsizetype close = closing_paren(t, i + 1);
        if (close >= i + 4 && is_punct(t, close - 2, ",") && digits_only_pattern(t[close - 1]))
            continue;
        const Token collate[] = {raw("COLLATE", true), raw("NOCASE", true)};
        t.insert(t.begin() + close + 1, std::begin(collate), std::end(collate));
    }
}

// DISTINCT(col), col2 is DISTINCT over all the columns: the parentheses only group the
// first column's name, so they go.
void rewrite_distinct(Tokens &t)
{
    for (qsizetype i = 0; i + 1 < qsizetype(t.size()); ++i) {
        if (!is_word(t, i, "DISTINCT") || !is_punct(t, i + 1, "("))
            continue;
        qsizetype k = i + 2;
        if (k >= qsizetype(t.size()) || (t[k].kind != Kind::Name && t[k].kind != Kind::BracketName))
            continue;
        while (is_punct(t, k + 1, ".") && k + 2 < qsizetype(t.size())
               && (t[k + 2].kind == Kind::Name || t[k + 2].kind == Kind::BracketName))
            k += 2;
        if (!is_punct(t, k + 1, ")"))
            continue;
        const qsizetype after = k + 2;
        if (after < qsizetype(t.size()) && !is_punct(t, after, ",") && !is_word(t, after, "FROM"))
            continue;
        t.erase(t.begin() + k + 1);
        t.erase(t.begin() + i + 1);
        t[i + 1].spaced = true;
    }
}

// ---------------------------------------------------------------------------------------
// Writing tokens out

// Column names this dialect allows bare but SQLite reads as keywords (REFERENCES), and the
// reserved words the windows use as column names, which are bracketed to be safe.
bool needs_brackets(const QString &name)
{
    static const QSet<QString> reservedColumns = {
        QStringLiteral("DATE"),    QStringLiteral("NUMBER"), QStringLiteral("NAME"),
        QStringLiteral("REFERENCES"), QStringLiteral("COMMENT"), QStringLiteral("STATUS"),
        QStringLiteral("DESCRIPTION"),
    };
    // SQLite keywords that are also words of this dialect keep their meaning.
    static const QSet<QString> sharedKeywords = {
        QStringLiteral("SELECT"), QStringLiteral("DISTINCT"), QStringLiteral("FROM"),
        QStringLiteral("WHERE"),  QStringLiteral("GROUP"),    QStringLiteral("BY"),
        QStringLiteral("HAVING"), QStringLiteral("ORDER"),    QStringLiteral("ASC"),
        QStringLiteral("DESC"),   QStringLiteral("AS"),       QStringLiteral("AND"),
        QStringLiteral("OR"),     QStringLiteral("NOT"),      QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"), QStringLiteral("IN"),      QStringLiteral("IS"),
        QStringLiteral("NULL"),   QStringLiteral("INNER"),    QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),  QStringLiteral("OUTER"),    QStringLiteral("JOIN"),
        QStringLiteral("ON"),     QStringLiteral("UNION"),    QStringLiteral("ALL"),
        QStringLiteral("EXISTS"),
    };
    const QString up = name.toUpper();
    if (reservedColumns.contains(up))
        return true;
    const QByteArray utf8 = up.toUtf8();
    return sqlite3_keyword_check(utf8.constData(), int(utf8.size())) != 0
           && !sharedKeywords.contains(up);
}

QDate parse_date_literal(const QString &body)
{
    static const QRegularExpression separator(QStringLiteral("[/-]"));
    const QStringList parts = body.trimmed().split(separator);
    if (parts.size() != 3)
        return {};
    int v[3];
    for (int k = 0; k < 3; ++k) {
        const QString &p = parts[k];
        if (p.isEmpty() || p.size() > 4 || !std::all_of(p.begin(), p.end(), is_digit))
            return {};
        v[k] = p.toInt();
    }
    if (parts[0].size() == 4) // 1999-07-04
        return QDate(v[0], v[1], v[2]);
    int year = v[2];
    if (parts[2].size() <= 2) // two-digit years: 30-99 are 1900s, 00-29 are 2000s
        year += year < 30 ? 2000 : 1900;
    return QDate(year, v[0], v[1]);
}

QString iso(const QDate &d)
{
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

QString write(const Tokens &t, const QString &source)
{
    QString out;
    for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
        const Token &tok = t[i];
        QString piece;
        switch (tok.kind) {
        case Kind::Name: {
            const QString up = tok.text.toUpper();
            const bool call = is_punct(t, i + 1, "(");
            const bool qualified = is_punct(t, i - 1, ".") || is_punct(t, i + 1, ".");
            if (call)
                piece = tok.text;
            else if (!qualified && up == QLatin1String("TRUE"))
                piece = QStringLiteral("1"); // yes/no columns hold 1 and 0
            else if (!qualified && up == QLatin1String("FALSE"))
                piece = QStringLiteral("0");
            else if (needs_brackets(tok.text))
                piece = QLatin1Char('[') + tok.text + QLatin1Char(']');
            else
                piece = tok.text;
            break;
        }
        case Kind::DqText:
            piece = quote(string_value(tok));
            break;
        case Kind::Date: {
            const QDate d = parse_date_literal(tok.text.mid(1, tok.text.size() - 2));
            if (!d.isValid())
                fail(QStringLiteral("Syntax error in date"), tok.text);
            piece = QLatin1Char('\'') + iso(d) + QLatin1Char('\'');
            break;
        }
        case Kind::Punct:
            if (tok.text == QLatin1String("&"))
                piece = QStringLiteral("||");
            else if (tok.text == QLatin1String(";"))
                fail_operator(source); // one statement only
            else
                piece = tok.text;
            break;
        default:
            piece = tok.text;
            break;
        }
        if (!out.isEmpty()) {
            const QChar last = out.back();
            const QChar first = piece.front();
            // Blank where the source had one, where two words would run together, and
            // where "--" or "/*" would start an SQLite comment.
            if (tok.spaced || (is_name_char(last) && is_name_char(first))
                || (last == QLatin1Char('-') && first == QLatin1Char('-'))
                || (last == QLatin1Char('/') && first == QLatin1Char('*')))
                out += QLatin1Char(' ');
        }
        out += piece;
    }
    return out;
}

QString translate(const QString &text, bool wholeStatement)
{
    Tokens t = tokenize(text);
    if (wholeStatement)
        while (!t.empty() && is_punct(t, qsizetype(t.size()) - 1, ";"))
            t.pop_back();
    if (t.empty())
        fail_operator(text);
    check_parentheses(t, text);
    rewrite_like(t, text);
    rewrite_concat(t, text);
    rewrite_format(t);
    rewrite_distinct(t);
    return write(t, text);
}

// ---------------------------------------------------------------------------------------
// FORMAT$ on dates

const char *const kMonthNames[] = {"January", "February", "March",     "April",
                                   "May",     "June",     "July",      "August",
                                   "September", "October", "November", "December"};
const char *const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

QString two(int v)
{
    return QString::asprintf("%02d", v);
}

// Stored dates are ISO text, read straight from the bytes (this runs once per row);
// the desktop form M/D/YYYY is read too.
QDate read_date(const char *s, int n)
{
    const auto digits = [s](int from, int count) {
        int v = 0;
        for (int k = from; k < from + count; ++k) {
            if (s[k] < '0' || s[k] > '9')
                return -1;
            v = v * 10 + (s[k] - '0');
        }
        return v;
    };
    if (n >= 10 && s[4] == '-' && s[7] == '-') {
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    return parse_date_literal(QString::fromUtf8(s, n));
}

QString value_text(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// A stored ISO date in a pattern of figures only (four-digit years, months and days of one
// or two digits, separators: "YYYY", "MM", "MM/DD", "M/D/YYYY"), written straight from its
// digits. Reports group and order up to millions of rows by these, so they must not build a
// QDate and a QString per row. False where the general path has to decide.
bool iso_figures(const char *s, int n, sqlite3_value *pattern, std::string &out)
{
    if (n < 10 || s[4] != '-' || s[7] != '-')
        return false;
    for (int k : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[k] < '0' || s[k] > '9')
            return false;
    const auto number = [s](int at, int digits) {
        int v = 0;
        for (int k = at; k < at + digits; ++k)
            v = v * 10 + (s[k] - '0');
        return v;
    };
    if (s[0] == '0' || !QDate::isValid(number(0, 4), number(5, 2), number(8, 2)))
        return false;
    const char *p = reinterpret_cast<const char *>(sqlite3_value_text(pattern));
    const int size = sqlite3_value_bytes(pattern);
    if (!p || size == 0)
        return false;
    out.clear();
    for (int i = 0; i < size;) {
        const char c = char(std::tolower(static_cast<unsigned char>(p[i])));
        int run = 1;
        while (i + run < size && std::tolower(static_cast<unsigned char>(p[i + run])) == c)
            ++run;
        if (c == 'y' && run == 4) {
            out.append(s, 4);
        } else if ((c == 'm' || c == 'd') && run <= 2) {
            const int at = c == 'm' ? 5 : 8;
            if (run == 2 || s[at] != '0')
                out.append(s + at, 2);
            else
                out.push_back(s[at + 1]);
        } else if (c == '/' || c == '-' || c == '.' || c == ' ') {
            out.append(size_t(run), c);
        } else {
            return false;
        }
        i += run;
    }
    return true;
}

void sql_format(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char *value = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    std::string figures;
    if (iso_figures(value, size, argv[1], figures)) {
        sqlite3_result_text(ctx, figures.data(), int(figures.size()), SQLITE_TRANSIENT);
        return;
    }
    const QDate d = read_date(value, size);
    if (!d.isValid() || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_text(ctx, value, size, SQLITE_TRANSIENT);
        return;
    }
    const QByteArray out = format_date(d, value_text(argv[1])).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// A compiled LIKE pattern. The searches the reports build ("*text*": remarks, observers)
// are also kept as plain ASCII text, matched on the stored bytes without making a folded
// copy of each row's text; a row with other characters takes the general path.
struct LikePattern
{
    Pattern items;
    bool infix = false;  // "*" literal characters "*"
    std::string needle;  // those characters, folded (lower-case ASCII)

    void find_infix()
    {
        const qsizetype n = qsizetype(items.size());
        if (n < 1 || items.front().type != PatternItem::AnyRun || items.back().type != PatternItem::AnyRun)
            return;
        for (qsizetype i = 1; i + 1 < n; ++i) {
            const QChar c = items[size_t(i)].ch;
            if (items[size_t(i)].type != PatternItem::Literal || c.unicode() >= 0x80)
                return;
            needle += char(c.unicode());
        }
        infix = true;
    }

    // The answer for ASCII text, or nothing where the text has other characters.
    std::optional<bool> ascii_infix(const char *text, int size) const
    {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
        for (int k = 0; k < size; ++k)
            if (static_cast<unsigned char>(text[k]) >= 0x80)
                return std::nullopt;
        const int m = int(needle.size());
        for (int start = 0; start + m <= size; ++start) {
            int k = 0;
            while (k < m && lower(static_cast<unsigned char>(text[start + k])) == needle[size_t(k)])
                ++k;
            if (k == m)
                return true;
        }
        return false;
    }
};

void sql_like(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The pattern is nearly always a constant: compile it once per statement.
    std::unique_ptr<LikePattern> fresh;
    const LikePattern *pattern = static_cast<const LikePattern *>(sqlite3_get_auxdata(ctx, 1));
    if (!pattern) {
        fresh = std::make_unique<LikePattern>();
        if (!compile_pattern(value_text(argv[1]), fresh->items)) {
            sqlite3_result_error(ctx, "Invalid pattern string", -1);
            return;
        }
        fresh->find_infix();
        pattern = fresh.get();
    }
    std::optional<bool> result;
    if (pattern->infix)
        result = pattern->ascii_infix(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                      sqlite3_value_bytes(argv[0]));
    if (!result)
        result = pattern_matches(pattern->items, value_text(argv[0]));
    if (fresh) {
        sqlite3_set_auxdata(ctx, 1, fresh.release(),
                            [](void *p) { delete static_cast<LikePattern *>(p); });
    }
    sqlite3_result_int(ctx, *result ? 1 : 0);
}

} // namespace

QString translate_query(const QString &jetSql)
{
    return translate(jetSql, true);
}

QString translate_criterion(const QString &criterion)
{
    return translate(criterion, false);
}

QString quote(const QString &text)
{
    QString body = text;
    body.remove(QChar(0));
    body.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + body + QLatin1Char('\'');
}

QString like_escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#')
            || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString date_literal(const QDate &date)
{
    if (!date.isValid())
        return QStringLiteral("Null");
    return QStringLiteral("#%1/%2/%3#").arg(date.month()).arg(date.day()).arg(date.year());
}

QString format_date(const QDate &date, const QString &pattern)
{
    if (!date.isValid())
        return QString();
    const bool twelveHour = pattern.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    QString out;
    bool afterHour = false; // "m" straight after an hour means minutes
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        const char lc = c.toLower().toLatin1();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c.toLower())
            ++run;

        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out += c.isUpper() ? QStringLiteral("AM") : QStringLiteral("am"); // no time of day
            i += 5;
            continue;
        }
        if (pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            out += c.isUpper() ? QStringLiteral("A") : QStringLiteral("a");
            i += 3;
            continue;
        }
        qsizetype used = 1;
        switch (lc) {
        case 'd':
            used = std::min<qsizetype>(run, 6);
            switch (used) {
            case 1: out += QString::number(date.day()); break;
            case 2: out += two(date.day()); break;
            case 3: out += QString::fromLatin1(kDayNames[date.dayOfWeek() % 7]).left(3); break;
            case 4: out += QString::fromLatin1(kDayNames[date.dayOfWeek() % 7]); break;
            case 5: out += format_date(date, QStringLiteral("m/d/yyyy")); break;
            default: out += format_date(date, QStringLiteral("dddd, mmmm dd, yyyy")); break;
            }
            afterHour = false;
            break;
        case 'm':
            used = std::min<qsizetype>(run, 4);
            if (afterHour && used <= 2) {
                out += used == 1 ? QStringLiteral("0") : QStringLiteral("00");
            } else {
                switch (used) {
                case 1: out += QString::number(date.month()); break;
                case 2: out += two(date.month()); break;
                case 3: out += QString::fromLatin1(kMonthNames[date.month() - 1]).left(3); break;
                default: out += QString::fromLatin1(kMonthNames[date.month() - 1]); break;
                }
            }
            afterHour = false;
            break;
        case 'y':
            used = run >= 4 ? 4 : run >= 2 ? 2 : 1;
            if (used == 4)
                out += QString::number(date.year());
            else if (used == 2)
                out += two(date.year() % 100);
            else
                out += QString::number(date.dayOfYear());
            afterHour = false;
            break;
        case 'q':
            out += QString::number((date.month() - 1) / 3 + 1);
            afterHour = false;
            break;
        case 'w':
            used = std::min<qsizetype>(run, 2);
            if (used == 1) {
                out += QString::number(date.dayOfWeek() % 7 + 1);
            } else {
                const int jan1 = QDate(date.year(), 1, 1).dayOfWeek() % 7;
                out += QString::number((date.dayOfYear() - 1 + jan1) / 7 + 1);
            }
            afterHour = false;
            break;
        case 'h':
            used = std::min<qsizetype>(run, 2);
            // Dates carry no time of day: midnight.
            out += twelveHour ? QStringLiteral("12")
                              : (used == 1 ? QStringLiteral("0") : QStringLiteral("00"));
            afterHour = true;
            break;
        case 'n':
        case 's':
            used = std::min<qsizetype>(run, 2);
            out += used == 1 ? QStringLiteral("0") : QStringLiteral("00");
            afterHour = false;
            break;
        case '"': {
            const qsizetype close = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            used = end - i + 1;
            break;
        }
        case '\\':
            if (i + 1 < pattern.size())
                out += pattern[i + 1];
            used = 2;
            break;
        default:
            out += c;
            break;
        }
        i += used;
    }
    return out;
}

void register_functions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(db, kFormatFunction, 2, flags, nullptr, &sql_format, nullptr,
                                   nullptr, nullptr)
            != SQLITE_OK
        || sqlite3_create_function_v2(db, kLikeFunction, 2, flags, nullptr, &sql_like, nullptr,
                                      nullptr, nullptr)
               != SQLITE_OK)
        throw std::runtime_error(std::string("cannot register query functions: ")
                                 + sqlite3_errmsg(db));
}

} // namespace jet
