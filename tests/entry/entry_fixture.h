#pragma once
// What every test of observation entry starts from: the installed temporary program folder of
// ProgramTest whose BRELMOND.DTB holds a small fixture written through the engine.
//
// Fixture (besides the shipped species): New Jersey (Cape May 1, Atlantic 2, Ocean 3),
// Delaware (no minor areas), Pennsylvania (Berks 4). Sites ONE (Cape May), TWO (Atlantic,
// Ocean), THREE (Cape May, Atlantic, Berks), BARE and ZZZ without minor areas. The default
// list "TST" holds species 1, 3, 5, 7 and 9 (CLO order); 1, 5 and 9 are on the life list.

#include "program_test.h"

namespace entry {
class FRMCENSUSDATA;
class FRMPICKLIST;
class FRMSIGHTINGDATA;
} // namespace entry

class EntryTest : public ProgramTest
{
protected:
    EntryTest();
    ~EntryTest() override;

    // The rows helpers work on the folder's BRELMOND.DTB.
    // "species,number,area" of a census's sightings in CLO order.
    QStringList sightings(int censusId);
    // A census with its sightings (species, number, area).
    int add_census(const QString &site, const QString &isoDate, const QString &weather = {},
                   const QString &observers = {});
    void add_sighting(int censusId, int species, int minorArea, int number, const QString &remarks = {});

    // The census window, loaded and shown; nullptr when it refused to load.
    entry::FRMCENSUSDATA *open_census();
    entry::FRMCENSUSDATA &census();
    entry::FRMPICKLIST *pick_list();
    entry::FRMSIGHTINGDATA *sightings_window();

    // A key as the user presses it, to whatever has the focus (or the window).
    void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(QWidget *box, const QString &text);

    // A new census typed into the census window: site chosen in the list, date, weather.
    void type_new_census(const QString &site, const QString &date, const QString &weather = QStringLiteral("Clear"));

private:
    void build_fixture();
};
