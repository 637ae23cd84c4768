/*
 * Sets up and tears down each entry-window test. The constructor points DB_PATH at a file in
 * folder_, opens it, and fills it in one transaction with a country, states, counties, five sites,
 * a species list and lifer flags. Helpers add censuses and sightings, read sightings back, open
 * the census window, and send keys or text to whatever widget has focus. The destructor unloads
 * the pick list, the observation window and the census window, in that order, then the please-wait
 * window.
 */
#include "entry_fixture.h"

#include "data/brelmond.h"
#include "data/frmpleasewait.h"
#include "data/services.h"
#include "entry/frmcensusdata.h"
#include "entry/frmpicklist.h"
#include "entry/frmsightingdata.h"
#include "shipped_areas.h"
#include "ui/bound_text_box.h"
#include "ui/two_column_combo.h"

#include <QApplication>
#include <QTest>

using namespace BRELMOND;

EntryTest::EntryTest()
{
    DB_PATH = folder_.file(QStringLiteral("BRELMOND.DTB"));
    DEFAULT_LIST_ID = QStringLiteral("TST");
    PROMPT_FOR_NUMBER = true; // as the main menu's load sets it
    open_database(DB_PATH);
    // All fixture rows are written inside one transaction, committed only after build_fixture
    // returns.
    dao::Transaction together;
    build_fixture();
    together.commit();
}

EntryTest::~EntryTest()
{
    if (entry::FRMPICKLIST *p = entry::FRMPICKLIST::instance())
        p->Unload();
    if (entry::FRMSIGHTINGDATA *s = entry::FRMSIGHTINGDATA::instance())
        s->Unload();
    if (entry::FRMCENSUSDATA *c = entry::FRMCENSUSDATA::instance())
        c->Unload();
    FRMPLEASEWAIT::Unload();
}

// Each sighting of the census becomes "species,number,minor area", ordered by the species' CLO and
// then by minor area. The inner join leaves out any sighting whose species has no SPECIES row. An
// unknown census gives an empty list.
QStringList EntryTest::sightings(int censusId)
{
    auto rs = database().OpenRecordset(
        QStringLiteral("SELECT SIGHTING.SPECIES_ID, NUMBER, MINOR_AREA_ID FROM SIGHTING INNER JOIN "
                       "SPECIES ON SIGHTING.SPECIES_ID = SPECIES.SPECIES_ID WHERE CENSUS_ID = %1 "
                       "ORDER BY CLO, MINOR_AREA_ID")
            .arg(censusId),
        dao::RecordsetType::Snapshot);
    QStringList rows;
    while (!rs->Eof()) {
        rows << QStringLiteral("%1,%2,%3").arg(rs->Field(0).toString(), rs->Field(1).toString(),
                                               rs->Field(2).toString());
        rs->MoveNext();
    }
    rs->Close();
    return rows;
}

// Empty weather or observers are not written, so those columns stay unset. The return value
// assumes the new row holds the largest CENSUS_ID.
int EntryTest::add_census(const QString &site, const QString &isoDate, const QString &weather,
                          const QString &observers)
{
    Row row{{QStringLiteral("SITE_ID"), site}, {QStringLiteral("DATE"), QDate::fromString(isoDate, Qt::ISODate)}};
    if (!weather.isEmpty())
        row[QStringLiteral("WEATHER")] = weather;
    if (!observers.isEmpty())
        row[QStringLiteral("OBSERVERS")] = observers;
    add_row(QStringLiteral("CENSUS"), row);
    return value(QStringLiteral("SELECT MAX(CENSUS_ID) FROM CENSUS")).toInt();
}

// REMARKS is written only when non-empty.
void EntryTest::add_sighting(int censusId, int species, int minorArea, int number, const QString &remarks)
{
    Row row{{QStringLiteral("CENSUS_ID"), censusId},
            {QStringLiteral("SPECIES_ID"), species},
            {QStringLiteral("MINOR_AREA_ID"), minorArea},
            {QStringLiteral("NUMBER"), number}};
    if (!remarks.isEmpty())
        row[QStringLiteral("REMARKS")] = remarks;
    add_row(QStringLiteral("SIGHTING"), row);
}

void EntryTest::build_fixture()
{
    // Clears the areas the database ships with before adding the fixture's own.
    remove_shipped_areas(database());
    add_row(QStringLiteral("COUNTRY"), {{QStringLiteral("COUNTRY_ID"), QStringLiteral("USA")},
                                        {QStringLiteral("CONTINENT_ID"), QStringLiteral("NA")},
                                        {QStringLiteral("NAME_OF_COUNTRY"), QStringLiteral("United States")}});
    const auto major = [this](int id, const QString &name) {
        add_row(QStringLiteral("MAJOR_AREA"), {{QStringLiteral("MAJ_AREA_ID"), id},
                                               {QStringLiteral("COUNTRY_ID"), QStringLiteral("USA")},
                                               {QStringLiteral("MAJ_TYPE"), QStringLiteral("ST")},
                                               {QStringLiteral("MAJ_AREA_NAME"), name}});
    };
    major(1, QStringLiteral("New Jersey"));
    major(2, QStringLiteral("Delaware"));
    major(3, QStringLiteral("Pennsylvania"));
    const auto minor = [this](int id, const QString &name, int majorId) {
        add_row(QStringLiteral("MINOR_AREA"), {{QStringLiteral("MINOR_AREA_ID"), id},
                                               {QStringLiteral("MIN_AREA_NAME"), name},
                                               {QStringLiteral("MAJ_AREA_ID"), majorId},
                                               {QStringLiteral("MIN_TYPE"), QStringLiteral("CTY")}});
    };
    minor(1, QStringLiteral("Cape May"), 1);
    minor(2, QStringLiteral("Atlantic"), 1);
    minor(3, QStringLiteral("Ocean"), 1);
    minor(4, QStringLiteral("Berks"), 3);
    // Each site gets one SITE_LOCATION row per area. Bare Meadow and Zebra Swamp get none.
    const auto site = [this](const QString &id, const QString &name, std::initializer_list<int> areas) {
        add_row(QStringLiteral("SITE"), {{QStringLiteral("SITE_ID"), id}, {QStringLiteral("SITE_NAME"), name}});
        for (int area : areas)
            add_row(QStringLiteral("SITE_LOCATION"),
                    {{QStringLiteral("SITE_ID"), id}, {QStringLiteral("MINOR_AREA_ID"), area}});
    };
    site(QStringLiteral("ONE"), QStringLiteral("Higbee Beach"), {1});
    site(QStringLiteral("TWO"), QStringLiteral("Brigantine"), {2, 3});
    site(QStringLiteral("THREE"), QStringLiteral("Tri-County Ramble"), {1, 2, 4});
    site(QStringLiteral("BARE"), QStringLiteral("Bare Meadow"), {});
    site(QStringLiteral("ZZZ"), QStringLiteral("Zebra Swamp"), {});

    // TST matches the DEFAULT_LIST_ID set in the constructor. Of its five species, 1, 5 and 9 are
    // marked LIFER.
    add_row(QStringLiteral("LIST_NAME"), {{QStringLiteral("LIST_ID"), QStringLiteral("TST")},
                                          {QStringLiteral("LIST_NAME"), QStringLiteral("Test List")}});
    for (int species : {1, 3, 5, 7, 9})
        add_row(QStringLiteral("SPECIES_LIST"), {{QStringLiteral("LIST_ID"), QStringLiteral("TST")},
                                                 {QStringLiteral("SPECIES_ID"), species}});
    set_field(QStringLiteral("SPECIES"), QStringLiteral("SPECIES_ID IN (1, 5, 9)"), QStringLiteral("LIFER"),
              QStringLiteral("Y"));
}

// A false Show means the load refused. Deferred deletes are then flushed so the refused window is
// destroyed before the caller checks instance(). Otherwise it waits for the window to become
// active so key presses reach it.
entry::FRMCENSUSDATA *EntryTest::open_census()
{
    auto *w = new entry::FRMCENSUSDATA;
    if (!w->Show()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return nullptr;
    }
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
}

// Records a test failure when no census window is open.
entry::FRMCENSUSDATA &EntryTest::census()
{
    entry::FRMCENSUSDATA *w = entry::FRMCENSUSDATA::instance();
    EXPECT_NE(w, nullptr);
    return *w;
}

entry::FRMPICKLIST *EntryTest::pick_list()
{
    return entry::FRMPICKLIST::instance();
}

entry::FRMSIGHTINGDATA *EntryTest::sightings_window()
{
    return entry::FRMSIGHTINGDATA::instance();
}

// The key goes to the focused widget if it belongs to the given window, and to the window itself
// otherwise.
void EntryTest::press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *target = focus && focus->window() == window ? focus : window;
    QTest::keyClick(target, key, modifiers);
}

void EntryTest::type(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

// Acts on the open census window. It chooses the site by name, then selects the date and weather
// text before typing into each box.
void EntryTest::type_new_census(const QString &site, const QString &date, const QString &weather)
{
    entry::FRMCENSUSDATA &w = census();
    w.CBOSITE_NAME->SearchAndSelect(site);
    w.TXTDATE->setFocus();
    w.TXTDATE->selectAll();
    QTest::keyClicks(w.TXTDATE, date);
    w.TXTWEATHER->setFocus();
    w.TXTWEATHER->selectAll();
    QTest::keyClicks(w.TXTWEATHER, weather);
}
