/*
 * Builds the reference book's SQL text, pick-list rows, find criteria, sighting report rows,
 * species-code file bytes, media paths and credit lines, without any window. The record-set
 * queries share one species-to-family join and one CLO ordering. A value from the user or the
 * database reaches SQL only after jet::quote or after conversion to a number. Media lookups keep a
 * stored file name inside one folder under the program's drives directory, and fall back to a
 * match that ignores case. Contributor codes become credit lines by searching fixed tables in
 * order.
 */
#include "refbook/refbook_queries.h"

#include "data/sighting_text.h"
#include "db/dao.h"
#include "db/jet_sql.h"
#include "sys/basic_text.h"
#include "sys/files.h"
#include "sys/program_folder.h"
#include "sys/whole_file.h"

#include <cstddef>
#include <QFileInfo>
#include <QDir>

namespace refbook {

namespace {

// Every mode except OneState appends its AND conditions to this join, and each query ends with
// kOrder.
const QString kHead = QStringLiteral(
    "SELECT SPECIES.*, FAMILY_NAME FROM SPECIES, FAMILY WHERE FAMILY.FAMILY_ID=SPECIES.FAMILY_ID");
const QString kOrder = QStringLiteral(" ORDER BY CLO");

QString text_of(const dao::Recordset &rs, const QString &field)
{
    return rs.Field(field).toString();
}

} // namespace

// ---- Record sets ---------------------------------------------------------------------------

QString record_source(int mode, const QString &key)
{
    switch (mode) {
    case AllSpecies:
        return kHead + kOrder;
    case CommonSpecies:
        return kHead + QStringLiteral(" AND COMMON = TRUE") + kOrder;
    case OneSpecies:
        // The key passes through toLongLong, so "42" gives "SPECIES.KEY_ID = 42" and text that is
        // not a number becomes 0.
        return kHead + QStringLiteral(" AND SPECIES.KEY_ID = ") + QString::number(key.toLongLong())
               + kOrder;
    case OneFamily:
        // FAMILY_ID is inserted as quoted text, not as a number.
        return kHead + QStringLiteral(" AND FAMILY.FAMILY_ID = ") + jet::quote(key) + kOrder;
    case OneState:
        // This mode adds the SPECIES_STATE join and keeps only the species that have a row for the
        // chosen state.
        return QStringLiteral("SELECT SPECIES.*, FAMILY_NAME FROM SPECIES, FAMILY, SPECIES_STATE "
                              "WHERE FAMILY.FAMILY_ID=SPECIES.FAMILY_ID AND SPECIES.KEY_ID = "
                              "SPECIES_STATE.KEY_ID AND SPECIES_STATE.STATE_ID = ")
               + jet::quote(key) + kOrder;
    // An unknown mode gets empty text.
    default:
        return {};
    }
}

QString set_caption(int mode, const QString &name)
{
    switch (mode) {
    case AllSpecies: return QStringLiteral("Records for All Species in Database");
    case CommonSpecies: return QStringLiteral("Records for Common or Widespread Species");
    case OneSpecies: return QStringLiteral("Record for ") + name;
    case OneFamily: return QStringLiteral("Records for Family ") + name;
    case OneState: return QStringLiteral("Records for ") + name;
    default: return {};
    }
}

QString pick_prompt(int mode)
{
    switch (mode) {
    case OneSpecies: return QStringLiteral("Select Species Name, Then Press [Enter]");
    case OneFamily: return QStringLiteral("Select Family Name, Then Press [Enter]");
    case OneState: return QStringLiteral("Select State/Province, Then Press [Enter]");
    default: return {};
    }
}

std::vector<PickRow> pick_rows(int mode, dao::Recordset &source)
{
    std::vector<PickRow> rows;
    // MoveFirst is not attempted on an empty set; an empty list comes back instead.
    if (source.BOF() && source.Eof())
        return rows;
    // Rows are read from the first, whatever row was current before.
    source.MoveFirst();
    while (!source.Eof()) {
        switch (mode) {
        case OneSpecies:
            rows.push_back({text_of(source, QStringLiteral("SPEC_NAME")),
                            text_of(source, QStringLiteral("KEY_ID"))});
            break;
        case OneFamily:
            // A family without a description shows its name and " - " alone.
            rows.push_back({text_of(source, QStringLiteral("FAMILY_NAME")) + QStringLiteral(" - ")
                                + text_of(source, QStringLiteral("FAMILY_DESC")),
                            text_of(source, QStringLiteral("FAMILY_ID"))});
            break;
        case OneState:
            if (text_of(source, QStringLiteral("STATE_NAME")) != QLatin1String("Hawaii"))
                rows.push_back({text_of(source, QStringLiteral("STATE_NAME")),
                                text_of(source, QStringLiteral("STATE_ID"))});
            break;
        // Any other mode walks to the end but adds no rows.
        default:
            break;
        }
        source.MoveNext();
    }
    return rows;
}

// ---- Find ----------------------------------------------------------------------------------

QString exact_name_criterion(const QString &typed)
{
    return QStringLiteral("SPEC_NAME = ") + jet::quote(typed);
}

QString partial_name_criterion(const QString &typed)
{
    // like_escape makes typed wildcard characters literal before the * wildcards are placed around
    // them; "owl" becomes the quoted pattern *owl*.
    return QStringLiteral("SPEC_NAME like ")
           + jet::quote(QLatin1Char('*') + jet::like_escape(typed) + QLatin1Char('*'));
}

// ---- The user's sightings --------------------------------------------------------------------

QString sightings_sql(qint64 speciesId)
{
    // Seven tables are joined: each sighting to its species, its minor area with that area's type
    // and major area, and its census with that census's site. The species id goes in as a number.
    return QStringLiteral(
               "SELECT SPEC_NAME, SIGHTING.*, MIN_AREA_NAME, MINOR_AREA_TYPE.TYPE_DESC, "
               "MAJ_AREA_NAME, SITE_NAME, DATE FROM SIGHTING, SPECIES, MINOR_AREA, "
               "MINOR_AREA_TYPE, MAJOR_AREA, CENSUS, SITE WHERE "
               "SIGHTING.SPECIES_ID=SPECIES.SPECIES_ID AND "
               "SIGHTING.MINOR_AREA_ID=MINOR_AREA.MINOR_AREA_ID AND "
               "SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID AND CENSUS.SITE_ID =SITE.SITE_ID AND "
               "MINOR_AREA.MIN_TYPE=MINOR_AREA_TYPE.MIN_TYPE AND "
               "MINOR_AREA.MAJ_AREA_ID=MAJOR_AREA.MAJ_AREA_ID AND SPECIES.SPECIES_ID = ")
           + QString::number(speciesId) + QStringLiteral(" ORDER BY DATE");
}

QString sighting_row(const dao::Recordset &rs)
{
    // RTrim removes trailing spaces from the stored name before it fills the Species column.
    const QString species = sys::RTrim(text_of(rs, QStringLiteral("SPEC_NAME")));
    const QString date = sys::Format(rs.Field(QStringLiteral("DATE")).toDate(),
                                     QStringLiteral("mm/dd/yyyy"));
    // The count is shown with thousands separators, so 1250 becomes "1,250".
    const QString number = sys::Format(rs.Field(QStringLiteral("NUMBER")).toDouble(),
                                       QStringLiteral("##,###,###"));
    const QString where = data::location_text(
        text_of(rs, QStringLiteral("MIN_AREA_NAME")), text_of(rs, QStringLiteral("TYPE_DESC")),
        text_of(rs, QStringLiteral("MAJ_AREA_NAME")), text_of(rs, QStringLiteral("SITE_NAME")),
        rs.Field(QStringLiteral("REMARKS")));
    // The tabs split the row into the four columns of the sightings list.
    return species + QLatin1Char('\t') + date + QLatin1Char('\t') + number + QLatin1Char('\t') + where;
}

// ---- Species-code list file -------------------------------------------------------------------

QByteArray species_code_lines(const std::vector<QVariant> &codes, int *skipped)
{
    QByteArray bytes;
    int left_out = 0;
    for (const QVariant &code : codes) {
        // A Null code writes nothing and is only counted.
        if (code.isNull()) {
            ++left_out;
            continue;
        }
        // Each line is the code's text from sys::Str, then a space, then CR LF.
        bytes += sys::Str(code.toLongLong()).toLatin1() + QByteArrayLiteral(" \r\n");
    }
    // skipped is optional; the count is written only when a pointer is given.
    if (skipped)
        *skipped = left_out;
    return bytes;
}

void write_replacing(const QString &path, const QByteArray &bytes)
{
    // A missing folder is reported as "path not found" before any write is attempted.
    if (!QFileInfo(path).absoluteDir().exists())
        sys::throw_file_error(sys::ErrPathNotFound);
    // Any basic::Error from the write is turned into "permission denied".
    try {
        sys::write_whole_file(path, bytes);
    } catch (const basic::Error &) {
        // The export's error path knows a file it cannot write, not the disk's reasons.
        sys::throw_file_error(sys::ErrPermissionDenied);
    }
}

// ---- Printing ------------------------------------------------------------------------------

QString selection_formula(qint32 keyId)
{
    return QStringLiteral("{SPECIES.KEY_ID} = ") + sys::Str(keyId);
}

// ---- Media drive ---------------------------------------------------------------------------

bool is_drive_letter(const QString &drive)
{
    // Exactly one character, and only an upper-case A to Z.
    return drive.size() == 1 && drive.at(0) >= QLatin1Char('A') && drive.at(0) <= QLatin1Char('Z');
}

bool is_bare_file_name(const QString &name)
{
    // Refused characters are both path separators, the colon, both quote marks, the wildcards,
    // angle brackets and the pipe.
    static const QString kRefused = QStringLiteral("/\\:\"'*?<>|");
    // ".." is refused anywhere in the name, so "a..b" is rejected as well.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (kRefused.contains(c) || c.unicode() < 32)
            return false;
    }
    return true;
}

QString media_file_path(const QString &drive, const QString &folder, const QString &name)
{
    if (!is_drive_letter(drive) || !is_bare_file_name(name))
        return {};
    // For example, drive "D", folder "SONGS" and name "x.wav" give the program file
    // "drives/D/SONGS/x.wav".
    return sys::program_file(QStringLiteral("drives/") + drive + QLatin1Char('/') + folder + QLatin1Char('/')
                             + name);
}

QString find_media_file(const QString &drive, const QString &folder, const QString &name)
{
    const QString exact = media_file_path(drive, folder, name);
    if (exact.isEmpty())
        return {};
    const QDir dir = QFileInfo(exact).dir();
    // An exact match is used when the file exists. Otherwise the folder is scanned and the first
    // entry equal to the name, ignoring case, wins.
    if (QFileInfo(exact).isFile())
        return exact;
    // A folder that does not exist lists no entries, so the result is empty text.
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

QString media_drive_of(const QString &path)
{
    QDir dir = QFileInfo(path).dir(); // the media folder
    // The path's folder is the media folder, and one level up is the drive folder;
    // ".../drives/D/SONGS/x.wav" gives "D". A failed step up gives empty text.
    if (!dir.cdUp())
        return {};
    const QString drive = dir.dirName();
    return is_drive_letter(drive) ? drive : QString();
}

namespace {

// The book's contributors: the code its picture and song rows carry, the name the credits
// under HELP list, and what the credit line adds after the name.
struct Credit
{
    const char *code;
    const char *name;
    const char *note;

    QString line() const
    {
        // An empty note leaves the contributor's name alone, with no trailing comma.
        return *note ? QString::fromLatin1(name) + QStringLiteral(", ") + QString::fromLatin1(note)
                     : QString::fromLatin1(name);
    }
};

// Codes are searched from the top, so the first entry with a matching code decides the line.
const Credit kPhotoCredits[] = {
    {"TV", "TORVEL Software", ""},
    {"HM", "Hester Marwick", "Cold Spring Harbor Bird Club"},
    {"RB", "Rowan Bellweather", "Lake Erie shore"},
    {"JW", "Jonah Wexcombe", "Chesapeake field notes"},
    {"LK", "Lena Kvist", "prairie wetland survey"},
};

const Credit kSongCredits[] = {
    {"DS", "Delia Sorrensen", "Delaware Bay recordings"},
    {"MG", "Marek Gallowan", "northern marsh sound survey"},
    {"PA", "Priya Achterberg", "backyard song archive"},
    {"TV", "TORVEL Software", "recorded and arranged for this book"},
};

// The contributor's line when the code is in the table (exact, case-sensitive), else the code
// as stored; a Null code is an unknown contributor.
template <std::size_t N>
QString credit_line(const QVariant &code, const Credit (&credits)[N])
{
    // A Null code is given the "unknown contributor" text.
    if (code.isNull())
        return QStringLiteral("unknown contributor");
    const QString text = code.toString();
    for (const Credit &c : credits) {
        if (text == QLatin1String(c.code))
            return c.line();
    }
    // A code found in no entry is shown exactly as stored.
    return text;
}

template <std::size_t N>
QStringList names_of(const Credit (&credits)[N])
{
    QStringList names;
    // Names come out in table order, which is the order the credits list them.
    for (const Credit &c : credits)
        names << QString::fromLatin1(c.name);
    return names;
}

} // namespace

QString photo_credit(const QVariant &code)
{
    return credit_line(code, kPhotoCredits);
}

QString song_credit(const QVariant &code)
{
    return credit_line(code, kSongCredits);
}

QStringList photo_contributors()
{
    return names_of(kPhotoCredits);
}

QStringList song_contributors()
{
    return names_of(kSongCredits);
}

} // namespace refbook
