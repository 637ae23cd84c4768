/*
 * Holds the documentation window's field table as one constant array of 21 rows, plus two rules
 * read from a single row. The window builds its boxes, key filters, Enter order and save checks
 * from doc_fields(). stored_limit and keys_accept serve validation and typing.
 */
#include "documentation/doc_fields.h"

#include <array>

namespace documentation {

namespace {

// One-letter aliases keep each table row to two lines.
constexpr auto R = FieldClass::Required;
constexpr auto L = FieldClass::Long;
constexpr auto O = FieldClass::Optional;
// The typing set of the species box; the date and phone rows add '/' or '-' to the digits.
constexpr const char *Digits = "0123456789";

// box, column, caption, class, left, top, width, height, caption left, typed max, keys,
// Enter goes to, F12 limit, caret to start, message when empty
constexpr std::array<DocField, 21> kFields{{
    {"TXTAOU", "SPECIES_ID", "Species ID Code:", R, 1800, 0, 1572, 300, 0, 8, Digits, "TXTDATE", 0,
     false, nullptr},
    {"TXTDATE", "DATE", "Date:", R, 1800, 310, 1572, 300, 0, 10, "0123456789/", "TXTDATE_RANGE", 0,
     false, nullptr},
    {"TXTDATE_RANGE", "DATE_RANGE", "Range of Dates:", R, 5400, 310, 3615, 300, 3420, 40, nullptr,
     "TXTNUMBER_AGE_SEX", 0, true, "A value must be specified for the Range of Dates!"},
    {"TXTNUMBER_AGE_SEX", "NUMBER_AGE_SEX", "#,  Age, Sex:", R, 1800, 615, 7215, 300, 0, 70, nullptr,
     "TXTLOCATION", 0, true, "A value must be specified for the Number, Age, and Sex!"},
    {"TXTLOCATION", "LOCATION", "Location:", L, 1800, 930, 7215, 350, 0, 255, nullptr,
     "TXTTIME_FOUND", 255, true, "A value must be specified for Location!"},
    {"TXTTIME_FOUND", "TIME_FOUND", "Time Found:", R, 1800, 1290, 1572, 300, 0, 10, nullptr,
     "TXTDURATION", 0, false, "A value must be specified for Time Found!"},
    {"TXTDURATION", "DURATION", "Duration:", R, 4680, 1290, 4330, 300, 3420, 25, nullptr,
     "TXTHABITAT", 0, false, "A value must be specified for the Duration of the Sighting!"},
    {"TXTHABITAT", "HABITAT", "Habitat:", L, 1800, 1600, 7215, 350, 0, 255, nullptr,
     "TXTDESCRIPTION", 255, true, "A value must be specified for Habitat!"},
    {"TXTDESCRIPTION", "DESCRIPTION", "Description:", L, 1800, 1960, 7215, 350, 0, 60000, nullptr,
     "TXTVOCAL_BEHAVIOR", 60000, true, "A value must be specified for Description!"},
    {"TXTVOCAL_BEHAVIOR", "VOCAL_BEHAVIOR", "Vocal/Behavior:", L, 1800, 2320, 7215, 350, 0, 255,
     nullptr, "TXTSIMILAR_SPECIES", 255, true, "A value must be specified for Vocal/Behavior!"},
    {"TXTSIMILAR_SPECIES", "SIMILAR_SPECIES", "Similar Species:", L, 1800, 2680, 7215, 350, 0, 60000,
     nullptr, "TXTOTHER_OBS", 60000, true, "A value must be specified for Similar Species!"},
    {"TXTOTHER_OBS", "OTHER_OBS", "Other Observers:", L, 1800, 3040, 7215, 350, 0, 255, nullptr,
     "TXTEXPERIENCE", 255, true, "A value must be specified for Other Observers!"},
    {"TXTEXPERIENCE", "EXPERIENCE", "Experience:", L, 1800, 3400, 7215, 350, 0, 255, nullptr,
     "TXTREFERENCES", 255, true, "A value must be specified for Experience!"},
    {"TXTREFERENCES", "REFERENCES", "References:", L, 1800, 3760, 7215, 350, 0, 255, nullptr,
     "TXTOPTICS", 255, true, "A value must be specified for References!"},
    {"TXTNAME", "NAME", "Name:", R, 1800, 4790, 3855, 300, 0, 50, nullptr, "TXTPHONE", 0, true,
     "A value must be specified for Your Name!"},
    {"TXTADDRESS", "ADDRESS", "Address:", L, 1800, 5100, 3855, 350, 0, 255, nullptr, "TXTE_MAIL",
     255, true, "A value must be specified for Your Address!"},
    {"TXTPHONE", "PHONE", "Phone #:", O, 6960, 4790, 2055, 300, 5700, 15, "0123456789-",
     "TXTADDRESS", 0, false, nullptr},
    {"TXTE_MAIL", "E_MAIL", "E-Mail:", O, 6840, 5100, 2175, 300, 5700, 60, nullptr, "TXTAOU", 0,
     true, nullptr},
    {"TXTOPTICS", "OPTICS", "Optics:", R, 1800, 4120, 2655, 300, 0, 80, nullptr, "TXTDISTANCE", 0,
     true, "A value must be specified for Optics!"},
    {"TXTDISTANCE", "DISTANCE", "Distance:", R, 5520, 4120, 3495, 300, 4500, 50, nullptr,
     "TXTLIGHT_WEATHER", 0, true, "A value must be specified for Distance!"},
    {"TXTLIGHT_WEATHER", "LIGHT_WEATHER", "Light/Weather:", L, 1800, 4430, 7215, 350, 0, 255,
     nullptr, "TXTNAME", 255, true, "A value must be specified for Light and Weather!"},
}};

} // namespace

// The span views the static table, so it stays valid for as long as the program runs. The Enter
// chain runs through all 21 boxes in one loop back to TXTAOU. Long rows have editorLimit equal to
// typedMax (255 or 60000) and every other row has 0. Species, date, phone and e-mail carry no
// emptyMessage; the window checks the first two on their own.
std::span<const DocField> doc_fields()
{
    return kFields;
}

int stored_limit(const DocField &field)
{
    // Rows without an editor limit get 255 whatever their typedMax. For example, the 8-character
    // species box is capped at 255 and Description at 60000.
    return field.editorLimit > 0 ? field.editorLimit : 255;
}

bool keys_accept(const DocField &field, const QString &text)
{
    // A row with no key set accepts any text, including an empty one.
    if (!field.keys)
        return true;
    const QString keys = QString::fromLatin1(field.keys);
    // An empty text passes because no character fails. For TXTPHONE, "555-12" passes and "555 12"
    // fails on the space.
    for (const QChar c : text) {
        if (!keys.contains(c))
            return false;
    }
    return true;
}

} // namespace documentation
