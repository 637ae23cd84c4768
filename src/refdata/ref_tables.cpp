/*
 * Builds the ten table modes of the reference-data editor once, in TABLES menu order, into a
 * static array. table_mode looks a mode up by its word, and a set of predicates sorts the words
 * into groups. The file also builds the species record source from the view choice and the default
 * list, and holds the Find prompt and the Find criterion for each mode.
 */
#include "refdata/ref_tables.h"

#include "db/jet_sql.h"
#include "sys/basic_text.h"

namespace refdata {

namespace {

using Boxes = std::array<BoxSpec, 4>;

// Written field by field: the modes use different subsets of TableMode.
std::array<TableMode, 10> make_modes()
{
    // The array is value-initialised, so any field a mode does not set keeps the TableMode
    // default: nullptr, or 120 and 495 for the box tops.
    std::array<TableMode, 10> modes{};
    // n counts the modes added so far. The ten add calls below fill the array exactly, so an
    // eleventh call would write past its end.
    size_t n = 0;
    // add returns a reference into the array so the caller can set the mode's extra fields. The
    // reference stays valid because a std::array never moves its elements.
    const auto add = [&](const char *word, const char *display, const char *recordSource,
                         Boxes boxes) -> TableMode & {
        TableMode &m = modes[n++];
        m.word = word;
        m.display = display;
        m.recordSource = recordSource;
        // A Boxes value with fewer than four entries leaves the rest with a null field, which
        // keeps those boxes hidden.
        m.boxes = boxes;
        return m;
    };

    // In the order of the TABLES menu.
    add("FAMILY", "Family", "SELECT FAMILY.* FROM FAMILY ORDER BY FAMILY_NAME",
        Boxes{{{"FAMILY_ID", "Family Code:", 4}, {"FAMILY_NAME", "Family Name:", 20}}});

    // The species source depends on the view and on the default list, so it is built at run time
    // by species_view_source.
    TableMode &species = add("SPECIES", "Species", nullptr,
                             Boxes{{{"CLO", "Sequence Number:", 8},
                                    {"LIFER", "On Life List? (Y/N):", 1},
                                    {"SPEC_NAME", "Common Name:", 35},
                                    {"LATINNAME", "Latin Name:", 36}}});
    species.lbl1Field = "FAMILY_ID";
    species.field5Caption = "Family Name:";
    // The species' FAMILY_ID code, held in lbl1Field, is looked up in FAMILY through FAMILYX, and
    // FAMILY_NAME is shown beside field5Caption.
    species.lookup = {"FAMILY", "FAMILYX", "FAMILY_NAME"};
    species.list = {"SELECT * FROM FAMILY ORDER BY FAMILY_NAME", "FAMILY_NAME", "FAMILY_ID",
                    "Name of Family", "Select a Family-->"};

    add("NLIST", "List Name", "SELECT * FROM LIST_NAME ORDER BY LIST_NAME",
        Boxes{{{"LIST_ID", "List ID Code:", 4}, {"LIST_NAME", "Name of List:", 25}}});

    // This mode has a single box, for the species code. The list name is shown through the
    // LIST_NAME look-up.
    TableMode &members = add("SLIST", "Species List",
                             "SELECT SPECIES_LIST.* FROM SPECIES_LIST ORDER BY LIST_ID, SPECIES_ID",
                             Boxes{{{"SPECIES_ID", "Species ID Code:", 8}}});
    members.lbl1Field = "LIST_ID";
    members.field5Caption = "List Name:";
    members.field3Caption = "Species Name:";
    members.lookup = {"LIST_NAME", "LISTX", "LIST_NAME"};
    // The life list is made up by the LIFER flags and never gets members by hand.
    members.list = {"SELECT * FROM LIST_NAME WHERE LIST_ID  <> 'LF' ORDER BY LIST_NAME",
                    "LIST_NAME", "LIST_ID", "Name of List", "Select a List-->"};
    members.txt1Top = 1200;

    // Major and minor areas each use two look-ups and two lists: one for the parent and one for
    // the area type.
    TableMode &major = add("MAJOR", "Major Area",
                           "SELECT MAJOR_AREA.* FROM MAJOR_AREA ORDER BY COUNTRY_ID, MAJ_AREA_NAME",
                           Boxes{{{"MAJ_AREA_NAME", "Major Area Name:", 30}}});
    major.lbl1Field = "COUNTRY_ID";
    major.lbl2Field = "MAJ_TYPE";
    major.field5Caption = "Country:";
    major.field6Caption = "Major Area Type:";
    major.lookup = {"COUNTRY", "COUNTRYX", "NAME_OF_COUNTRY"};
    major.lookup1 = {"MAJOR_AREA_TYPE", "MATX", "TYPE_DESC"};
    major.list = {"SELECT COUNTRY_ID, NAME_OF_COUNTRY FROM COUNTRY ORDER BY NAME_OF_COUNTRY",
                  "NAME_OF_COUNTRY", "COUNTRY_ID", "Name of Country", "Select a Country-->"};
    major.list1 = {"SELECT * FROM MAJOR_AREA_TYPE ORDER BY TYPE_DESC", "TYPE_DESC", "MAJ_TYPE",
                   "Type of Major Area", "Select a Major Area Type-->"};
    major.txt1Top = 1200;

    add("MAJORT", "Major Area Type", "SELECT * FROM MAJOR_AREA_TYPE ORDER BY TYPE_DESC",
        Boxes{{{"MAJ_TYPE", "Major Area Type Code:", 3}, {"TYPE_DESC", "Major Area Type Name:", 15}}});

    TableMode &minor = add("MINOR", "Minor Area",
                           "SELECT MINOR_AREA.* FROM MINOR_AREA ORDER BY MAJ_AREA_ID, MIN_AREA_NAME",
                           Boxes{{{"MIN_AREA_NAME", "Minor Area Name:", 30}}});
    minor.lbl1Field = "MAJ_AREA_ID";
    minor.lbl2Field = "MIN_TYPE";
    minor.field5Caption = "Major Area:";
    minor.field6Caption = "Minor Area Type:";
    minor.lookup = {"MAJOR_AREA", "MAJX", "MAJ_AREA_NAME"};
    minor.lookup1 = {"MINOR_AREA_TYPE", "MNTX", "TYPE_DESC"};
    minor.list = {"SELECT MAJ_AREA_ID, MAJ_AREA_NAME FROM MAJOR_AREA ORDER BY MAJ_AREA_NAME",
                  "MAJ_AREA_NAME", "MAJ_AREA_ID", "Name of Major Area", "Select a Major Area-->"};
    minor.list1 = {"SELECT * FROM MINOR_AREA_TYPE ORDER BY TYPE_DESC", "TYPE_DESC", "MIN_TYPE",
                   "Type of Minor Area", "Select a Minor Area Type-->"};
    minor.txt1Top = 1200;

    add("MINORT", "Minor Area Type", "SELECT * FROM MINOR_AREA_TYPE ORDER BY TYPE_DESC",
        Boxes{{{"MIN_TYPE", "Minor Area Type Code:", 3}, {"TYPE_DESC", "Minor Area Type Name:", 15}}});

    add("SITE", "Site", "SELECT SITE.* FROM SITE ORDER BY SITE_NAME",
        Boxes{{{"SITE_ID", "Site ID Code:", 5}, {"SITE_NAME", "Name of Site:", 35}}});

    TableMode &country = add("COUNTRY", "Country",
                             "SELECT COUNTRY.* FROM COUNTRY ORDER BY NAME_OF_COUNTRY",
                             Boxes{{{"COUNTRY_ID", "Country ID Code:", 3},
                                    {"NAME_OF_COUNTRY", "Name of Country:", 35}}});
    country.lbl1Field = "CONTINENT_ID";
    country.field5Caption = "Continent:";
    country.lookup = {"CONTINENT", "CONTINENTX", "NAME_OF_CONTINENT"};
    country.list = {"SELECT * FROM CONTINENT ORDER BY NAME_OF_CONTINENT", "NAME_OF_CONTINENT",
                    "CONTINENT_ID", "Name of Continent", "Select a Continent-->"};
    // Country has one list, so both of its boxes are moved down from the defaults of 120 and 495.
    country.txt1Top = 840;
    country.txt2Top = 1200;
    return modes;
}

// Built during static initialisation. table_modes and table_mode hand out references and pointers
// into this one array.
const std::array<TableMode, 10> kModes = make_modes();

// The match is exact and case-sensitive, so "site" belongs to no group.
bool one_of(const QString &word, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        if (word == QLatin1String(w))
            return true;
    }
    return false;
}

} // namespace

const std::array<TableMode, 10> &table_modes() { return kModes; }

const TableMode *table_mode(const QString &word)
{
    // "SPECIES1" is an alias for the species mode. Any other word without a mode gives nullptr.
    const QString w = word == QLatin1String("SPECIES1") ? QStringLiteral("SPECIES") : word;
    for (const TableMode &m : kModes) {
        if (w == QLatin1String(m.word))
            return &m;
    }
    return nullptr;
}

// COUNTRY is code-keyed but is not a two-field mode, because it also has a continent list.
bool is_code_keyed(const QString &word)
{
    return one_of(word, {"FAMILY", "MINORT", "MAJORT", "NLIST", "SITE", "COUNTRY"});
}

bool is_two_field(const QString &word)
{
    return one_of(word, {"FAMILY", "MINORT", "MAJORT", "NLIST", "SITE"});
}

bool is_list_mode(const QString &word)
{
    return one_of(word, {"SPECIES", "COUNTRY", "SLIST", "MAJOR", "MINOR"});
}

bool has_type_list(const QString &word) { return one_of(word, {"MAJOR", "MINOR"}); }

// There are three cases. The world view gives every species, the default list "LF" gives the
// species flagged LIFER = 'Y', and any other list id gives the species in SPECIES_LIST for that
// quoted id.
QString species_view_source(bool worldView, const QString &defaultListId)
{
    if (worldView)
        return QStringLiteral("SELECT SPECIES.* FROM SPECIES ORDER BY CLO");
    if (defaultListId == QLatin1String("LF"))
        return QStringLiteral("SELECT SPECIES.* FROM SPECIES WHERE LIFER = 'Y' ORDER BY CLO");
    return QStringLiteral("SELECT SPECIES.* FROM SPECIES WHERE SPECIES_ID IN "
                          "(SELECT SPECIES_ID FROM SPECIES_LIST WHERE LIST_ID = ")
           + jet::quote(defaultListId) + QStringLiteral(") ORDER BY CLO");
}

// An unknown word gives an empty prompt.
QString find_prompt(const QString &word)
{
    static const struct
    {
        const char *word;
        const char *prompt;
    } prompts[] = {
        {"SITE", "Please enter the Name of the Site for the record you want to find:"},
        {"FAMILY", "Please enter the Name of the Family for the record you want to find:"},
        {"MINORT", "Please enter the Name of the Minor Area Type for the record you want to find:"},
        {"MAJORT", "Please enter the Name of the Major Area Type for the record you want to find:"},
        {"NLIST", "Please enter the Name of the Species List whose record you want to find:"},
        {"SLIST", "Please enter the Species ID code for the next matching record you want to find:"},
        {"SPECIES", "Please enter the name of the Species whose record you want to find:"},
        {"COUNTRY", "Please enter the name of the Country whose record you want to find:"},
        {"MAJOR", "Please enter the name of the Major Area whose record you want to find:"},
        {"MINOR", "Please enter the name of the Minor Area whose record you want to find:"},
    };
    for (const auto &p : prompts) {
        if (word == QLatin1String(p.word))
            return QString::fromLatin1(p.prompt);
    }
    return {};
}

QString find_criterion(const QString &word, const QString &answer)
{
    // Only the numeric value of the answer reaches the criterion, never its text, so no quoting is
    // needed here.
    if (word == QLatin1String("SLIST"))
        // The code as typed, every digit of it: a fraction or a code too long matches nothing.
        return QStringLiteral("SPECIES_ID = ") + sys::Str(sys::Val(answer));
    static const struct
    {
        const char *word;
        const char *opening;
    } openings[] = {
        {"SITE", "SITE_NAME ="},         {"FAMILY", "FAMILY_NAME ="},
        {"MINORT", "TYPE_DESC ="},       {"MAJORT", "TYPE_DESC ="},
        {"NLIST", "LIST_NAME ="},        {"SPECIES", "SPEC_NAME = "},
        {"COUNTRY", "NAME_OF_COUNTRY = "}, {"MAJOR", "MAJ_AREA_NAME ="},
        {"MINOR", "MIN_AREA_NAME ="},
    };
    // Each opening is followed directly by the quoted answer. An unknown word gives an empty
    // criterion.
    for (const auto &o : openings) {
        if (word == QLatin1String(o.word))
            return QString::fromLatin1(o.opening) + jet::quote(answer);
    }
    return {};
}

} // namespace refdata
