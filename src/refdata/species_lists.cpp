/*
 * Holds the fixed table of regional lists shipped with the program. It reads a species-code file
 * into lines, takes the numeric value of each line, and turns a value into a species code or into
 * message text.
 */
#include "refdata/species_lists.h"

#include "sys/basic_text.h"
#include "sys/files.h"

#include <cmath>
#include <limits>

namespace refdata {

const std::vector<RegionalList> &regional_lists()
{
    // Built once, on the first call, and shared by every caller after that.
    static const std::vector<RegionalList> lists = {
        {QStringLiteral("Africa"), QStringLiteral("AF"), QStringLiteral("TBAFRICA.TXT")},
        {QStringLiteral("Argentina"), QStringLiteral("AR"), QStringLiteral("TBARGENTINA.TXT")},
        {QStringLiteral("Australia"), QStringLiteral("AU"), QStringLiteral("TBAUSTRALIA.TXT")},
        {QStringLiteral("Costa Rica"), QStringLiteral("CR"), QStringLiteral("TBCOSTA RICA.TXT")},
        {QStringLiteral("Southern Ocean"), QStringLiteral("SOC"), QStringLiteral("TBSOUTH OCEAN.TXT")},
        {QStringLiteral("United Kingdom"), QStringLiteral("UK"), QStringLiteral("TBUNITED KINGDOM.TXT")},
        {QStringLiteral("Hawaii"), QStringLiteral("HI"), QStringLiteral("TBHawaii.txt")},
    };
    return lists;
}

QString other_list_entry() { return QStringLiteral("Other ..."); }

QStringList read_species_code_lines(const QString &path)
{
    const int file = sys::FreeFile();
    sys::OpenForInput(file, path);
    QStringList lines;
    try {
        while (!sys::EndOfFile(file))
            lines << sys::LineInput(file);
    } catch (...) {
        // The file number is closed before the error is rethrown, so a failed read does not leave
        // it open.
        sys::Close(file);
        throw;
    }
    sys::Close(file);
    return lines;
}

double species_code_value(const QString &line) { return sys::Val(line); }

std::optional<int> species_code(double value)
{
    // The negated test also rejects NaN. For example, 12.5 truncates to 12 and is refused, 3e9 is
    // above the int maximum and is refused, and 42.0 gives 42.
    if (!(value >= 1) || value > std::numeric_limits<int>::max() || std::trunc(value) != value)
        return std::nullopt;
    return static_cast<int>(value);
}

// trimmed removes any blank that Str puts around the number.
QString code_text(double value) { return sys::Str(value).trimmed(); }

} // namespace refdata
