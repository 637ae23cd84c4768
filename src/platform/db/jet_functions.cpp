/*
 * Gives SQLite connections two SQL functions, a date formatter and a LIKE matcher, which
 * register_functions installs under kFormatFunction and kLikeFunction. sql_format first tries
 * iso_figures, which copies digits from ISO text for figure-only patterns. Otherwise it parses the
 * value with read_date and formats the QDate with format_date, and hands back the value unchanged
 * when parsing fails. sql_like compiles its pattern with compile_pattern once and caches it as
 * SQLite auxdata. It answers "*text*" searches over pure ASCII with a byte scan and uses
 * pattern_matches for everything else.
 */
#include "db/jet_functions.h"

#include "db/jet_pattern.h"
#include "db/jet_rewrite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace jet {

using namespace detail;

namespace {

// FORMAT$ on dates

const char *const kMonthNames[] = {"January", "February", "March",     "April",
                                   "May",     "June",     "July",      "August",
                                   "September", "October", "November", "December"};
// Indexed by dayOfWeek() % 7: Qt numbers Monday 1 to Sunday 7, so Sunday maps to 0.
const char *const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// Zero-pads to at least two digits: 7 becomes "07".
QString two(int v)
{
    return QString::asprintf("%02d", v);
}

// Stored dates are ISO text, read straight from the bytes (this runs once per row);
// the desktop form M/D/YYYY is read too.
QDate read_date(const char *s, int n)
{
    // Yields -1 when any character in the range is not a digit, so each field is checked on its
    // own.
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
        // Month 13 or day 32 still builds an invalid QDate here, with no fallback; sql_format then
        // passes the text through unchanged.
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    // Any other text, including ISO-shaped text with a non-digit in it, goes to
    // parse_date_literal.
    return parse_date_literal(QString::fromUtf8(s, n));
}

QString value_text(sqlite3_value *v)
{
    // The text is fetched before the byte count, so the count matches the UTF-8 form SQLite
    // converted to.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// A stored ISO date in a pattern of figures only (four-digit years, months and days of one
// or two digits, separators: "YYYY", "MM", "MM/DD", "M/D/YYYY"), written straight from its
// digits. Reports group and order up to millions of rows by these, so they must not build a
// QDate and a QString per row. False where the general path has to decide.
bool iso_figures(const char *s, int n, sqlite3_value *pattern, std::string &out)
{
    // All eight digit positions are checked here, because number below does no checking of its
    // own.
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
    // A year with a leading zero is left to the general path, which prints the year without
    // padding, and impossible dates are left to it too.
    if (s[0] == '0' || !QDate::isValid(number(0, 4), number(5, 2), number(8, 2)))
        return false;
    const char *p = reinterpret_cast<const char *>(sqlite3_value_text(pattern));
    const int size = sqlite3_value_bytes(pattern);
    if (!p || size == 0)
        return false;
    out.clear();
    // Runs of one letter are taken case-insensitively: with month 03 and day 07, "m/d/yyyy" gives
    // "3/7/" followed by the four year digits.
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
            // Names, quotes, "yy", "mmm", hours and anything else fall back to format_date.
            return false;
        }
        i += run;
    }
    return true;
}

void sql_format(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A NULL value formats to NULL, whatever the pattern.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char *value = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    std::string figures;
    if (iso_figures(value, size, argv[1], figures)) {
        // figures is local, so SQLITE_TRANSIENT makes SQLite copy it. A NULL pattern never reaches
        // this point, because iso_figures sees no text.
        sqlite3_result_text(ctx, figures.data(), int(figures.size()), SQLITE_TRANSIENT);
        return;
    }
    const QDate d = read_date(value, size);
    // Text that is not a date, or a NULL pattern, comes back as the original text.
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

    // A lone "*" has no middle items: the needle stays empty and every ASCII text matches. Any
    // non-literal or non-ASCII item in the middle keeps infix false.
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
        // Only A–Z is folded; the check below has already sent any non-ASCII text away.
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
        for (int k = 0; k < size; ++k)
            if (static_cast<unsigned char>(text[k]) >= 0x80)
                return std::nullopt;
        const int m = int(needle.size());
        // A plain sliding comparison; its cost grows with text length times needle length.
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
    // NULL on either side gives NULL, not false.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The pattern is nearly always a constant: compile it once per statement.
    std::unique_ptr<LikePattern> fresh;
    // Slot 1 belongs to the pattern argument, so SQLite keeps the compiled form only while that
    // argument stays the same.
    const LikePattern *pattern = static_cast<const LikePattern *>(sqlite3_get_auxdata(ctx, 1));
    if (!pattern) {
        fresh = std::make_unique<LikePattern>();
        // A malformed pattern fails the whole statement with this SQL error.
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
    // Handed over only after the match, because SQLite may run the destructor at once instead of
    // keeping the data.
    if (fresh) {
        sqlite3_set_auxdata(ctx, 1, fresh.release(),
                            [](void *p) { delete static_cast<LikePattern *>(p); });
    }
    sqlite3_result_int(ctx, *result ? 1 : 0);
}

} // namespace

QString format_date(const QDate &date, const QString &pattern)
{
    if (!date.isValid())
        return QString();
    // Decided once for the whole pattern, so "h" anywhere prints 12 when an AM/PM or A/P marker
    // appears anywhere.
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

        // Checked before the letter switch; a date has no time, so this is always the morning
        // marker, with case taken from the first letter.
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
            // Runs are capped at six: "ddddd" is the short date and "dddddd" the long date. Eight
            // d's give the long date followed by "dd".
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
            // Literal characters hit the default case, which leaves afterHour set, so "hh:mm"
            // gives "00:00" without the 12-hour marker.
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
            // "yyy" is read as "yy" and then "y": a two-digit year followed by the day of the
            // year.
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
            // Month 8 gives (7 / 3) + 1 = 3.
            out += QString::number((date.month() - 1) / 3 + 1);
            afterHour = false;
            break;
        case 'w':
            used = std::min<qsizetype>(run, 2);
            if (used == 1) {
                // Sunday is 1 and Saturday 7.
                out += QString::number(date.dayOfWeek() % 7 + 1);
            } else {
                // Weeks start on Sunday: in a year whose first day is a Wednesday (3), day 5 gives
                // (4 + 3) / 7 + 1 = 2.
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
            // The quoted text is copied without its quotes; an unclosed quote runs to the end, and
            // used then steps past the end, which ends the loop.
            const qsizetype close = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            used = end - i + 1;
            break;
        }
        case '\\':
            // The next character is copied as it is; a trailing backslash adds nothing.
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
    // Deterministic lets SQLite fold constant calls and use the functions in indexes; innocuous
    // allows them in views and triggers.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // Either registration failing throws, with SQLite's message for the connection attached.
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
