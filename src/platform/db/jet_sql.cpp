#include "db/jet_sql.h"

#include "db/jet_rewrite.h"

#include <sqlite3.h>

#include <QSet>

// The translation works on tokens: the text is cut into strings, #dates#, names, numbers
// and punctuation; a few rewrites reshape the token list (LIKE into a function call, & into
// ||, FORMAT$ into the registered formatter, DISTINCT(col) into plain DISTINCT); then each
// token is written out in its SQLite form. Whitespace is kept where the text had it, so the
// result still reads like the original.

namespace jet {

using namespace detail;

namespace {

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

} // namespace jet
