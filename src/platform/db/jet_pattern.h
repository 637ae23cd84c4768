#pragma once
// LIKE patterns of the desktop dialect: * any run, ? one character, # one digit,
// [abc] [a-z] [!abc] one character of (or not of) a set; everything else matches itself,
// ignoring case.

#include "db/jet_tokens.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace jet::detail {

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
// False when the pattern has an unclosed [ or a reversed range.
bool compile_pattern(const QString &pattern, Pattern &out);
bool pattern_matches(const Pattern &p, const QString &value);

} // namespace jet::detail
