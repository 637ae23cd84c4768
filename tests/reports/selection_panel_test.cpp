// The selection panel: the one-time fill of the choosers, what each report code shows and
// offers, the minor areas of a major area, and the switch between the world list and the
// default list.
#include "reports_window_fixture.h"

#include "data/frmpleasewait.h"

#include <QSet>
#include <map>

using namespace BRELMOND;
using reports::FRMREPORTSMENU;

namespace {

// Flattens a two-column chooser into one string per row. A row with a key gives "shown=key", for
// example "Blue Marsh Lake=BLUE". A row whose key column is empty, such as a census date, gives
// only its shown text, "1/9/2021".
QStringList rows(const ui::TwoColumnCombo *c)
{
    QStringList out;
    for (int i = 0; i < c->ListCount(); ++i) {
        const QString key = c->List(i, ui::TwoColumnCombo::KeyColumn);
        out << (key.isEmpty() ? c->List(i) : c->List(i) + "=" + key);
    }
    return out;
}

// Adds nothing to ReportsWindow; it gives the panel tests their own suite name.
class SelectionPanel : public ReportsWindow
{
};

// The fill runs on the first report of an opening. Every later preparation in the same opening
// keeps the rows it has, even after new database rows and Cancel. Only Unload followed by open
// reads the tables again.
TEST_F(SelectionPanel, TheFirstReportFillsTheChoosersAndNoLaterOneReadsThemAgain)
{
    open();
    choose("MNUSPECMAJ");
    // Census dates once each (two visits on 5/11/2024), earliest first.
    EXPECT_EQ(rows(w->CBODATE),
              QStringList({"1/9/2021", "5/15/2021", "10/2/2021", "1/8/2022", "3/19/2022", "9/24/2022",
                           "12/31/2022", "2/10/2024", "5/11/2024", "11/30/2024"}));
    EXPECT_EQ(rows(w->CBOSITE_NAME),
              QStringList({"Blue Marsh Lake=BLUE", "Cape May Peninsula=CAPE", "Higbee Beach=HIGBE"}));
    // The default list "NA", by name.
    EXPECT_EQ(rows(w->CBOSPECIES),
              QStringList({"Carolina Chickadee=5", "Mallard=2", "Snow Goose=1", "Wood Duck=3"}));
    EXPECT_EQ(rows(w->CBODOC), QStringList({"Snowy Owl--1/8/2022=1"}));
    EXPECT_EQ(rows(w->CBOMAJOR), QStringList({"New Jersey=1", "Pennsylvania=2"}));
    EXPECT_EQ(rows(w->CBOFAMILY), QStringList({"Chickadees=PARU", "Ducks and Geese=ANAT", "Owls=STRI"}));
    // The state chooser is checked by count and by one row at a fixed position rather than row by
    // row; row 46 must read "Quebec" with key "QU".
    EXPECT_EQ(w->CBOSTATE->ListCount(), 61);
    EXPECT_EQ(w->CBOSTATE->List(46) + "=" + w->CBOSTATE->List(46, ui::TwoColumnCombo::KeyColumn),
              "Quebec=QU");
    EXPECT_EQ(rows(w->CBOMONTH).join(","), "JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC");
    // After the fill the wait label is hidden again but keeps its caption, and the parameter
    // recordset is either absent or closed.
    EXPECT_TRUE(w->LBLWAIT->isHidden());
    EXPECT_EQ(w->LBLWAIT->text(), "Executing Report, Please Wait ...");
    EXPECT_TRUE(!PARAM_RS || !PARAM_RS->IsOpen());

    // New rows in every table the fill reads: a later preparation, after Cancel too, keeps
    // the rows it has.
    exec("INSERT INTO CENSUS VALUES (12, 'CAPE', '2025-01-01', NULL, NULL);"
         "INSERT INTO SITE VALUES ('NEW', 'Another Site'); INSERT INTO SITE_LOCATION VALUES ('NEW', 1);"
         "INSERT INTO FAMILY VALUES ('CORV', 'Crows'); INSERT INTO MAJOR_AREA VALUES (3, 'USA', 'ST', "
         "'Delaware');"
         "INSERT INTO SPECIES_LIST VALUES ('NA', 4);"
         "INSERT INTO DOCUMENTATION (RECORD_NO, SPECIES_ID, DATE) VALUES (2, 1, '2024-11-30')");
    // Snapshot of every filled chooser, joined in a fixed order. Comparing it after two more
    // preparations catches rows that were added, dropped or reordered.
    const QStringList before = rows(w->CBODATE) + rows(w->CBOSITE_NAME) + rows(w->CBOSPECIES)
                               + rows(w->CBODOC) + rows(w->CBOMAJOR) + rows(w->CBOFAMILY);
    // Each choose starts a new preparation, so Cancel comes first, as a user would leave the
    // panel.
    w->CMDCANCEL_Click();
    choose("MNUFAMILY");
    w->CMDCANCEL_Click();
    choose("MNUCENSUS1");
    EXPECT_EQ(rows(w->CBODATE) + rows(w->CBOSITE_NAME) + rows(w->CBOSPECIES) + rows(w->CBODOC)
                  + rows(w->CBOMAJOR) + rows(w->CBOFAMILY),
              before);
    // Re-preparing must not raise any dialog, such as the empty-list note.
    EXPECT_TRUE(dialogs().showed_nothing());

    // The next opening of the window reads them afresh.
    w->CMDCANCEL_Click();
    w->Unload();
    open();
    choose("MNUCENSUS1");
    // The new census date 2025-01-01 comes last, so dates are sorted earliest first. "Another
    // Site" sorts ahead of "Blue Marsh Lake". Species count 5 because list NA gained species 4.
    EXPECT_EQ(w->CBODATE->List(w->CBODATE->ListCount() - 1), "1/1/2025");
    EXPECT_EQ(w->CBOSITE_NAME->List(0), "Another Site");
    EXPECT_EQ(w->CBOSPECIES->ListCount(), 5);
}

// With the default list "LF" the chooser holds the life list, which adds Snowy Owl (4) to the NA
// species. An empty default list shows a note once per opening, not once per code.
TEST_F(SelectionPanel, TheSpeciesChooserHoldsTheLifeListForLFAndNotesAnEmptyDefaultList)
{
    DEFAULT_LIST_ID = "LF";
    open();
    choose("MNUMAX");
    EXPECT_EQ(rows(w->CBOSPECIES),
              QStringList({"Carolina Chickadee=5", "Mallard=2", "Snow Goose=1", "Snowy Owl=4"}));
    w->Unload();

    // The quote is doubled inside the SQL literal, while DEFAULT_LIST_ID holds the raw id E'X.
    exec("INSERT INTO LIST_NAME VALUES ('E''X', 'Empty list')");
    DEFAULT_LIST_ID = "E'X";
    open();
    // The expectation is registered before choose, because the note is raised during the fill of
    // the first report.
    dialogs().expect("Note: your default list currently contains no species.", "MISSING KEY VALUE", ui::vbOK);
    choose("MNUMAX");
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(w->CBOSPECIES->ListCount(), 0);
    // An empty species chooser is still shown and Run stays enabled; the note does not block the
    // report.
    EXPECT_FALSE(w->CBOSPECIES->isHidden());
    EXPECT_TRUE(w->CMDRUN->isEnabled());
    w->CMDCANCEL_Click();
    // A second code in the same opening fills nothing, so the total of shown dialogs stays at 1.
    choose("MNUEARLYALL"); // the note comes once
    EXPECT_EQ(dialogs().shown().size(), 1u);
}

// With no documentation, sighting or census rows, the record and date choosers stay empty and no
// message appears.
TEST_F(SelectionPanel, ChoosersWithoutRowsStayEmptyWithoutAMessage)
{
    exec("DELETE FROM DOCUMENTATION; DELETE FROM SIGHTING; DELETE FROM CENSUS");
    open();
    choose("MNUDOC");
    EXPECT_EQ(w->CBODOC->ListCount(), 0);
    EXPECT_EQ(w->CBODATE->ListCount(), 0);
    EXPECT_TRUE(dialogs().showed_nothing());
}

// What each code shows, as the panel's table gives it, checked against the running window.
struct CodeCase
{
    // Report code as the catalogue names it, without the MNU prefix that choose takes.
    const char *code;
    // Space-separated keys into the groups map of the coverage test; empty means no input widget
    // is shown.
    const char *inputs; // shown groups
    // Which of site, major, minor and species must have a green (0,255,0) base; the others among
    // the inputs must be cyan (0,255,255).
    const char *green;  // choosers shown green
    // Letters S, F and P stand for OPTOUTPUT[0], [1] and [2]. An empty string hides all three and
    // LBLPRINT.
    const char *destinations;
    // Expected OUTPUT_DEST after preparation, checked even when no destination is offered, as for
    // MINORNUM.
    const char *preset;
    // Key into focusOf naming the widget that must hold the focus.
    const char *focus;
};

// Must have exactly one entry per catalogue code; the coverage test asserts the sizes match.
const CodeCase kCodes[] = {
    {"SPECDAY1", "day", "", "SFP", "S", "CBODATE"},
    {"SPECDAY2", "day", "", "SFP", "S", "CBODATE"},
    {"CENSUS1", "day", "", "SFP", "S", "CBODATE"},
    {"CENSUS2", "dates", "", "SFP", "S", "TXTDATE1"},
    {"PERIOD1", "dates", "", "SFP", "S", "TXTDATE1"},
    {"PERIOD2", "dates major", "", "SFP", "S", "TXTDATE1"},
    {"PERIOD3", "dates major minor", "", "SFP", "S", "TXTDATE1"},
    {"CENSUS3", "site", "", "SFP", "S", "CBOSITE_NAME"},
    {"SITELIST1", "site", "", "SFP", "S", "CBOSITE_NAME"},
    {"SITELIST2", "site before", "", "SFP", "S", "CBODATE"},
    {"SITELIST3", "site after", "", "SFP", "S", "CBODATE"},
    {"CENSUS4", "", "", "SFP", "S", "OPTOUTPUT0"},
    {"MAJAREAS", "", "", "SFP", "S", "OPTOUTPUT0"},
    {"TARGET", "", "", "SFP", "S", "OPTOUTPUT0"},
    {"LIFELIST", "", "", "SFP", "S", "OPTOUTPUT0"},
    {"SPECMAJ", "major", "", "SFP", "S", "CBOMAJOR"},
    {"DAYS2", "major", "", "SFP", "S", "CBOMAJOR"},
    {"SPECMAJ2", "major before", "", "SFP", "S", "CBODATE"},
    {"SPECMAJ3", "major after", "", "SFP", "S", "CBODATE"},
    {"SPECMIN", "major minor", "", "SFP", "S", "CBOMAJOR"},
    {"SPECMIN2", "major minor before", "", "SFP", "S", "CBODATE"},
    {"SPECMIN3", "major minor after", "", "SFP", "S", "CBODATE"},
    {"MINORNUM", "major minor", "", "", "S", "CBOMAJOR"},
    {"MINORNUM2", "major minor before", "", "", "S", "CBODATE"},
    {"MINORNUM3", "major minor after", "", "", "S", "CBODATE"},
    {"YEARTODATE", "major", "", "", "S", "CBOMAJOR"},
    {"MAX", "species", "", "", "S", "CBOSPECIES"},
    {"NUMSPECYR", "years", "", "SFP", "S", "TXTDATE1"},
    {"DAYS", "years", "", "SFP", "S", "TXTDATE1"},
    {"NUMRECSYR", "years", "", "SFP", "S", "TXTDATE1"},
    {"FAMILY", "dates site major minor family", "site major minor", "SF", "S", "TXTDATE1"},
    {"ALLSPECIES", "dates site major minor species", "site major minor species", "SF", "S", "TXTDATE1"},
    {"MONTH", "years month site major minor species", "site major minor species", "SF", "S", "TXTDATE1"},
    {"FLIGHT1", "years site major minor species", "site major minor", "SFP", "S", "TXTDATE1"},
    {"FLIGHT2", "years site major minor species", "site major minor", "SFP", "S", "TXTDATE1"},
    {"QREMARKS", "dates species", "species", "SF", "S", "TXTDATE1"},
    {"DOC", "record", "", "FP", "F", "CBODOC"},
    {"CHECKL", "state", "", "FP", "F", "CBOSTATE"},
    {"COUNTRY", "country", "", "SFP", "S", "CBOCOUNTRY"},
    {"CONTINENT", "continent", "", "SFP", "S", "CBOCOUNTRY"},
};

// Walks every code in one shown window, checking visible widgets, colours, captions, destinations,
// preset and focus, then cancels before the next.
TEST_F(SelectionPanel, EveryCodeShowsItsInputsColoursDestinationsAndFirstFocus)
{
    open_shown();
    // Several keys share widgets. Dates and years use the same two boxes, day, before and after
    // the same date chooser, and state borrows LBLMAJOR. Their difference is only in the caption
    // checks below.
    const std::map<QString, std::vector<QWidget *>> groups = {
        {"dates", {w->LBLDATE1, w->TXTDATE1, w->LBLDATE2, w->TXTDATE2}},
        {"years", {w->LBLDATE1, w->TXTDATE1, w->LBLDATE2, w->TXTDATE2}},
        {"day", {w->LBLDATE, w->CBODATE}},
        {"before", {w->LBLDATE, w->CBODATE}},
        {"after", {w->LBLDATE, w->CBODATE}},
        {"month", {w->LBLMONTH, w->CBOMONTH}},
        {"site", {w->LBLSITE_NAME, w->CBOSITE_NAME}},
        {"major", {w->LBLMAJOR, w->CBOMAJOR}},
        {"minor", {w->LBLMINOR, w->CBOMINOR}},
        {"species", {w->LBLSPECIES, w->CBOSPECIES}},
        {"family", {w->LBLFAMILY, w->CBOFAMILY}},
        {"record", {w->LBLDOC, w->CBODOC}},
        {"state", {w->LBLMAJOR, w->CBOSTATE}},
        {"country", {w->LBLCOUNTRY, w->CBOCOUNTRY}},
        {"continent", {w->LBLCOUNTRY, w->CBOCOUNTRY}},
    };
    const std::map<QString, QWidget *> choosers = {
        {"site", w->CBOSITE_NAME}, {"major", w->CBOMAJOR}, {"minor", w->CBOMINOR}, {"species", w->CBOSPECIES}};
    const std::map<QString, QString> dateCaptions = {
        {"day", "Retrieve All Records Equal To This Date:"},
        {"before", "Retrieve all Records Less Than This Date:"},
        {"after", "Retrieve all Records Greater Than This Date:"}};
    const std::map<QString, QWidget *> focusOf = {
        {"CBODATE", w->CBODATE},   {"TXTDATE1", w->TXTDATE1},     {"CBOSITE_NAME", w->CBOSITE_NAME},
        {"CBOMAJOR", w->CBOMAJOR}, {"CBOSPECIES", w->CBOSPECIES}, {"CBODOC", w->CBODOC},
        {"CBOSTATE", w->CBOSTATE}, {"CBOCOUNTRY", w->CBOCOUNTRY}, {"OPTOUTPUT0", w->OPTOUTPUT[0]}};
    // Union of all group widgets. Visibility is compared only inside this set, so widgets outside
    // the groups do not affect the result.
    QSet<QWidget *> panel;
    for (const auto &[name, ws] : groups)
        for (QWidget *x : ws)
            panel.insert(x);

    ASSERT_EQ(std::size(kCodes), reports::catalogue().size());
    for (const CodeCase &c : kCodes) {
        SCOPED_TRACE(c.code);
        choose_code(c.code);
        // SkipEmptyParts turns an empty inputs string into no groups. CENSUS4 therefore expects
        // every panel widget hidden.
        const QStringList inputs = QString(c.inputs).split(' ', Qt::SkipEmptyParts);
        QSet<QWidget *> expected;
        for (const QString &g : inputs)
            for (QWidget *x : groups.at(g))
                expected.insert(x);
        QSet<QWidget *> shown;
        for (QWidget *x : panel)
            if (!x->isHidden())
                shown.insert(x);
        // Set equality: each expected widget is shown and no other panel widget is.
        EXPECT_EQ(shown, expected);

        const QStringList green = QString(c.green).split(' ', Qt::SkipEmptyParts);
        for (const auto &[name, chooser] : choosers) {
            // Only choosers among the inputs are checked. Under FAMILY the species chooser is
            // hidden and skipped, while site, major and minor must be green.
            if (!inputs.contains(name))
                continue;
            const QColor want = green.contains(name) ? QColor(0, 255, 0) : QColor(0, 255, 255);
            EXPECT_EQ(chooser->palette().color(QPalette::Base), want) << name.toStdString();
        }
        QString dateCaption;
        // At most one of day, before and after is in any case's inputs, so the map's order cannot
        // change which caption wins. Cases with none leave the caption empty and skip the check.
        for (const auto &[group, caption] : dateCaptions)
            dateCaption = inputs.contains(group) ? caption : dateCaption;
        if (!dateCaption.isEmpty()) {
            EXPECT_EQ(w->LBLDATE->text(), dateCaption);
        }
        if (inputs.contains("dates") || inputs.contains("years")) {
            // Years and dates share the same boxes; only this caption tells them apart.
            EXPECT_EQ(w->LBLDATE1->text(), inputs.contains("years") ? "Enter a Range of Years From:"
                                                                    : "Enter a Range of Dates From:");
        }
        if (inputs.contains("major") || inputs.contains("state")) {
            EXPECT_EQ(w->LBLMAJOR->text(), inputs.contains("state")
                                               ? "Select State or Province:"
                                               : "Run Report For All Records In This Major Area:");
        }

        const QString dest = c.destinations;
        EXPECT_EQ(!w->OPTOUTPUT[0]->isHidden(), dest.contains('S'));
        EXPECT_EQ(!w->OPTOUTPUT[1]->isHidden(), dest.contains('F'));
        EXPECT_EQ(!w->OPTOUTPUT[2]->isHidden(), dest.contains('P'));
        // The print label follows the destinations: shown if any letter is given, hidden for an
        // empty string.
        EXPECT_EQ(!w->LBLPRINT->isHidden(), !dest.isEmpty());
        EXPECT_EQ(OUTPUT_DEST, c.preset);
        if (!dest.isEmpty()) {
            // The preset's position in "SFP" picks the button. For example DOC has preset "F",
            // index 1, so OPTOUTPUT[1] must be checked.
            EXPECT_TRUE(w->OPTOUTPUT[QString("SFP").indexOf(c.preset)]->isChecked());
        }
        EXPECT_EQ(focused(), focusOf.at(c.focus));
        EXPECT_TRUE(w->SELECTION_OK);
        // The minor chooser starts empty for every code, even those that show it, until a major
        // area is picked.
        EXPECT_EQ(w->CBOMINOR->ListCount(), 0);

        close_popups();
        w->CMDCANCEL_Click();
    }
}

// Unlike the other choosers, CBOCOUNTRY is refilled at every preparation. Switching from continent
// to country also changes the column header and label, and resets the index picked earlier (1) to
// -1.
TEST_F(SelectionPanel, CountryAndContinentRefillTheirChooserAtEveryPreparation)
{
    open();
    choose("MNUGLOBAL(1)");
    EXPECT_EQ(rows(w->CBOCOUNTRY), QStringList({"Europe=EU", "North America=NA"}));
    EXPECT_EQ(w->CBOCOUNTRY->columnHeader(0), "Name of Continent");
    EXPECT_EQ(w->LBLCOUNTRY->text(), "Execute Report For This Continent:");
    w->CBOCOUNTRY->setListIndex(1);
    w->CMDCANCEL_Click();
    choose("MNUGLOBAL(0)");
    EXPECT_EQ(rows(w->CBOCOUNTRY), QStringList({"United States of America=USA"}));
    EXPECT_EQ(w->CBOCOUNTRY->columnHeader(0), "Name of Country");
    EXPECT_EQ(w->LBLCOUNTRY->text(), "Execute Report For This Country:");
    EXPECT_EQ(w->CBOCOUNTRY->ListIndex(), -1);
}

TEST_F(SelectionPanel, ChoosingAMajorAreaListsItsMinorAreasOnlyWhereTheReportAsksForOne)
{
    exec("INSERT INTO MAJOR_AREA VALUES (3, 'USA', 'ST', 'Delaware')");
    open_shown();
    choose("MNUSPECMIN");
    close_popups();
    w->CBOMAJOR->setFocus();
    // Clearing the index first lets the typed "New" select New Jersey when Return is pressed.
    w->CBOMAJOR->setListIndex(-1);
    // The user picks New Jersey from the list.
    QTest::keyClicks(w->CBOMAJOR, "New");
    QTest::keyClick(w->CBOMAJOR, Qt::Key_Return);
    // The minor areas of New Jersey come sorted by name with their ids as keys, and the focus
    // moves on to the minor chooser.
    EXPECT_EQ(rows(w->CBOMINOR), QStringList({"Atlantic=2", "Cape May=1", "Forsythe=3"}));
    EXPECT_EQ(focused(), w->CBOMINOR);
    close_popups();

    // Delaware has none: the message, an empty chooser with the focus.
    w->CBOMAJOR->setFocus();
    // The message is raised by the Return below, so it must be expected before the keys are sent.
    dialogs().expect("No minor areas exist for this major area.", "SEARCH FAILED", ui::vbOK);
    QTest::keyClicks(w->CBOMAJOR, "Del");
    QTest::keyClick(w->CBOMAJOR, Qt::Key_Return);
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(w->CBOMINOR->ListCount(), 0);
    EXPECT_EQ(focused(), w->CBOMINOR);
    close_popups();

    // A report without a minor area: the choice changes nothing else.
    w->CMDCANCEL_Click();
    choose("MNUSPECMAJ");
    close_popups();
    w->CBOMAJOR->setFocus();
    QTest::keyClicks(w->CBOMAJOR, "Penn");
    QTest::keyClick(w->CBOMAJOR, Qt::Key_Return);
    EXPECT_EQ(w->CBOMINOR->ListCount(), 0);
    // The Delaware row inserted above sorts first, so Delaware, New Jersey and Pennsylvania put
    // "Penn" at index 2.
    EXPECT_EQ(w->CBOMAJOR->ListIndex(), 2);
    // The one dialog is still the Delaware message; a report without a minor area adds none.
    EXPECT_EQ(dialogs().shown().size(), 1u);
    close_popups();
}

// The invoke menu toggles between the world list and the default list. Its caption names the list
// it would load next.
TEST_F(SelectionPanel, TheListSwitchLoadsTheWorldListAndBackWithoutDuplicatingSpecies)
{
    open();
    w->show();
    QAction *invoke = w->MNU.value("MNUINVOKE");
    EXPECT_EQ(invoke->text(), "Invoke World List ...");
    // Before the first report of this opening: the first report keeps the switched list.
    invoke->trigger();
    EXPECT_EQ(invoke->text(), "Invoke Default List ...");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(FRMPLEASEWAIT::instance(), nullptr);
    choose("MNUMAX");
    EXPECT_EQ(rows(w->CBOSPECIES),
              QStringList({"Carolina Chickadee=5", "Mallard=2", "Snow Goose=1", "Snowy Owl=4", "Wood Duck=3"}));
    w->CMDCANCEL_Click();

    // Switching back refills the species chooser at once with the four NA species, none of them
    // repeated.
    invoke->trigger();
    EXPECT_EQ(invoke->text(), "Invoke World List ...");
    EXPECT_EQ(rows(w->CBOSPECIES),
              QStringList({"Carolina Chickadee=5", "Mallard=2", "Snow Goose=1", "Wood Duck=3"}));
    // Cancel and runs keep the loaded list.
    choose("MNUMAX");
    // A later preparation keeps the list loaded by the switch instead of reading it again.
    EXPECT_EQ(w->CBOSPECIES->ListCount(), 4);
    EXPECT_TRUE(dialogs().showed_nothing());

    // The next opening starts with the default list again.
    w->CMDCANCEL_Click();
    w->Unload();
    open();
    // A fresh opening starts from the default list, so the menu again offers the world list.
    EXPECT_EQ(w->MNU.value("MNUINVOKE")->text(), "Invoke World List ...");
}

TEST_F(SelectionPanel, AChooserKeyComesFromItsRowNotFromTheShownName)
{
    // The site's shown name holds a tab followed by more text. SITE_LOCATION and LINK rows are
    // added with it.
    exec("INSERT INTO SITE VALUES ('TAB', 'Aa Marsh' || char(9) || 'HAWK***X');"
         "INSERT INTO SITE_LOCATION VALUES ('TAB', 1); INSERT INTO LINK VALUES ('TAB', 'TAB')");
    open();
    choose("MNUSITELIST1");
    // "Aa Marsh" sorts ahead of every other site, so the row is at index 0 and its tab survives in
    // the shown text.
    ASSERT_EQ(w->CBOSITE_NAME->List(0), "Aa Marsh\tHAWK***X");
    w->CBOSITE_NAME->setListIndex(0);
    w->CHECK_SITE();
    EXPECT_TRUE(w->SELECTION_OK);
    // CHECK_SITE takes the id "TAB" from the row's key column and keeps the shown name whole, tab
    // included.
    EXPECT_EQ(w->selection.SEL_SITE_ID, "TAB");
    EXPECT_EQ(w->selection.SEL_SITE_NAME, "Aa Marsh\tHAWK***X");
}

} // namespace

// Goes through every catalogue code in a shown window and checks every visible, non-empty label of
// the central widget.
TEST_F(SelectionPanel, EveryShownCaptionOfEveryCodeFitsItsLabel)
{
    // The captions are drawn in the window's font as this machine has it: none may be cut off.
    open_shown();
    for (const reports::ReportEntry &e : reports::catalogue()) {
        choose_code(e.code);
        for (const QLabel *l : w->centralWidget()->findChildren<QLabel *>()) {
            if (!l->isVisible() || l->text().isEmpty())
                continue;
            // Needed width is the text's advance in the label's own font metrics plus its indent.
            // It must not exceed the width of the contents rectangle.
            const int needed = l->fontMetrics().horizontalAdvance(l->text()) + l->indent();
            EXPECT_LE(needed, l->contentsRect().width())
                << e.code.toStdString() << ": " << l->text().toStdString();
        }
        // The popups are closed and Cancel is pressed before the next code, as in the coverage
        // test.
        close_popups();
        w->CMDCANCEL_Click();
    }
}
