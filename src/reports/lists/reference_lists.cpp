#include "reports/lists/reference_lists.h"

#include "sys/basic_text.h"

#include <QHash>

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

output::ReportSpec list_file(dao::Database &db, const char *title, const char *sql)
{
    output::ReportSpec s;
    s.title = QString::fromLatin1(title);
    s.sql = QString::fromLatin1(sql);
    s.database = &db;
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

// The text of a key as an index of the area tables compares it: ASCII letters without
// regard to case, and nothing else.
QString index_key(const QVariant &value)
{
    QString key = value.toString();
    for (QChar &c : key)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return key;
}

// A table of db read in the order of one of its indexes.
std::unique_ptr<dao::Recordset> open_table(dao::Database &db, const QString &table, const QString &index)
{
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(table, dao::RecordsetType::Table);
    rs->SetIndex(index);
    return rs;
}

// A table read whole, once, in the order of its unique index: the row a seek "=" on that
// index would find for each key, with the fields asked for.
class KeyedRows
{
public:
    void read(dao::Database &db, const char *table, const char *index, const char *keyField,
              std::initializer_list<const char *> fields)
    {
        const std::unique_ptr<dao::Recordset> rs
            = open_table(db, QString::fromLatin1(table), QString::fromLatin1(index));
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantList values;
            for (const char *f : fields)
                values << rs->Field(QString::fromLatin1(f));
            const QString key = index_key(rs->Field(QString::fromLatin1(keyField)));
            if (!rows_.contains(key))
                rows_.insert(key, values);
        }
    }
    // The row of a key, or nullptr (also for a Null key).
    const QVariantList *find(const QVariant &key) const
    {
        if (key.isNull())
            return nullptr;
        const auto it = rows_.constFind(index_key(key));
        return it == rows_.cend() ? nullptr : &it.value();
    }

private:
    QHash<QString, QVariantList> rows_;
};

// The names of a site's areas, from the area tables each read once a run (a list of every
// site looks up nearly every area). The database keeps every referenced row present; a row
// that is missing all the same shows as "?".
class SiteAreas
{
public:
    explicit SiteAreas(dao::Database &db) : db_(db) {}
    // The area lines of one site, in SITE_LX order.
    template <class EachLine>
    void lines(const QString &siteId, EachLine &&each)
    {
        open();
        // As a seek ">=" on SITE_LX followed by a walk finds them: the rows whose SITE_ID
        // matches as the index compares it, in index order, as long as they hold exactly
        // this ID.
        const auto it = locationsBySite_.constFind(index_key(siteId));
        if (it == locationsBySite_.cend())
            return;
        for (const auto &[id, minorId] : it.value()) {
            if (id != siteId)
                break;
            each(line_of(minorId));
        }
    }

private:
    static QString name(const QVariantList *row, int field)
    {
        return row ? sys::RTrim(row->at(field).toString()) : QStringLiteral("?");
    }
    static QVariant key(const QVariantList *row, int field) { return row ? row->at(field) : QVariant(); }
    // Many sites share a minor area: its line is made once a run.
    const QString &line_of(const QVariant &minorId)
    {
        const qint64 key = minorId.isNull() ? -1 : minorId.toLongLong();
        auto it = lines_.find(key);
        if (it == lines_.end())
            it = lines_.emplace(key, area_line(minorId)).first;
        return it->second;
    }
    QString area_line(const QVariant &minorId) const
    {
        const QVariantList *minor = minors_.find(minorId);
        const QVariantList *major = majors_.find(key(minor, 1));
        const QVariantList *type = minorTypes_.find(key(minor, 2));
        const QVariantList *country = countries_.find(key(major, 1));
        return name(country, 0) + QStringLiteral(": ") + name(minor, 0) + QLatin1Char(' ') + name(type, 0)
               + QStringLiteral(", ") + name(major, 0);
    }
    void open()
    {
        if (opened_)
            return;
        minors_.read(db_, "MINOR_AREA", "MINX", "MINOR_AREA_ID",
                     {"MIN_AREA_NAME", "MAJ_AREA_ID", "MIN_TYPE"});
        majors_.read(db_, "MAJOR_AREA", "MAJX", "MAJ_AREA_ID", {"MAJ_AREA_NAME", "COUNTRY_ID"});
        minorTypes_.read(db_, "MINOR_AREA_TYPE", "MNTX", "MIN_TYPE", {"TYPE_DESC"});
        countries_.read(db_, "COUNTRY", "COUNTRYX", "COUNTRY_ID", {"NAME_OF_COUNTRY"});
        const std::unique_ptr<dao::Recordset> locations
            = open_table(db_, QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_LX"));
        for (; !locations->Eof(); locations->MoveNext()) {
            const QString id = stored(*locations, QStringLiteral("SITE_ID"));
            locationsBySite_[index_key(id)].emplace_back(id, locations->Field(QStringLiteral("MINOR_AREA_ID")));
        }
        opened_ = true;
    }

    dao::Database &db_;
    bool opened_ = false;
    KeyedRows minors_, majors_, minorTypes_, countries_;
    // SITE_LOCATION by site ID as the index compares it: (stored site ID, minor area), in
    // SITE_LX order.
    QHash<QString, std::vector<std::pair<QString, QVariant>>> locationsBySite_;
    std::unordered_map<qint64, QString> lines_;
};

} // namespace

QString digits(const QVariant &value)
{
    return sys::Str(value).trimmed();
}

output::ReportSpec country_names_list(dao::Database &db)
{
    output::ReportSpec s = list_file(
        db, "TORVEL Brelmonde: Country Names",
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

output::ReportSpec area_names_list(dao::Database &db)
{
    output::ReportSpec s = list_file(
        db, "TORVEL Brelmonde: Names of Major and Minor Areas",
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

output::ReportSpec species_names_list(dao::Database &db)
{
    output::ReportSpec s = list_file(db, "TORVEL Brelmonde: Species Names",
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

output::ReportSpec site_names_list(dao::Database &db)
{
    output::ReportSpec s = list_file(db, "TORVEL Brelmonde: Site Names",
                                     "SELECT SITE_ID, SITE_NAME FROM SITE ORDER BY SITE_NAME");
    s.empty_sets_no_records = false;
    s.title_on_every_page = false;
    s.page_lines = 57;
    s.header = [](Writer &w) {
        w.file({{1, QStringLiteral("Name of Country, Major, and Minor Area(s) for Each Site")}});
        w.file({{1, underscores(75)}});
    };
    auto areas = std::make_shared<SiteAreas>(db);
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

output::RunResult MNUCOUNTRIES_Click(dao::Database &db)
{
    return to_file(country_names_list(db));
}

output::RunResult MNUMAJOR_Click(dao::Database &db)
{
    return to_file(area_names_list(db));
}

output::RunResult MNUSPECIES_Click(dao::Database &db)
{
    return to_file(species_names_list(db));
}

output::RunResult MNUSITES_Click(dao::Database &db)
{
    return to_file(site_names_list(db));
}

} // namespace reports
