/*
 * Cuts the dialect's expression text into tokens and supplies the scans over token lists that the
 * rewrites and the writer share. tokenize walks the string once, left to right. Each token keeps
 * its raw source text and whether blanks came before it. Quoted strings, #dates#, [names], names,
 * numbers, ? parameters and operators are each read whole. Every lexical error goes through fail
 * or fail_operator, which hand a message and the expression text to dao::detail::raise_syntax.
 * Later helpers check single tokens, match parentheses, tell keywords from values and read the
 * body of a date literal.
 */
#include "db/jet_tokens.h"

#include "db/sqlite_errors.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

namespace jet::detail {

// Declared noreturn, so callers such as tokenize put no break or return after a failing check.
[[noreturn]] void fail(const QString &what, const QString &expression)
{
    dao::detail::raise_syntax(expression, what);
}

[[noreturn]] void fail_operator(const QString &expression)
{
    fail(QStringLiteral("Syntax error (missing operator)"), expression);
}

// Letters and digits here are any Unicode ones QChar accepts; with '$' allowed, FORMAT$ stays one
// Name. A name still has to start with a letter or '_'.
bool is_name_char(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// ASCII digits only; QChar::isDigit would also accept other scripts' digits, which toInt in
// parse_date_literal could not read.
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
    // Set by blanks and cleared by the next token, so only the first token after a run of spaces
    // is marked spaced.
    bool spaced = false;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            spaced = true;
            ++i;
            continue;
        }
        const qsizetype start = i;
        // The kind is overwritten by whichever branch below reads the token.
        Token t{Kind::Punct, QString(), spaced};
        spaced = false;

        // A doubled quote is an escaped quote, not the end. For 'it''s', the pair '' is skipped
        // and the scan stops at the last quote. The token keeps both the quotes and the doubling.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            for (;;) {
                // On an unclosed string, the error text runs from the opening quote to the end.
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
            // The date body is not checked here; "#7/4/99#" becomes one Date token, and
            // parse_date_literal reads it later.
            const qsizetype end = s.indexOf(QLatin1Char('#'), i + 1);
            if (end < 0)
                fail(QStringLiteral("Syntax error in date"), s.mid(start));
            i = end + 1;
            t.kind = Kind::Date;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            // end == i + 1 is an empty "[]", refused just like an unclosed bracket.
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
            // The exponent is taken only when digits follow. "2E+3" is one Number. In "2Ex", the
            // scan stops at 'E', and the check below then fails.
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
            // A number running straight into name characters, as in 12abc, is a missing-operator
            // error rather than two tokens.
            if (i < n && is_name_char(s[i]))
                fail_operator(s);
            t.kind = Kind::Number;
        } else if (c == QLatin1Char('?')) {
            ++i;
            t.kind = Kind::Param;
        } else {
            // The two-character operators are tried first, so "<=" is not split into "<" and "=".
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
                // Any other character, such as '!' or '%', fails with the whole expression as
                // context.
                if (!single.contains(c))
                    fail_operator(s);
                ++i;
            }
            t.kind = Kind::Punct;
        }
        // The text is the raw slice of the source, delimiters included, e.g. "[Order Date]" with
        // its brackets.
        t.text = s.mid(start, i - start);
        out.push_back(std::move(t));
    }
    return out;
}

// The value of a '...' or "..." token: quotes off, doubled quotes single.
QString string_value(const Token &t)
{
    // For 'it''s', mid gives it''s, and the replace turns '' into ', giving it's. tokenize
    // guarantees both quotes are present.
    const QChar q = t.text.front();
    return t.text.mid(1, t.text.size() - 2).replace(QString(2, q), QString(q));
}

// The bounds are checked here, so callers may probe i - 1 or i + 1 freely; an index out of range
// gives false. Punctuation matches exactly, while is_word ignores case.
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
    // Counts nesting from open; the first ")" that brings depth back to zero is the match. If none
    // does, the result is -1.
    int depth = 0;
    for (qsizetype i = open; i < qsizetype(t.size()); ++i) {
        if (is_punct(t, i, "("))
            ++depth;
        else if (is_punct(t, i, ")") && --depth == 0)
            return i;
    }
    return -1;
}

// The mirror of closing_paren: it walks backwards from close, and ")" deepens the nesting.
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

// Stopping at the first ")" that takes depth below zero keeps it at -1, so ")(" fails instead of
// ending at zero.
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
    // Matched after toUpper, so "where" and "Where" are keywords too.
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("DISTINCT"), QStringLiteral("FROM"),
        QStringLiteral("WHERE"),  QStringLiteral("AND"),      QStringLiteral("OR"),
        QStringLiteral("NOT"),    QStringLiteral("ON"),       QStringLiteral("BY"),
        QStringLiteral("HAVING"), QStringLiteral("BETWEEN"),  QStringLiteral("LIKE"),
        QStringLiteral("IN"),     QStringLiteral("IS"),       QStringLiteral("AS"),
    };
    return t.kind == Kind::Name && words.contains(t.text.toUpper());
}

// True for tokens that can stand as an operand: literals, parameters and non-keyword names. Punct
// and Raw never qualify.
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

// Only & and arithmetic; comparison operators are not counted.
bool is_binary_operator(const Tokens &t, qsizetype i)
{
    return is_punct(t, i, "&") || is_punct(t, i, "+") || is_punct(t, i, "-")
           || is_punct(t, i, "*") || is_punct(t, i, "/");
}

Token raw(const char *text, bool spaced)
{
    return Token{Kind::Raw, QString::fromLatin1(text), spaced};
}

// Splits on '/' or '-' into exactly three parts of one to four ASCII digits. A four-digit first
// part means Y-M-D; otherwise the order is M/D/Y. "7/4/99" gives 1999-07-04, "1/2/05" gives
// 2005-01-02, and a three-digit year such as 123 is kept as is. Out-of-range parts give an invalid
// QDate.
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

} // namespace jet::detail
