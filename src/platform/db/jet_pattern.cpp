/*
 * Compiles a LIKE pattern into a list of items holding case-folded characters, then matches text
 * against it after folding the text the same way. compile_pattern fills the Pattern that
 * pattern_matches reads. On a mismatch the matcher goes back to the last * and lets it take one
 * more character.
 */
#include "db/jet_pattern.h"

namespace jet::detail {

namespace {

QChar fold(QChar c)
{
    return c.toCaseFolded();
}

} // namespace

bool compile_pattern(const QString &pattern, Pattern &out)
{
    out.clear();
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*')) {
            // Runs of * collapse into one item, so "**a" compiles to two items and matches exactly
            // like "*a".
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
            // A lone "!" is a set holding "!" itself, not an empty negated set.
            if (set.size() > 1 && set[0] == QLatin1Char('!')) {
                item.negated = true;
                set.remove(0, 1);
            }
            for (qsizetype k = 0; k < set.size(); ++k) {
                QChar lo = set[k];
                QChar hi = lo;
                // A '-' makes a range only when a character follows it, so "a-" holds 'a' and '-'
                // as two single characters.
                if (k + 2 < set.size() && set[k + 1] == QLatin1Char('-')) {
                    hi = set[k + 2];
                    k += 2;
                    if (hi < lo)
                        return false;
                }
                QChar flo = fold(lo), fhi = fold(hi);
                // Folding can reorder bounds that passed the check above, so the swap keeps the
                // lower bound first.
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
            // The remembered * takes one more character. For "*b" on "ab": 'b' fails on 'a', the b
            // is retried at text index 1, and it matches.
            pi = starP + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty rest of the text.
    while (pi < n && p[pi].type == PatternItem::AnyRun)
        ++pi;
    return pi == n;
}

} // namespace jet::detail
