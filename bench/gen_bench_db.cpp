// Generates the benchmark's sighting database: a lifetime of records on the shipped schema.
//
//   bench_gen <schema> <output> [--scale <n>]
//
// <schema> is the empty shipped sighting database (copied) or its schema as SQL (run).
// The content is fixed by the seed, so every run builds the same file.

#include "raw_sqlite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kCountries = 60;
constexpr int kMajorPerCountry = 5;      // 300 major areas
constexpr int kMinorPerMajor = 10;       // 3,000 minor areas
constexpr int kSites = 2000;
constexpr int kEnclosingSites = 120;     // sites that enclose a few others
constexpr int kSpecies = 1000;
// Census visits and sightings of the lifetime database; --scale multiplies both (the
// ten-million-sighting database is --scale 10).
int kCensus = 50000;
// The sighting adjustment below drives the total to exactly this count. The documentation step
// draws sighting rowids from 1 to this count and stops the run if a drawn rowid has no row.
int kSightings = 1000000;
constexpr int kDocuments = 200;
constexpr int kFirstYear = 1995;
constexpr int kYears = 30;
// One mt19937 seeded once feeds every random draw, including the names. Adding, removing or
// reordering any draw changes all the content generated after it.
constexpr unsigned kSeed = 20240611;

using raw::Db;
using raw::Stmt;

// Prefixes the program name, then hands off to raw::die, which does not return.
[[noreturn]] void die(const std::string &what) { raw::die("bench_gen: " + what); }

// Reads the whole file in binary mode, so an SQL schema reaches exec unchanged. It stops the run
// if the file cannot be opened.
std::string read_file(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        die("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Made-up but pronounceable names, so reports sort and look like real ones.
class Namer
{
public:
    // Holds a reference to the caller's generator, so name draws interleave with generate's other
    // draws. The generator must outlive the Namer.
    explicit Namer(std::mt19937 &rng) : rng_(rng) {}
    // Draws a syllable count in [minSyl, maxSyl], then draws each syllable uniformly. It
    // capitalises the first letter by ASCII offset, which works because every syllable starts with
    // a lowercase letter. For example, two syllables "ren" and "tor" give "Rentor". minSyl must be
    // at least 1, because w[0] is written.
    std::string word(int minSyl, int maxSyl)
    {
        static const char *const syl[] = {"ba", "ren", "tor", "mil", "sa", "ka", "lo", "vin",
                                          "dra", "mo", "ve", "rin", "cal", "po", "nes", "ta",
                                          "ul", "gar", "fe", "li",
                                          "har", "wen", "os", "bri", "zu", "ne", "qui", "em"};
        constexpr int n = sizeof(syl) / sizeof(syl[0]);
        int count = std::uniform_int_distribution<int>(minSyl, maxSyl)(rng_);
        std::string w;
        for (int i = 0; i < count; ++i)
            w += syl[std::uniform_int_distribution<int>(0, n - 1)(rng_)];
        w[0] = char(w[0] - 'a' + 'A');
        return w;
    }

private:
    std::mt19937 &rng_;
};

std::string iso_date(int y, int m, int d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

// Gregorian rule: 1996 and 2000 are leap years, 1900 is not.
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Lists every calendar day in order, from January 1 of firstYear to December 31 of the last year.
// From 1995 over 30 years that is 30 × 365 + 8 leap days = 10,958 dates.
std::vector<std::string> all_dates(int firstYear, int years)
{
    static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<std::string> out;
    for (int y = firstYear; y < firstYear + years; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= mdays[m - 1] + (m == 2 && leap(y) ? 1 : 0); ++d)
                out.push_back(iso_date(y, m, d));
    return out;
}

// Picks from a fixed list with weights, by binary search over the running sums.
class Weighted
{
public:
    // Stores running sums. For example, weights {1, 2, 1} become {1, 3, 4}.
    explicit Weighted(const std::vector<double> &weights)
    {
        double sum = 0;
        for (double w : weights)
            cumulative_.push_back(sum += w);
    }
    // Draws x in [0, total) and takes the first running sum greater than x. With {1, 3, 4}, x =
    // 2.5 picks index 1. The clamp covers x equal to the total, where upper_bound returns end. The
    // weights must be non-empty with a positive total.
    int pick(std::mt19937 &rng) const
    {
        double x = std::uniform_real_distribution<double>(0, cumulative_.back())(rng);
        auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), x);
        return int(std::min<std::ptrdiff_t>(it - cumulative_.begin(), cumulative_.size() - 1));
    }

private:
    std::vector<double> cumulative_;
};

// Returns the first column of every row as text, in query order.
std::vector<std::string> column_texts(Db &db, const std::string &sql)
{
    Stmt st(db, sql);
    std::vector<std::string> out;
    while (st.step())
        out.push_back(st.text_at(0));
    return out;
}

// Fills tables in dependency order: areas, sites, species, visits, sightings, documentation. Each
// later step binds ids that earlier inserts returned and that are kept in the vectors below.
void generate(Db &db)
{
    std::mt19937 rng(kSeed);
    Namer names(rng);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    // Shipped reference rows the generated ones hang from.
    auto continents = column_texts(db, "SELECT CONTINENT_ID FROM CONTINENT ORDER BY CONTINENT_ID");
    auto majTypes = column_texts(db, "SELECT MAJ_TYPE FROM MAJOR_AREA_TYPE ORDER BY MAJ_TYPE");
    auto minTypes = column_texts(db, "SELECT MIN_TYPE FROM MINOR_AREA_TYPE ORDER BY MIN_TYPE");
    // The shipped continents and area types are needed because generated countries and areas
    // reference them.
    if (continents.empty() || majTypes.empty() || minTypes.empty())
        die("the schema source lacks the shipped continents or area types");

    // Countries, major areas, minor areas.
    std::vector<std::string> countries;
    {
        Stmt ins(db, "INSERT INTO COUNTRY (COUNTRY_ID, NAME_OF_COUNTRY, CONTINENT_ID) VALUES (?, ?, ?)");
        for (int i = 0; i < kCountries; ++i) {
            char id[16];
            // Ids run from Q00 to Q59. Continents are assigned round robin by i modulo their
            // count.
            std::snprintf(id, sizeof id, "Q%02d", i);
            countries.push_back(id);
            ins.bind(1, std::string(id)).bind(2, names.word(2, 4))
                .bind(3, continents[size_t(i) % continents.size()]).run();
        }
    }
    std::vector<int64_t> majors;
    {
        // The value each run() returns is kept as the major area's id and bound as MAJ_AREA_ID for
        // its minor areas.
        Stmt ins(db, "INSERT INTO MAJOR_AREA (COUNTRY_ID, MAJ_TYPE, MAJ_AREA_NAME) VALUES (?, ?, ?)");
        for (const auto &c : countries)
            for (int j = 0; j < kMajorPerCountry; ++j)
                majors.push_back(ins.bind(1, c).bind(2, majTypes[size_t(uniform(0, int(majTypes.size()) - 1))])
                                     .bind(3, names.word(2, 4)).run());
    }
    // Indexed in parallel with majors: entry m holds the ten minor-area ids of majors[m].
    std::vector<std::vector<int64_t>> minorsOfMajor(majors.size());
    {
        Stmt ins(db, "INSERT INTO MINOR_AREA (MIN_AREA_NAME, MAJ_AREA_ID, MIN_TYPE) VALUES (?, ?, ?)");
        for (size_t m = 0; m < majors.size(); ++m)
            for (int j = 0; j < kMinorPerMajor; ++j)
                minorsOfMajor[m].push_back(
                    ins.bind(1, names.word(2, 3) + " " + names.word(1, 3)).bind(2, majors[m])
                        .bind(3, minTypes[size_t(uniform(0, int(minTypes.size()) - 1))]).run());
    }

    // Sites: each lies in one to three minor areas of one major area, and links to itself;
    // some enclose a handful of their neighbours.
    std::vector<std::string> sites;
    // Indexed in parallel with sites. Each entry is the site's chosen minor areas, which sightings
    // later draw from.
    std::vector<std::vector<int64_t>> siteAreas(kSites);
    {
        Stmt site(db, "INSERT INTO SITE (SITE_ID, SITE_NAME) VALUES (?, ?)");
        Stmt loc(db, "INSERT INTO SITE_LOCATION (SITE_ID, MINOR_AREA_ID) VALUES (?, ?)");
        Stmt link(db, "INSERT INTO LINK (SITE1, SITE2) VALUES (?, ?)");
        for (int i = 0; i < kSites; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "S%04d", i);
            sites.push_back(id);
            site.bind(1, sites.back()).bind(2, names.word(2, 3) + " " + names.word(2, 3)).run();
            // The pool is every minor area of one randomly drawn major area, so all of a site's
            // areas share that major area.
            const auto &pool = minorsOfMajor[size_t(uniform(0, int(majors.size()) - 1))];
            // A draw of 1 to 6 out of 10 gives one area (60%). Otherwise the site gets 2 or 3
            // areas with equal chance, which never exceeds the pool of ten.
            int n = uniform(1, 10) <= 6 ? 1 : uniform(2, 3);
            // Shuffling a copy and keeping the first n gives n distinct areas. Sorting then fixes
            // their insert order.
            std::vector<int64_t> chosen = pool;
            std::shuffle(chosen.begin(), chosen.end(), rng);
            chosen.resize(size_t(n));
            std::sort(chosen.begin(), chosen.end());
            for (int64_t a : chosen)
                loc.bind(1, sites.back()).bind(2, a).run();
            siteAreas[size_t(i)] = chosen;
            link.bind(1, sites.back()).bind(2, sites.back()).run();
        }
        // An outer site may be drawn more than once, so this set stops the same (outer, member)
        // link from being inserted twice.
        std::set<std::pair<int, int>> linked;
        for (int e = 0; e < kEnclosingSites; ++e) {
            int outer = uniform(0, kSites - 1);
            std::vector<int> members;
            // Draws 2 to 6 distinct members other than the outer site, rejecting repeats. With
            // 2,000 sites the loop ends quickly.
            int n = uniform(2, 6);
            while (int(members.size()) < n) {
                int m = uniform(0, kSites - 1);
                if (m != outer && std::find(members.begin(), members.end(), m) == members.end())
                    members.push_back(m);
            }
            for (int m : members)
                if (linked.insert({outer, m}).second)
                    link.bind(1, sites[size_t(outer)]).bind(2, sites[size_t(m)]).run();
        }
    }

    // Species: the shipped checklist plus made-up ones to a world list, in families of
    // their own after the shipped ones.
    std::vector<int64_t> species;
    {
        // Shipped species keep their ids and count toward kSpecies. lastClo is their highest CLO
        // value, or 0 if there are none.
        Stmt sel(db, "SELECT SPECIES_ID, CLO FROM SPECIES ORDER BY CLO");
        double lastClo = 0;
        while (sel.step()) {
            species.push_back(sel.int_at(0));
            lastClo = std::max(lastClo, sel.real_at(1));
        }
        Stmt fam(db, "INSERT INTO FAMILY (FAMILY_ID, FAMILY_NAME) VALUES (?, ?)");
        std::vector<std::string> newFamilies;
        // Adds 40 families, W000 to W039, each named with an "ids" ending. New species are spread
        // across them round robin.
        for (int f = 0; f < 40; ++f) {
            char id[16];
            std::snprintf(id, sizeof id, "W%03d", f);
            newFamilies.push_back(id);
            fam.bind(1, std::string(id)).bind(2, names.word(2, 3) + "ids").run();
        }
        Stmt ins(db, "INSERT INTO SPECIES (CLO, LIFER, SPEC_NAME, LATINNAME, FAMILY_ID) VALUES (?, ?, ?, ?, ?)");
        // New CLO values continue in whole steps after the shipped maximum. For example, a shipped
        // maximum of 812.5 gives 813, 814, and so on.
        double clo = std::floor(lastClo) + 1;
        // Starts at the shipped count, so shipped plus made-up species total kSpecies. If the
        // shipped list already reaches kSpecies, none are added.
        for (int i = int(species.size()); i < kSpecies; ++i) {
            std::string latin = names.word(2, 3) + " " + names.word(2, 4);
            // Lowercases every letter but the first, so "Renvin Tormo" becomes "Renvin tormo".
            for (size_t k = 1; k < latin.size(); ++k)
                latin[k] = char(std::tolower(static_cast<unsigned char>(latin[k])));
            // LIFER starts as N. It is set to Y after the sightings are written if the species was
            // drawn at least once.
            species.push_back(ins.bind(1, clo).bind(2, std::string("N"))
                                  .bind(3, names.word(1, 2) + " " + names.word(2, 3))
                                  .bind(4, latin)
                                  .bind(5, newFamilies[size_t(i) % newFamilies.size()]).run());
            clo += 1;
        }
    }

    // Census visits: about 4.6 a day over 30 years; a few favourite sites get most visits.
    std::vector<std::string> dates = all_dates(kFirstYear, kYears);
    // Weight 1/(i+1)^0.8 gives rank 1 a weight of 1, rank 2 about 0.57 and rank 10 about 0.16.
    // Shuffling makes the favourite sites random ones rather than the lowest ids.
    std::vector<double> siteWeight(kSites);
    for (int i = 0; i < kSites; ++i)
        siteWeight[size_t(i)] = 1.0 / std::pow(double(i + 1), 0.8);
    std::shuffle(siteWeight.begin(), siteWeight.end(), rng);
    Weighted pickSite(siteWeight);
    // An empty entry binds NULL: one draw in seven for weather, one in six for observers.
    static const char *const weather[] = {"Sunny", "Overcast", "Light rain", "Windy, cold",
                                          "Fog early, clearing", "Hot and still", ""};
    static const char *const observers[] = {"R. Torrance", "R. Torrance, M. Ilse", "Club outing",
                                            "M. Ilse", "K. Darrow and party", ""};
    // Indexed in parallel with censusSite: the id each visit's insert returned, and the site index
    // it was drawn for.
    std::vector<int64_t> census(kCensus);
    std::vector<int> censusSite(kCensus);
    {
        Stmt ins(db, "INSERT INTO CENSUS (SITE_ID, DATE, WEATHER, OBSERVERS) VALUES (?, ?, ?, ?)");
        for (int i = 0; i < kCensus; ++i) {
            // spread in date order with jitter, so the file is not already sorted by date
            size_t day = size_t(i) * dates.size() / size_t(kCensus);
            // Jitters the day by up to 40 either way and clamps it into the first to last date.
            day = std::min(dates.size() - 1, size_t(std::max<int64_t>(0, int64_t(day) + uniform(-40, 40))));
            int s = pickSite.pick(rng);
            censusSite[size_t(i)] = s;
            ins.bind(1, sites[size_t(s)]).bind(2, dates[day]);
            const char *w = weather[uniform(0, 6)];
            const char *o = observers[uniform(0, 5)];
            if (*w) ins.bind(3, std::string(w)); else ins.bind_null(3);
            if (*o) ins.bind(4, std::string(o)); else ins.bind_null(4);
            census[size_t(i)] = ins.run();
        }
    }

    // Sightings: 5 to 35 species a visit (exactly one million in all), common species
    // far more often than rare ones, each in one of the site's minor areas.
    std::vector<int> perCensus(kCensus);
    // Each visit starts with 5 to 35 species, mean 20. That gives about 20 × kCensus, which equals
    // kSightings at every scale, so only small corrections follow.
    long total = 0;
    for (auto &n : perCensus)
        total += (n = uniform(5, 35));
    // Moves one visit by one sighting at a time until the total matches. Raising stops at 60,
    // which keeps a visit well under the species count that the distinct-species draw below needs.
    // Lowering stops at 1.
    while (total != kSightings) {
        auto &n = perCensus[size_t(uniform(0, kCensus - 1))];
        if (total < kSightings && n < 60) { ++n; ++total; }
        else if (total > kSightings && n > 1) { --n; --total; }
    }
    // Weight 1/(i mod 997 + 1)^0.9 makes indices 997 to 999 repeat the top three weights.
    // Shuffling detaches the weights from checklist order.
    std::vector<double> speciesWeight(species.size());
    for (size_t i = 0; i < species.size(); ++i)
        speciesWeight[i] = 1.0 / std::pow(double(i % 997 + 1), 0.9);
    std::shuffle(speciesWeight.begin(), speciesWeight.end(), rng);
    Weighted pickSpecies(speciesWeight);
    static const char *const remarks[] = {"Singing male", "Flock feeding in the stubble",
                                          "Pair with young", "Heard only", "Flyover, calling",
                                          "Adult and immature together", "Seen at dusk"};
    {
        Stmt ins(db, "INSERT INTO SIGHTING (CENSUS_ID, SPECIES_ID, MINOR_AREA_ID, NUMBER, REMARKS) "
                     "VALUES (?, ?, ?, ?, ?)");
        // Holds the index of the visit in which each species was last drawn, so a species appears
        // at most once per visit. -1 matches no visit index.
        std::vector<int> seenIn(species.size(), -1);
        std::vector<char> everSeen(species.size(), 0);
        for (int c = 0; c < kCensus; ++c) {
            const auto &areas = siteAreas[size_t(censusSite[size_t(c)])];
            for (int k = 0; k < perCensus[size_t(c)]; ++k) {
                int sp;
                // Redraws until the species is new to this visit.
                do
                    sp = pickSpecies.pick(rng);
                while (seenIn[size_t(sp)] == c);
                seenIn[size_t(sp)] = c;
                everSeen[size_t(sp)] = 1;
                // One count in four is drawn from 1 to 500; the rest are drawn from 1 to 6.
                int number = uniform(1, 4) == 1 ? uniform(1, 500) : uniform(1, 6);
                ins.bind(1, census[size_t(c)]).bind(2, species[size_t(sp)])
                    .bind(3, areas[size_t(uniform(0, int(areas.size()) - 1))])
                    .bind(4, int64_t(number));
                // One sighting in eight gets a remark; the others get NULL.
                if (uniform(1, 8) == 1)
                    ins.bind(5, std::string(remarks[uniform(0, 6)]));
                else
                    ins.bind_null(5);
                ins.run();
            }
        }
        Stmt lifer(db, "UPDATE SPECIES SET LIFER = 'Y' WHERE SPECIES_ID = ?");
        for (size_t i = 0; i < species.size(); ++i)
            if (everSeen[i])
                lifer.bind(1, species[i]).run();
    }

    // Rare-bird documentation: a couple of hundred records of sighted species, each with a
    // description of a few paragraphs.
    {
        // Takes a random sighting's species and its visit date, so each document names a species
        // that was actually sighted on that date.
        Stmt pick(db, "SELECT S.SPECIES_ID, C.DATE FROM SIGHTING S JOIN CENSUS C ON C.CENSUS_ID = S.CENSUS_ID "
                      "WHERE S.rowid = ?");
        Stmt ins(db, "INSERT INTO DOCUMENTATION (SPECIES_ID, DATE, NUMBER_AGE_SEX, LOCATION, HABITAT, DESCRIPTION, "
                     "SIMILAR_SPECIES, NAME) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        std::string description;
        // Three copies of the paragraph joined by two CRLF separators.
        for (int k = 0; k < 3; ++k)
            description += (k ? "\r\n" : "") + std::string("Compact, long-winged and dark above, pale below with a "
                                                         "narrow breast band; bill short and slightly hooked; flew "
                                                         "low along the shore, calling twice.");
        for (int d = 0; d < kDocuments; ++d) {
            pick.bind(1, int64_t(uniform(1, kSightings)));
            if (!pick.step())
                die("no sighting to document");
            const int64_t sp = pick.int_at(0);
            const std::string date = pick.text_at(1);
            // Resetting lets the statement be bound and stepped again on the next pass.
            pick.reset();
            ins.bind(1, sp).bind(2, date).bind(3, std::string("1 adult")).bind(4, names.word(2, 3) + " shore")
                .bind(5, std::string("Sand flats beside the inlet")).bind(6, description)
                .bind(7, std::string("Larger relatives lack the breast band.")).bind(8, std::string("R. Torrance"))
                .run();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The scale flag is accepted only as the third and fourth arguments, after both paths.
    const bool scaled = argc == 5 && std::string(argv[3]) == "--scale";
    if (argc != 3 && !scaled) {
        std::fprintf(stderr, "usage: bench_gen <shipped BRELMOND.DTB | schema.sql> <output> [--scale <n>]\n");
        return 2;
    }
    if (scaled) {
        // atoi gives 0 for text that is not a number, which the range check rejects. A scale of
        // 100 keeps kSightings at 100,000,000, within int.
        const int scale = std::atoi(argv[4]);
        if (scale < 1 || scale > 100)
            die("the scale is a whole number from 1 to 100");
        kCensus *= scale;
        kSightings *= scale;
    }
    const fs::path source = argv[1], output = argv[2];
    // Everything is built in a ".part" file and renamed at the end, so the output path only ever
    // holds a finished database.
    const fs::path temp = output.string() + ".part";
    auto start = std::chrono::steady_clock::now();

    std::error_code ec;
    // Clears any leftover partial file, which copy_file would otherwise refuse to overwrite. A
    // missing file only sets ec.
    fs::remove(temp, ec);
    if (!output.parent_path().empty())
        fs::create_directories(output.parent_path());
    // A ".sql" source is run against a new empty file. Any other source is copied as a ready
    // database.
    const bool fromSql = source.extension() == ".sql";
    if (!fromSql && !fs::copy_file(source, temp, ec))
        die("cannot copy " + source.string() + ": " + ec.message());
    {
        Db db(temp.string());
        if (fromSql)
            db.exec(read_file(source));
        // Building a scratch file: no journal, no syncs; the rows are consistent by
        // construction, so the relation checks stay off while filling.
        db.exec("PRAGMA foreign_keys = OFF; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                "PRAGMA cache_size = -262144;");
        // One transaction wraps the whole generation.
        db.exec("BEGIN");
        generate(db);
        db.exec("COMMIT");
        // Any row this check returns names a table whose references do not resolve, checked once
        // at the end because the relation checks were off while filling.
        Stmt check(db, "PRAGMA foreign_key_check");
        if (check.step())
            die("generated rows break a relation in table " + check.text_at(0));
    }
    fs::rename(temp, output, ec);
    if (ec)
        die("cannot rename to " + output.string() + ": " + ec.message());
    // Covers the copy, the generation and the rename.
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("bench_gen: wrote %s in %.1f s\n", output.string().c_str(), secs);
    return 0;
}
