#pragma once
// The ten tables of the reference-data editor as data: what each table mode shows, binds,
// looks up and offers in its drop-down lists, and the texts of its Find. The window reads
// these; tests read them too, without a window.

#include <QString>
#include <array>

namespace refdata {

// One text box of a mode: the field bound to it, its caption and its typed limit. An empty
// field leaves the box hidden.
struct BoxSpec
{
    const char *field = nullptr;
    const char *caption = nullptr;
    int limit = 0;
};

// A table recordset opened for a look-up, and the field of the found row that is shown.
struct LookupSpec
{
    const char *table = nullptr;
    const char *index = nullptr;
    const char *nameField = nullptr;
};

// A drop-down list filled from a query: one row "name<TAB>code" per record, in query order.
struct ListSpec
{
    const char *query = nullptr;
    const char *nameField = nullptr;
    const char *codeField = nullptr;
    const char *header = nullptr;
    const char *caption = nullptr; // of the label beside the list
};

struct TableMode
{
    const char *word = nullptr;         // CURRENT_TABLE
    const char *display = nullptr;      // "Current Table:" label
    const char *recordSource = nullptr; // nullptr for the species table (species_view_source)
    std::array<BoxSpec, 4> boxes{};
    const char *lbl1Field = nullptr; // parent code holder
    const char *lbl2Field = nullptr; // type code holder
    const char *field5Caption = nullptr; // caption beside the parent's name
    const char *field6Caption = nullptr; // caption beside the type's name
    const char *field3Caption = nullptr; // "Species Name:" of the list-member mode
    LookupSpec lookup;
    LookupSpec lookup1;
    ListSpec list;
    ListSpec list1;
    int txt1Top = 120; // the first rows sit lower in some list modes
    int txt2Top = 495;
};

// The mode of a word ("SPECIES1" gives the species mode); nullptr for an unknown word.
const TableMode *table_mode(const QString &word);
const std::array<TableMode, 10> &table_modes();

// Groups of modes.
bool is_code_keyed(const QString &word); // FAMILY MINORT MAJORT NLIST SITE COUNTRY
bool is_two_field(const QString &word);  // FAMILY MINORT MAJORT NLIST SITE
bool is_list_mode(const QString &word);  // SPECIES COUNTRY SLIST MAJOR MINOR
bool has_type_list(const QString &word); // MAJOR MINOR

// The species table's record source: every species, or the species of the default list
// (the life list when the default list is "LF"), both in sequence order.
QString species_view_source(bool worldView, const QString &defaultListId);

// Find: the prompt of a mode and the criterion for a typed answer (already trimmed). In the
// list-member mode the answer's numeric value is searched; elsewhere the answer goes into
// the criterion through the quoting helper, so an apostrophe is searched for as typed.
QString find_prompt(const QString &word);
QString find_criterion(const QString &word, const QString &answer);

} // namespace refdata
