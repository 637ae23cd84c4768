#include "db/jet_rewrite.h"

#include "db/jet_pattern.h"

namespace jet::detail {

namespace {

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

} // namespace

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

} // namespace jet::detail
