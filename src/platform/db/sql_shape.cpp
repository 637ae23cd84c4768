/*
 * Splits a SQLite SELECT into tokens with a hand-written scanner and reads from them the positions
 * of its top-level clauses, its select list and its FROM tables, filling a QueryShape.
 * analyse_query numbers every bare ? first, builds one Outline over the numbered text, then runs
 * find_clauses, cut_clauses, read_select_list, order_uses_select_names, read_from_tables and
 * expand_stars in that order. The passes share the Outline's clause positions, and several of them
 * may clear its keyable flag. parameterize_constants uses the same scanner to turn string and
 * number literals of a criterion into numbered parameters.
 */
#include "db/sql_shape.h"

#include <QSet>

namespace dao::detail {

namespace {

// Word is a bare identifier or keyword, Quoted a "..", `..` or [..] name, String a '..' literal,
// Param a ?, :, @ or $ parameter, and Punct any other single character.
enum class Tok { Word, Quoted, String, Number, Param, Punct };

struct Token
{
    Tok kind;
    // start and end give the token's half-open range [start, end) in the scanned text.
    qsizetype start;
    qsizetype end;
    QString upper; // words only
};

bool word_start(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool word_char(QChar c)
{
    // Unlike word_start, $ is allowed inside a word, so a$b is one word while a leading $ starts a
    // parameter.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            continue;
        }
        const qsizetype start = i;
        // A doubled quote character inside the quotes is an escaped quote and does not end the
        // token: in 'it''s' the scan steps over the pair and stops at the last quote.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            ++i;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing quote; the min keeps end at n when the quote was never
            // closed.
            i = std::min(i + 1, n);
            out.push_back({c == QLatin1Char('\'') ? Tok::String : Tok::Quoted, start, i, {}});
        } else if (c == QLatin1Char('[')) {
            // Brackets have no escape: the first ] closes the name.
            const qsizetype close = s.indexOf(QLatin1Char(']'), i);
            i = close < 0 ? n : close + 1;
            out.push_back({Tok::Quoted, start, i, {}});
        } else if (word_start(c)) {
            while (i < n && word_char(s[i]))
                ++i;
            out.push_back({Tok::Word, start, i, s.mid(start, i - start).toUpper()});
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            // Letters and dots stay in the number, so 3.14 and 1e5 are one token; a leading dot
            // starts a number only before a digit.
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('.')))
                ++i;
            out.push_back({Tok::Number, start, i, {}});
        } else if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@')
                   || (c == QLatin1Char('$') && i + 1 < n && word_char(s[i + 1]))) {
            // Skips the marker and takes the word characters after it, so ?3, :name and @id are
            // single tokens; a lone ? is one character long.
            ++i;
            while (i < n && word_char(s[i]))
                ++i;
            out.push_back({Tok::Param, start, i, {}});
        } else {
            // Every other character is its own token, so <= becomes two Punct tokens.
            ++i;
            out.push_back({Tok::Punct, start, i, {}});
        }
    }
    return out;
}

bool is_punct(const QString &s, const Token &t, char c)
{
    // Punct tokens are one character long, so comparing their first character is enough.
    return t.kind == Tok::Punct && s[t.start] == QLatin1Char(c);
}

// Strips one layer of " or ` quotes, turning doubled quotes inside back into one, or one pair of [
// ] brackets; '...' strings and text shorter than two characters come back unchanged.
QString unquote(const QString &text)
{
    if (text.size() >= 2) {
        const QChar f = text.front();
        if (f == QLatin1Char('"') || f == QLatin1Char('`'))
            return text.mid(1, text.size() - 2).replace(QString(2, f), QString(f));
        if (f == QLatin1Char('['))
            return text.mid(1, text.size() - 2);
    }
    return text;
}

// Numbers every bare ? so that statements built from pieces of the query keep the
// caller's parameters in place.
QString number_parameters(const QString &sql, int &count)
{
    // count is read and written: numbering continues from its value, so with count 0 "a = ? AND b
    // = ?" becomes "a = ?1 AND b = ?2" and count ends at 2. Already numbered ?3, :x or @y tokens
    // are left as written.
    QString out;
    qsizetype copied = 0;
    for (const Token &t : tokenize(sql)) {
        if (t.kind == Tok::Param && t.end - t.start == 1 && sql[t.start] == QLatin1Char('?')) {
            out += sql.mid(copied, t.start - copied);
            out += QLatin1Char('?') + QString::number(++count);
            copied = t.end;
        }
    }
    out += sql.mid(copied);
    return out;
}

// Words that, at top level after FROM, end the FROM clause.
const QSet<QString> &clause_words()
{
    static const QSet<QString> w = {
        QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("HAVING"),
        QStringLiteral("ORDER"), QStringLiteral("LIMIT"), QStringLiteral("UNION"),
        QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("WINDOW")};
    return w;
}

// Words that after a table name start a join or a clause instead of naming an alias, so in "t LEFT
// JOIN u" LEFT is not taken as t's alias.
const QSet<QString> &not_alias_words()
{
    static const QSet<QString> w = {
        QStringLiteral("ON"),    QStringLiteral("USING"), QStringLiteral("JOIN"),
        QStringLiteral("INNER"), QStringLiteral("LEFT"),  QStringLiteral("RIGHT"),
        QStringLiteral("FULL"),  QStringLiteral("OUTER"), QStringLiteral("CROSS"),
        QStringLiteral("NATURAL"), QStringLiteral("INDEXED"), QStringLiteral("NOT"),
        QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("LIMIT"), QStringLiteral("UNION")};
    return w;
}

} // namespace

// Each parameter's number is first plus the count of values already in the list. With first 3 and
// an empty list, "Name = 'O''Hara' AND Qty > 10" becomes "Name = ?3 AND Qty > ?4" with values
// O'Hara and 10.
QString parameterize_constants(const QString &expression, int first, QVariantList &values)
{
    QString out;
    qsizetype copied = 0;
    for (const Token &t : tokenize(expression)) {
        QVariant value;
        const QString text = expression.mid(t.start, t.end - t.start);
        // A string the scanner closed only at the end of the text, without a final quote, stays in
        // the text untouched.
        if (t.kind == Tok::String && text.size() >= 2 && text.back() == QLatin1Char('\'')) {
            value = text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        } else if (t.kind == Tok::Number) {
            bool ok = false;
            // Whole numbers bind as qint64; 3.5 fails toLongLong and binds as a double; a token
            // neither reads, such as 12abc, stays in the text.
            const qint64 i = text.toLongLong(&ok);
            if (ok) {
                value = i;
            } else {
                const double d = text.toDouble(&ok);
                if (ok)
                    value = d;
            }
        }
        if (!value.isValid())
            continue;
        out += expression.mid(copied, t.start - copied);
        out += QLatin1Char('?') + QString::number(first + int(values.size()));
        values << value;
        copied = t.end;
    }
    out += expression.mid(copied);
    return out;
}

namespace {

// A query's tokens and the positions of its top-level clauses (token indexes; an end is n
// when the clause runs to the end of the text), as the passes of analyse_query read them.
struct Outline
{
    // s is held by reference, so an Outline must not outlive the string it was built over;
    // analyse_query builds it over q.sql.
    explicit Outline(const QString &sql) : s(sql), t(tokenize(sql)), n(qsizetype(t.size())) {}

    const Token &at(qsizetype i) const { return t[size_t(i)]; }
    bool punct(qsizetype i, char c) const { return is_punct(s, at(i), c); }
    QString text(qsizetype i) const { return s.mid(at(i).start, at(i).end - at(i).start); }
    // The text of tokens [first, last), trimmed.
    QString text_between(qsizetype first, qsizetype last) const
    {
        if (first >= last)
            return {};
        // The slice ends where token last begins, or at the end of the text when last is n.
        const qsizetype end = last < n ? at(last).start : s.size();
        return s.mid(at(first).start, end - at(first).start).trimmed();
    }

    const QString &s;
    const std::vector<Token> t;
    const qsizetype n;
    // Token index of the first select-list item: 1 after SELECT, 2 after SELECT DISTINCT or SELECT
    // ALL.
    qsizetype selectStart = 1;
    // -1 marks an absent clause; find_clauses sets fromEnd and whereEnd to n until a later clause
    // word ends them.
    qsizetype fromAt = -1, fromEnd = 0, whereAt = -1, whereEnd = 0, orderAt = -1, limitAt = -1;
    // Starts true; every pass may only clear it.
    bool keyable = true;
};

// SELECT [DISTINCT | ALL] and where the FROM, WHERE, ORDER BY and LIMIT clauses stand
// outside parentheses; false when the text is no SELECT with a FROM clause.
bool find_clauses(Outline &o)
{
    if (o.n == 0 || o.at(0).kind != Tok::Word || o.at(0).upper != QLatin1String("SELECT"))
        return false;
    // DISTINCT rows need not match one stored row, so they get no key; ALL only moves the list
    // start.
    if (o.n > 1 && o.at(1).kind == Tok::Word) {
        if (o.at(1).upper == QLatin1String("DISTINCT"))
            o.keyable = false;
        if (o.at(1).upper == QLatin1String("DISTINCT") || o.at(1).upper == QLatin1String("ALL"))
            o.selectStart = 2;
    }
    o.fromEnd = o.whereEnd = o.n;
    int depth = 0;
    // depth counts parentheses so that words inside subqueries and function calls are skipped;
    // only top-level words mark clauses.
    for (qsizetype i = 1; i < o.n; ++i) {
        const Token &k = o.at(i);
        if (o.punct(i, '(')) {
            ++depth;
            continue;
        }
        if (o.punct(i, ')')) {
            --depth;
            continue;
        }
        if (depth != 0 || k.kind != Tok::Word)
            continue;
        if (o.fromAt < 0) {
            if (k.upper == QLatin1String("FROM"))
                o.fromAt = i;
            continue;
        }
        if (!clause_words().contains(k.upper))
            continue;
        // The first clause word after FROM ends the FROM clause, and the first after WHERE ends
        // the condition. For "SELECT a FROM t WHERE x = 1 ORDER BY a LIMIT 5": fromAt 2, fromEnd
        // 4, whereAt 4, whereEnd 8, orderAt 8, limitAt 11.
        if (o.fromEnd == o.n)
            o.fromEnd = i;
        if (o.whereAt >= 0 && o.whereEnd == o.n)
            o.whereEnd = i;
        if (k.upper == QLatin1String("WHERE"))
            o.whereAt = i;
        else if (k.upper == QLatin1String("ORDER"))
            o.orderAt = i;
        else if (k.upper == QLatin1String("LIMIT"))
            o.limitAt = i;
        else
            o.keyable = false; // grouping, compound selects, windows
    }
    // At least one token must stand between FROM and the clause that ends it, so "SELECT a FROM
    // WHERE x" gives false.
    return o.fromAt >= 0 && o.fromAt + 1 < o.fromEnd;
}

void cut_clauses(const Outline &o, QueryShape &q)
{
    q.selectList = o.text_between(o.selectStart, o.fromAt);
    q.from = o.text_between(o.fromAt + 1, o.fromEnd);
    q.rest = o.fromEnd < o.n ? o.s.mid(o.at(o.fromEnd).start).trimmed() : QString();
    if (o.whereAt >= 0)
        q.where = o.text_between(o.whereAt + 1, o.whereEnd);
    // For the query above, where is "x = 1" and restWithoutOrder equals rest because LIMIT follows
    // ORDER BY; without LIMIT it stops before ORDER.
    q.restWithoutOrder = (o.orderAt >= 0 && o.limitAt < 0) ? o.text_between(o.fromEnd, o.orderAt) : q.rest;
}

struct SelectList
{
    QSet<QString> aliases;        // the names given with AS, upper case
    std::vector<qsizetype> stars; // bare * of the select list
};

// The select list's own names and bare stars; an aggregate makes the rows keyless.
SelectList read_select_list(Outline &o)
{
    static const QSet<QString> aggregates = {
        QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("AVG"),
        QStringLiteral("MIN"), QStringLiteral("MAX"), QStringLiteral("TOTAL"),
        QStringLiteral("GROUP_CONCAT")};
    SelectList list;
    int depth = 0;
    // A * is bare only at top level and at the list start or after a comma, so t.* and a * b are
    // skipped. An aggregate name counts at any depth but only before (, so a column called count
    // does not. Only top-level AS names an alias, so CAST(x AS INTEGER) adds none.
    for (qsizetype i = o.selectStart; i < o.fromAt; ++i) {
        const Token &k = o.at(i);
        if (o.punct(i, '('))
            ++depth;
        else if (o.punct(i, ')'))
            --depth;
        else if (depth == 0 && o.punct(i, '*') && (i == o.selectStart || o.punct(i - 1, ',')))
            list.stars.push_back(i);
        else if (k.kind == Tok::Word && aggregates.contains(k.upper) && i + 1 < o.fromAt
                 && o.punct(i + 1, '('))
            o.keyable = false;
        else if (depth == 0 && k.kind == Tok::Word && k.upper == QLatin1String("AS") && i + 1 < o.fromAt)
            list.aliases.insert(unquote(o.text(i + 1)).toUpper());
    }
    return list;
}

// Whether ORDER BY names a column by a name the select list gives it.
bool order_uses_select_names(const Outline &o, const QSet<QString> &aliases)
{
    if (o.orderAt < 0)
        return false;
    bool uses = false;
    // orderAt + 2 skips ORDER and BY; the scan stops at LIMIT or the end of the text.
    for (qsizetype i = o.orderAt + 2; i < (o.limitAt >= 0 ? o.limitAt : o.n); ++i) {
        const Token &k = o.at(i);
        if (k.kind != Tok::Word && k.kind != Tok::Quoted)
            continue;
        const QString name = unquote(o.text(i)).toUpper();
        // A name after a dot, as in t.total, is a table's column and not a select-list alias.
        const bool qualified = i > 0 && o.punct(i - 1, '.');
        if (!qualified && aliases.contains(name))
            uses = true;
    }
    return uses;
}

// The tables of the FROM clause with the names the query gives them; a subquery or an
// outer join makes the rows keyless.
std::vector<FromTable> read_from_tables(Outline &o)
{
    std::vector<FromTable> tables;
    // expectTable is true at the start, after a comma and after JOIN; once a table is read it
    // turns false, so ON conditions and USING lists are not read as tables.
    bool expectTable = true;
    int depth = 0;
    for (qsizetype i = o.fromAt + 1; i < o.fromEnd; ++i) {
        const Token &k = o.at(i);
        // A ( where a table is expected opens a subquery; elsewhere, as in USING (id), it only
        // deepens.
        if (o.punct(i, '(')) {
            if (expectTable)
                o.keyable = false; // a subquery in FROM
            ++depth;
            expectTable = false;
            continue;
        }
        if (o.punct(i, ')')) {
            --depth;
            continue;
        }
        if (depth != 0)
            continue;
        if (o.punct(i, ',')) {
            expectTable = true;
            continue;
        }
        if (k.kind == Tok::Word) {
            if (k.upper == QLatin1String("JOIN")) {
                expectTable = true;
                continue;
            }
            if (k.upper == QLatin1String("LEFT") || k.upper == QLatin1String("RIGHT")
                || k.upper == QLatin1String("FULL") || k.upper == QLatin1String("NATURAL")
                || k.upper == QLatin1String("OUTER"))
                o.keyable = false; // rows without a partner have no key
            if (not_alias_words().contains(k.upper))
                continue;
        }
        if (!expectTable || (k.kind != Tok::Word && k.kind != Tok::Quoted))
            continue;
        qsizetype nameTok = i;
        // For schema.table the name is the token after the dot, and ref spans both parts as
        // written.
        if (i + 2 < o.fromEnd && o.punct(i + 1, '.')) // schema.table
            nameTok = i + 2;
        FromTable ft;
        ft.name = unquote(o.text(nameTok));
        ft.ref = o.s.mid(k.start, o.at(nameTok).end - k.start);
        i = nameTok;
        // An optional AS, then a quoted name or a word outside not_alias_words, is the alias and
        // becomes ref: "Orders AS o" gives name Orders and ref o; "Orders JOIN u" keeps ref
        // Orders.
        qsizetype a = i + 1;
        if (a < o.fromEnd && o.at(a).kind == Tok::Word && o.at(a).upper == QLatin1String("AS"))
            ++a;
        if (a < o.fromEnd
            && (o.at(a).kind == Tok::Quoted
                || (o.at(a).kind == Tok::Word && !not_alias_words().contains(o.at(a).upper)))) {
            ft.ref = o.text(a);
            i = a;
        }
        tables.push_back(ft);
        expectTable = false;
    }
    return tables;
}

// The select list with each bare * spelled out as every table's .*: a bare * would also
// take in columns of tables a statement adds to the FROM clause.
QString expand_stars(const Outline &o, const std::vector<qsizetype> &stars,
                     const std::vector<FromTable> &tables)
{
    // With tables t and u, a select list "*, x" becomes "t.*, u.*, x".
    QStringList everyTable;
    for (const FromTable &ft : tables)
        everyTable << ft.ref + QStringLiteral(".*");
    QString expanded;
    // Copying starts at the first select-list token, so SELECT and DISTINCT are not part of the
    // result.
    qsizetype copied = o.at(o.selectStart).start;
    for (qsizetype i : stars) {
        expanded += o.s.mid(copied, o.at(i).start - copied) + everyTable.join(QLatin1String(", "));
        copied = o.at(i).end;
    }
    expanded += o.s.mid(copied, o.at(o.fromAt).start - copied);
    return expanded.trimmed();
}

} // namespace

QueryShape analyse_query(const QString &sqliteSql)
{
    QueryShape q;
    // Numbering comes first, so every later token position refers to the numbered text kept in
    // q.sql.
    q.sql = number_parameters(sqliteSql, q.parameters);
    Outline o(q.sql);
    // When the text is no SELECT with a FROM clause, only sql and parameters are filled and
    // keyable stays false.
    if (!find_clauses(o))
        return q;
    cut_clauses(o, q);
    const SelectList list = read_select_list(o);
    q.orderUsesSelectNames = order_uses_select_names(o, list.aliases);
    q.tables = read_from_tables(o);
    // A FROM clause where no table was read, such as one holding only a subquery, leaves the rows
    // keyless.
    q.keyable = o.keyable && !q.tables.empty();
    q.selectListExpanded = expand_stars(o, list.stars, q.tables);
    return q;
}

} // namespace dao::detail
