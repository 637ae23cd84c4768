#pragma once
// The dialect's text cut into tokens, and the scans over a token list that the rewrites and
// the writer share. Only the dialect's own .cpp files include this.

#include <QDate>
#include <QString>

#include <vector>

namespace jet::detail {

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
[[noreturn]] void fail(const QString &what, const QString &expression);
[[noreturn]] void fail_operator(const QString &expression);

bool is_name_char(QChar c);
bool is_digit(QChar c);

Tokens tokenize(const QString &s);

// The value of a '...' or "..." token: quotes off, doubled quotes single.
QString string_value(const Token &t);

bool is_punct(const Tokens &t, qsizetype i, const char *p);
bool is_word(const Tokens &t, qsizetype i, const char *w);

// Index of the ")" closing the "(" at open; the list is known to balance.
qsizetype closing_paren(const Tokens &t, qsizetype open);
qsizetype opening_paren(const Tokens &t, qsizetype close);
void check_parentheses(const Tokens &t, const QString &source);

// Words that end an operand rather than being one (for the LIKE operand scan).
bool is_keyword(const Token &t);
bool is_value_token(const Token &t);
bool is_binary_operator(const Tokens &t, qsizetype i);

// A token made by a rewrite, written out as is.
Token raw(const char *text, bool spaced);

// The body of a #date# literal (M/D/YYYY, M/D/YY or YYYY-MM-DD); invalid when unreadable.
QDate parse_date_literal(const QString &body);

} // namespace jet::detail
