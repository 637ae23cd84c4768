#include "db/sql_shape.h"

#include <QSet>

namespace dao::detail {

namespace {

enum class Tok { Word, Quoted, String, Number, Param, Punct };

struct Token
{
    Tok kind;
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
            i = std::min(i + 1, n);
            out.push_back({c == QLatin1Char('\'') ? Tok::String : Tok::Quoted, start, i, {}});
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = s.indexOf(QLatin1Char(']'), i);
            i = close < 0 ? n : close + 1;
            out.push_back({Tok::Quoted, start, i, {}});
        } else if (word_start(c)) {
            while (i < n && word_char(s[i]))
                ++i;
            out.push_back({Tok::Word, start, i, s.mid(start, i - start).toUpper()});
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('.')))
                ++i;
            out.push_back({Tok::Number, start, i, {}});
        } else if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@')
                   || (c == QLatin1Char('$') && i + 1 < n && word_char(s[i + 1]))) {
            ++i;
            while (i < n && word_char(s[i]))
                ++i;
            out.push_back({Tok::Param, start, i, {}});
        } else {
            ++i;
            out.push_back({Tok::Punct, start, i, {}});
        }
    }
    return out;
}

bool is_punct(const QString &s, const Token &t, char c)
{
    return t.kind == Tok::Punct && s[t.start] == QLatin1Char(c);
}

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

const QSet<QString> &clause_words()
{
    static const QSet<QString> w = {
        QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("HAVING"),
        QStringLiteral("ORDER"), QStringLiteral("LIMIT"), QStringLiteral("UNION"),
        QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("WINDOW")};
    return w;
}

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

QString parameterize_constants(const QString &expression, int first, QVariantList &values)
{
    QString out;
    qsizetype copied = 0;
    for (const Token &t : tokenize(expression)) {
        QVariant value;
        const QString text = expression.mid(t.start, t.end - t.start);
        if (t.kind == Tok::String && text.size() >= 2 && text.back() == QLatin1Char('\'')) {
            value = text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        } else if (t.kind == Tok::Number) {
            bool ok = false;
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

QueryShape analyse_query(const QString &sqliteSql)
{
    QueryShape q;
    q.sql = number_parameters(sqliteSql, q.parameters);
    const QString &s = q.sql;
    const std::vector<Token> t = tokenize(s);
    const qsizetype n = qsizetype(t.size());
    if (n == 0 || t[0].kind != Tok::Word || t[0].upper != QLatin1String("SELECT"))
        return q;

    bool keyable = true;
    qsizetype selectStart = 1;
    if (n > 1 && t[1].kind == Tok::Word) {
        if (t[1].upper == QLatin1String("DISTINCT"))
            keyable = false;
        if (t[1].upper == QLatin1String("DISTINCT") || t[1].upper == QLatin1String("ALL"))
            selectStart = 2;
    }

    // Top-level clause positions.
    qsizetype fromAt = -1, fromEnd = n, whereAt = -1, whereEnd = n, orderAt = -1, limitAt = -1;
    int depth = 0;
    for (qsizetype i = 1; i < n; ++i) {
        const Token &k = t[size_t(i)];
        if (is_punct(s, k, '(')) {
            ++depth;
            continue;
        }
        if (is_punct(s, k, ')')) {
            --depth;
            continue;
        }
        if (depth != 0 || k.kind != Tok::Word)
            continue;
        if (fromAt < 0) {
            if (k.upper == QLatin1String("FROM"))
                fromAt = i;
            continue;
        }
        if (!clause_words().contains(k.upper))
            continue;
        if (fromEnd == n)
            fromEnd = i;
        if (whereAt >= 0 && whereEnd == n)
            whereEnd = i;
        if (k.upper == QLatin1String("WHERE"))
            whereAt = i;
        else if (k.upper == QLatin1String("ORDER"))
            orderAt = i;
        else if (k.upper == QLatin1String("LIMIT"))
            limitAt = i;
        else
            keyable = false; // grouping, compound selects, windows
    }
    if (fromAt < 0 || fromAt + 1 >= fromEnd)
        return q;

    auto text_between = [&](qsizetype first, qsizetype last) -> QString { // tokens [first, last)
        if (first >= last)
            return {};
        const qsizetype end = last < n ? t[size_t(last)].start : s.size();
        return s.mid(t[size_t(first)].start, end - t[size_t(first)].start).trimmed();
    };

    q.selectList = text_between(selectStart, fromAt);
    q.from = text_between(fromAt + 1, fromEnd);
    q.rest = fromEnd < n ? s.mid(t[size_t(fromEnd)].start).trimmed() : QString();
    if (whereAt >= 0)
        q.where = text_between(whereAt + 1, whereEnd);
    q.restWithoutOrder = (orderAt >= 0 && limitAt < 0) ? text_between(fromEnd, orderAt) : q.rest;

    // Aggregates and the select list's own names.
    static const QSet<QString> aggregates = {
        QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("AVG"),
        QStringLiteral("MIN"), QStringLiteral("MAX"), QStringLiteral("TOTAL"),
        QStringLiteral("GROUP_CONCAT")};
    QSet<QString> aliases;
    std::vector<qsizetype> stars; // bare * of the select list
    depth = 0;
    for (qsizetype i = selectStart; i < fromAt; ++i) {
        const Token &k = t[size_t(i)];
        if (is_punct(s, k, '('))
            ++depth;
        else if (is_punct(s, k, ')'))
            --depth;
        else if (depth == 0 && is_punct(s, k, '*') && (i == selectStart || is_punct(s, t[size_t(i - 1)], ',')))
            stars.push_back(i);
        else if (k.kind == Tok::Word && aggregates.contains(k.upper) && i + 1 < fromAt
                 && is_punct(s, t[size_t(i + 1)], '('))
            keyable = false;
        else if (depth == 0 && k.kind == Tok::Word && k.upper == QLatin1String("AS") && i + 1 < fromAt)
            aliases.insert(unquote(s.mid(t[size_t(i + 1)].start, t[size_t(i + 1)].end - t[size_t(i + 1)].start)).toUpper());
    }
    if (orderAt >= 0) {
        for (qsizetype i = orderAt + 2; i < (limitAt >= 0 ? limitAt : n); ++i) {
            const Token &k = t[size_t(i)];
            if (k.kind != Tok::Word && k.kind != Tok::Quoted)
                continue;
            const QString name = unquote(s.mid(k.start, k.end - k.start)).toUpper();
            const bool qualified = i > 0 && is_punct(s, t[size_t(i - 1)], '.');
            if (!qualified && aliases.contains(name))
                q.orderUsesSelectNames = true;
        }
    }

    // The tables of the FROM clause.
    bool expectTable = true;
    depth = 0;
    for (qsizetype i = fromAt + 1; i < fromEnd; ++i) {
        const Token &k = t[size_t(i)];
        if (is_punct(s, k, '(')) {
            if (expectTable)
                keyable = false; // a subquery in FROM
            ++depth;
            expectTable = false;
            continue;
        }
        if (is_punct(s, k, ')')) {
            --depth;
            continue;
        }
        if (depth != 0)
            continue;
        if (is_punct(s, k, ',')) {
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
                keyable = false; // rows without a partner have no key
            if (not_alias_words().contains(k.upper))
                continue;
        }
        if (!expectTable || (k.kind != Tok::Word && k.kind != Tok::Quoted))
            continue;
        qsizetype nameTok = i;
        if (i + 2 < fromEnd && is_punct(s, t[size_t(i + 1)], '.')) // schema.table
            nameTok = i + 2;
        FromTable ft;
        ft.name = unquote(s.mid(t[size_t(nameTok)].start, t[size_t(nameTok)].end - t[size_t(nameTok)].start));
        ft.ref = s.mid(t[size_t(i)].start, t[size_t(nameTok)].end - t[size_t(i)].start);
        i = nameTok;
        qsizetype a = i + 1;
        if (a < fromEnd && t[size_t(a)].kind == Tok::Word && t[size_t(a)].upper == QLatin1String("AS"))
            ++a;
        if (a < fromEnd && (t[size_t(a)].kind == Tok::Quoted
                            || (t[size_t(a)].kind == Tok::Word && !not_alias_words().contains(t[size_t(a)].upper)))) {
            ft.ref = s.mid(t[size_t(a)].start, t[size_t(a)].end - t[size_t(a)].start);
            i = a;
        }
        q.tables.push_back(ft);
        expectTable = false;
    }
    q.keyable = keyable && !q.tables.empty();

    // A bare * would also take in columns of tables a statement adds to the FROM clause.
    QStringList everyTable;
    for (const FromTable &ft : q.tables)
        everyTable << ft.ref + QStringLiteral(".*");
    QString expanded;
    qsizetype copied = t[size_t(selectStart)].start;
    for (qsizetype i : stars) {
        const Token &k = t[size_t(i)];
        expanded += s.mid(copied, k.start - copied) + everyTable.join(QLatin1String(", "));
        copied = k.end;
    }
    expanded += s.mid(copied, t[size_t(fromAt)].start - copied);
    q.selectListExpanded = expanded.trimmed();
    return q;
}

} // namespace dao::detail
