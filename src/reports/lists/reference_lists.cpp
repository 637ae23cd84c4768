#include "reports/lists/reference_lists.h"

#include "data/brelmond.h"
#include "sys/basic_text.h"

#include <memory>
#include <unordered_map>

namespace reports {

using output::Line;
using output::Writer;

namespace {

QString stored(const dao::Recordset &rs, const QString &field)
{
    return rs.Field(field).toString();
}

QString trimmed(const dao::Recordset &rs, const QString &field)
{
    return sys::RTrim(rs.Field(field).toString());
}

QString underscores(int n)
{
    return QString(n, QLatin1Char('_'));
}

output::ReportSpec list_file(const char *title, const char *sql)
{
    output::ReportSpec s;
    s.title = QString::fromLatin1(title);
    s.sql = QString::fromLatin1(sql);
    s.file_title = output::FileTitle::Centred;
    return s;
}

// What a missing list looks like: the stop icon, and the window goes on idle.
void lookup_failed(output::ReportSpec &s, const char *text, const char *title)
{
    s.empty_text = QString::fromLatin1(text);
    s.empty_title = QString::fromLatin1(title);
    s.empty_icon = ui::vbCritical;
    s.empty_sets_no_records = false;
}

output::RunResult to_file(const output::ReportSpec &spec)
{
    return output::run_report(spec, nullptr, output::Dest::File);
}

// The names of a site's areas, read by seeks on the area tables. The database keeps every
// referenced row present; a row that is missing all the same shows as "?".
class SiteAreas
{
public:
    // The area lines of one site, in SITE_LX order.
    template <class EachLine>
    void lines(const QString &siteId, EachLine &&each)
    {
        open();
        locations_->Seek(QStringLiteral(">="), siteId);
        for (; !locations_->Eof() && stored(*locations_, QStringLiteral("SITE_ID")) == siteId;
             locations_->MoveNext())
            each(line_of(locations_->Field(QStringLiteral("MINOR_AREA_ID"))));
    }

private:
    static dao::Recordset *found(dao::Recordset &rs, const QVariant &key)
    {
        if (key.isNull())
            return nullptr;
        rs.Seek(QStringLiteral("="), key);
        return rs.NoMatch() ? nullptr : &rs;
    }
    static QString name(dao::Recordset *rs, const char *field)
    {
        return rs ? sys::RTrim(rs->Field(QString::fromLatin1(field)).toString()) : QStringLiteral("?");
    }
    static QVariant key(dao::Recordset *rs, const char *field)
    {
        return rs ? rs->Field(QString::fromLatin1(field)) : QVariant();
    }
    // Many sites share a minor area: its line is looked up once a run (the list is written
    // under one read lock, so the tables cannot change meanwhile).
    const QString &line_of(const QVariant &minorId)
    {
        const qint64 key = minorId.isNull() ? -1 : minorId.toLongLong();
        auto it = lines_.find(key);
        if (it == lines_.end())
            it = lines_.emplace(key, area_line(minorId)).first;
        return it->second;
    }
    QString area_line(const QVariant &minorId)
    {
        dao::Recordset *minor = found(*minors_, minorId);
        dao::Recordset *major = found(*majors_, key(minor, "MAJ_AREA_ID"));
        dao::Recordset *type = found(*minorTypes_, key(minor, "MIN_TYPE"));
        dao::Recordset *country = found(*countries_, key(major, "COUNTRY_ID"));
        return name(country, "NAME_OF_COUNTRY") + QStringLiteral(": ") + name(minor, "MIN_AREA_NAME")
               + QLatin1Char(' ') + name(type, "TYPE_DESC") + QStringLiteral(", ")
               + name(major, "MAJ_AREA_NAME");
    }
    void open()
    {
        if (locations_)
            return;
        const auto table = [](const char *name, const char *index) {
            return BRELMOND::OPEN_SIGHTING_TABLE(QString::fromLatin1(name), QString::fromLatin1(index));
        };
        minors_ = table("MINOR_AREA", "MINX");
        majors_ = table("MAJOR_AREA", "MAJX");
        minorTypes_ = table("MINOR_AREA_TYPE", "MNTX");
        countries_ = table("COUNTRY", "COUNTRYX");
        locations_ = table("SITE_LOCATION", "SITE_LX");
    }

    std::unique_ptr<dao::Recordset> locations_, minors_, majors_, minorTypes_, countries_;
    std::unordered_map<qint64, QString> lines_;
};

} // namespace

QString digits(const QVariant &value)
{
    return sys::Str(value).trimmed();
}

output::ReportSpec country_names_list()
{
    output::ReportSpec s = list_file(
        "TORVEL Brelmonde: Country Names",
        "SELECT NAME_OF_CONTINENT, COUNTRY.COUNTRY_ID, NAME_OF_COUNTRY FROM CONTINENT, COUNTRY "
        "WHERE CONTINENT.CONTINENT_ID=COUNTRY.CONTINENT_ID ORDER BY NAME_OF_COUNTRY");
    lookup_failed(s, "Country Lookup Failed.", "ZUD23");
    s.header = [](Writer &w) {
        w.file({{1, QStringLiteral("ID Code")}, {9, QStringLiteral("Name of Country")},
                {45, QStringLiteral("Name of Continent")}});
        w.file({{1, underscores(7)}, {9, underscores(35)}, {45, underscores(15)}});
    };
    s.row = [](const dao::Recordset &rs, Writer &w) {
        w.file({{3, stored(rs, QStringLiteral("COUNTRY_ID"))},
                {9, stored(rs, QStringLiteral("NAME_OF_COUNTRY"))},
                {45, stored(rs, QStringLiteral("NAME_OF_CONTINENT"))}});
    };
    return s;
}

output::ReportSpec area_names_list()
{
    output::ReportSpec s = list_file(
        "TORVEL Brelmonde: Names of Major and Minor Areas",
        "SELECT NAME_OF_COUNTRY, MAJ_AREA_NAME, MAJOR_AREA_TYPE.TYPE_DESC, MIN_AREA_NAME, "
        "MINOR_AREA_TYPE.TYPE_DESC, MINOR_AREA.MINOR_AREA_ID "
        "FROM COUNTRY, MAJOR_AREA, MAJOR_AREA_TYPE, MINOR_AREA, MINOR_AREA_TYPE "
        "WHERE COUNTRY.COUNTRY_ID=MAJOR_AREA.COUNTRY_ID AND MAJOR_AREA.MAJ_TYPE=MAJOR_AREA_TYPE.MAJ_TYPE "
        "AND MAJOR_AREA.MAJ_AREA_ID=MINOR_AREA.MAJ_AREA_ID AND MINOR_AREA.MIN_TYPE=MINOR_AREA_TYPE.MIN_TYPE "
        "ORDER BY COUNTRY.COUNTRY_ID, MAJ_AREA_NAME, MIN_AREA_NAME");
    lookup_failed(s, "Major and Minor Area Lookups Failed.", "ZUD24");
    s.header = [](Writer &w) {
        w.file({{3, QStringLiteral("Major Area Name")}, {34, QStringLiteral("Major Area Type")},
                {50, QStringLiteral("Minor Area Name")}, {81, QStringLiteral("Minor Area Type")},
                {97, QStringLiteral("ID Code")}});
        w.file({{3, underscores(30)}, {34, underscores(15)}, {50, underscores(30)}, {81, underscores(15)},
                {97, underscores(7)}});
    };
    // A country line before the first area of each country; two countries of the same name
    // that follow each other share it.
    auto country = std::make_shared<QString>();
    s.row = [country](const dao::Recordset &rs, Writer &w) {
        const QString name = stored(rs, QStringLiteral("NAME_OF_COUNTRY"));
        if (w.ITEM_COUNT == 0 || name != *country) {
            *country = name;
            w.file({{1, name}});
        }
        w.file({{3, stored(rs, QStringLiteral("MAJ_AREA_NAME"))},
                {34, stored(rs, QStringLiteral("MAJOR_AREA_TYPE.TYPE_DESC"))},
                {50, stored(rs, QStringLiteral("MIN_AREA_NAME"))},
                {81, stored(rs, QStringLiteral("MINOR_AREA_TYPE.TYPE_DESC"))},
                {97, digits(rs.Field(QStringLiteral("MINOR_AREA_ID")))}});
    };
    return s;
}

output::ReportSpec species_names_list()
{
    output::ReportSpec s = list_file("TORVEL Brelmonde: Species Names",
                                     "SELECT SPEC_NAME, LATINNAME, FAMILY_NAME, SPECIES.SPECIES_ID, CLO FROM FAMILY, SPECIES "
                                     "WHERE FAMILY.FAMILY_ID=SPECIES.FAMILY_ID ORDER BY CLO");
    s.empty_sets_no_records = false;
    s.header = [](Writer &w) {
        w.file({{1, QStringLiteral("Name of Species")}, {37, QStringLiteral("Scientific (Latin) Name")},
                {74, QStringLiteral("Family Name")}, {95, QStringLiteral("ID Code")},
                {105, QStringLiteral("Sequence Code")}});
        w.file({{1, underscores(35)}, {37, underscores(36)}, {74, underscores(20)}, {95, underscores(9)},
                {105, underscores(13)}});
    };
    s.row = [](const dao::Recordset &rs, Writer &w) {
        w.file({{1, trimmed(rs, QStringLiteral("SPEC_NAME"))},
                {37, trimmed(rs, QStringLiteral("LATINNAME"))},
                {74, trimmed(rs, QStringLiteral("FAMILY_NAME"))},
                {95, digits(rs.Field(QStringLiteral("SPECIES_ID")))},
                {105, digits(rs.Field(QStringLiteral("CLO")))}});
    };
    return s;
}

output::ReportSpec site_names_list()
{
    output::ReportSpec s = list_file("TORVEL Brelmonde: Site Names",
                                     "SELECT SITE_ID, SITE_NAME FROM SITE ORDER BY SITE_NAME");
    s.empty_sets_no_records = false;
    s.title_on_every_page = false;
    s.page_lines = 57;
    s.header = [](Writer &w) {
        w.file({{1, QStringLiteral("Name of Country, Major, and Minor Area(s) for Each Site")}});
        w.file({{1, underscores(75)}});
    };
    auto areas = std::make_shared<SiteAreas>();
    s.row = [areas](const dao::Recordset &rs, Writer &w) {
        const QString id = stored(rs, QStringLiteral("SITE_ID"));
        w.file({{1, QStringLiteral("Site ID & Name: ") + id + QStringLiteral("   ")
                        + stored(rs, QStringLiteral("SITE_NAME"))}});
        // A page may break among a site's areas; the site line is not repeated.
        areas->lines(id, [&w](const QString &line) {
            w.page_check();
            w.file({{3, line}});
        });
        w.file({});
    };
    return s;
}

output::RunResult MNUCOUNTRIES_Click()
{
    return to_file(country_names_list());
}

output::RunResult MNUMAJOR_Click()
{
    return to_file(area_names_list());
}

output::RunResult MNUSPECIES_Click()
{
    return to_file(species_names_list());
}

output::RunResult MNUSITES_Click()
{
    return to_file(site_names_list());
}

} // namespace reports
