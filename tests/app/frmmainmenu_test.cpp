// The main menu: load, the two modes, the five buttons and the windows they open.
#include "app_fixture.h"

#include "ui/picture.h"
#include "data/brelmond.h"
#include "ui/screen.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

using app::FRMMAINMENU;

// Advanced mode means the two extra buttons, their labels and the sampled divider lines are
// visible, and the third button reads REPORTS; any one mismatch makes it false.
bool advanced(FRMMAINMENU &m)
{
    return !m.CMDMAINMENU[0]->isHidden() && !m.CMDMAINMENU[1]->isHidden() && !m.LBLADDRECS->isHidden()
           && !m.LBLREF->isHidden() && !m.Line1[0]->isHidden() && !m.Line1[3]->isHidden()
           && m.CMDMAINMENU[2]->text() == QLatin1String("&REPORTS");
}

bool basic(FRMMAINMENU &m)
{
    // Basic mode is the mirror: the same widgets hidden, the third button offering the advanced
    // features, and the report label reading its basic text.
    return m.CMDMAINMENU[0]->isHidden() && m.CMDMAINMENU[1]->isHidden() && m.LBLADDRECS->isHidden()
           && m.LBLREF->isHidden() && m.Line1[0]->isHidden() && m.Line1[3]->isHidden()
           && m.CMDMAINMENU[2]->text() == QLatin1String("ADVANCED FEATU&RES")
           && m.LBLREP->text() == QLatin1String("Access Bird Listing Program:");
}

TEST_F(AppTest, FirstStartWritesTheDefaultsAndShowsThePicture)
{
    FRMMAINMENU &m = load_menu();
    EXPECT_TRUE(m.isVisible());
    // A first start writes each USER default and INTRO SHOW as N, while DOCUMENT NAME is left
    // unwritten.
    EXPECT_EQ(stored("USER", "LIST"), "NA");
    EXPECT_EQ(stored("USER", "DATAENTRY"), "L");
    EXPECT_EQ(stored("USER", "SPECID"), "C");
    EXPECT_EQ(stored("USER", "OBSLIST"), "D");
    EXPECT_EQ(stored("USER", "CDDRIVE"), "D");
    EXPECT_EQ(stored("INTRO", "SHOW"), "N");
    EXPECT_EQ(stored("DOCUMENT", "NAME"), "<missing>");
    // N means the picture shows in place of the introductory text.
    EXPECT_TRUE(m.Label1->isHidden());
    EXPECT_FALSE(m.Image1->isHidden());
    EXPECT_EQ(m.MNUINTRO->text(), "Show &Introductory Message");
    EXPECT_EQ(BRELMOND::DB_PATH, folder_.file("BRELMOND.DTB"));
    EXPECT_TRUE(BRELMOND::PROMPT_FOR_NUMBER);
    EXPECT_FALSE(BRELMOND::LIFE_LIST_SHOWN);
    EXPECT_TRUE(basic(m));
    EXPECT_TRUE(m.LBLLIFELIST->isHidden());
    // The clock label already has text once loading ends.
    EXPECT_FALSE(m.LBLTIME->text().isEmpty());

    // With the introduction hidden, the census window opens without the hint.
    FakeWindowLog &census = fake("FRMCENSUSDATA");
    // The first press only enters advanced mode; the second opens the census window, which gets
    // one FORMATDATE call and hides the menu.
    m.CMDMAINMENU[2]->click();
    m.CMDMAINMENU[0]->click();
    EXPECT_EQ(census.loads, 1);
    EXPECT_EQ(census.formatDateCalls, 1);
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(AppTest, IntroductionShowsForEveryValueButN)
{
    // Only an exact N hides the introduction, so X counts as shown, and INTRO_SHOW keeps the
    // stored value unchanged.
    for (const char *value : {"Y", "X", "N"}) {
        store("INTRO", "SHOW", value);
        // load_menu builds a new menu each pass, so each load reads the value just stored.
        FRMMAINMENU &m = load_menu();
        const bool shown = QLatin1String(value) != QLatin1String("N");
        EXPECT_EQ(!m.Label1->isHidden(), shown) << value;
        EXPECT_EQ(!m.Image1->isHidden(), !shown) << value;
        EXPECT_EQ(m.MNUINTRO->text(), shown ? "Hide &Introductory Message" : "Show &Introductory Message");
        EXPECT_EQ(m.INTRO_SHOW, value);
    }
}

TEST_F(AppTest, MissingSightingDatabaseEndsTheProgram)
{
    ASSERT_TRUE(QFile::remove(folder_.file("BRELMOND.DTB")));
    // A plain menu rather than load_menu, since the load throws before it could be kept; the
    // scripted OK answers the critical box.
    FRMMAINMENU m;
    dlg_->answer(ui::vbOK);
    EXPECT_THROW(m.Load(), ProgramEnded);
    EXPECT_TRUE(dlg_->showed("The BRELMOND.DTB file was not found.  Please verify that it is in the "
                             "correct directory.",
                             "DATABASE NOT FOUND", ui::vbCritical));
    EXPECT_FALSE(m.isVisible());
}

TEST_F(AppTest, FirstAdvancedPressOpensNothing)
{
    FakeWindowLog &reports = fake("FRMREPORTSMENU");
    FRMMAINMENU &m = load_menu();
    // The first press switches modes and opens nothing; the second loads the reports window, hides
    // the menu and leaves the default pointer.
    m.CMDMAINMENU[2]->click();
    EXPECT_TRUE(advanced(m));
    EXPECT_TRUE(m.Image1->isHidden());
    EXPECT_EQ(m.LBLREP->text(), "Generate One or More Reports:");
    EXPECT_EQ(m.LBLBRELMONDE2000->text(), "TORVEL Brelmonde 2000 Bird Sighting Database Menu Options:");
    EXPECT_EQ(reports.loads, 0);
    EXPECT_TRUE(m.isVisible());

    m.CMDMAINMENU[2]->click();
    EXPECT_EQ(reports.loads, 1);
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(ui::mouse_pointer(), ui::vbDefault);
}

TEST_F(AppTest, ReferenceBookPressReturnsToBasicMode)
{
    store("INTRO", "SHOW", "Y");
    FakeWindowLog &book = fake("FRMREFBOOK");
    FRMMAINMENU &m = load_menu();
    m.CMDMAINMENU[2]->click();
    ASSERT_TRUE(advanced(m));
    m.CMDMAINMENU[4]->click();
    // The book loads once and the menu hides while it is open.
    EXPECT_EQ(book.loads, 1);
    EXPECT_FALSE(m.isVisible());
    // As the reference book leaves, it shows the main menu again: the extra buttons are gone.
    m.show();
    EXPECT_TRUE(basic(m));
    EXPECT_EQ(m.LBLBRELMONDE2000->text(), "Welcome to the Plumevault!");
    // With INTRO SHOW stored as Y, basic mode brings back the text instead of the picture.
    EXPECT_FALSE(m.Label1->isHidden());
    EXPECT_TRUE(m.Image1->isHidden());
}

// A window that cannot work tells why and unloads itself during its load: the main menu
// stays in front, in the mode it was in, with the arrow pointer.
TEST_F(AppTest, WindowClosingItselfDuringItsLoadLeavesTheMenuInFront)
{
    struct Case
    {
        const char *window;
        int button;
        bool advancedAfter;
    };
    for (const Case &c : {Case{"FRMCENSUSDATA", 0, true}, Case{"FRMREPORTSMENU", 2, true},
                          Case{"FRMREFBOOK", 4, false}}) {
        // Each pass gives the window a fresh log set to refuse, so it shows its box and unloads
        // during Form_Load.
        FakeWindowLog &log = fake(c.window);
        log.refuse = true;
        FRMMAINMENU &m = load_menu();
        m.CMDMAINMENU[2]->click();
        dlg_->answer(ui::vbOK);
        m.CMDMAINMENU[c.button]->click();
        EXPECT_EQ(log.loads, 1) << c.window;
        // FORMATDATE is not called on a window that unloaded during its load.
        EXPECT_EQ(log.formatDateCalls, 0) << c.window;
        EXPECT_TRUE(m.isVisible()) << c.window;
        EXPECT_EQ(ui::mouse_pointer(), ui::vbDefault) << c.window;
        // Census and reports leave the menu in advanced mode; the reference book press leaves it
        // in basic mode even when the book refuses.
        EXPECT_EQ(advanced(m), c.advancedAfter) << c.window;
        EXPECT_TRUE(dlg_->showed_exactly({"Cannot work without data."})) << c.window;
        // Clears the recorded boxes so the next case checks only its own.
        dlg_->forget();
    }
}

TEST_F(AppTest, WindowsNotYetBuiltOpenNothing)
{
    FRMMAINMENU &m = load_menu();
    // Registers factories that return nullptr; each button must then leave the menu visible with
    // the default pointer.
    for (const char *name : {"FRMCENSUSDATA", "FRMREFDATA", "FRMREPORTSMENU", "FRMREFBOOK"})
        ui::register_form(name, [] { return nullptr; });
    m.CMDMAINMENU[2]->click();
    // Button 3 is left out because it asks to quit.
    for (int button : {0, 1, 2, 4}) {
        m.CMDMAINMENU[button]->click();
        EXPECT_TRUE(m.isVisible()) << button;
        EXPECT_EQ(ui::mouse_pointer(), ui::vbDefault) << button;
    }
}

TEST_F(AppTest, CensusHintShowsWhileTheIntroductionIsOn)
{
    store("INTRO", "SHOW", "Y");
    FRMMAINMENU &m = load_menu();
    m.CMDMAINMENU[2]->click();
    // OK for the hint box, which shows because the introduction is on.
    dlg_->answer(ui::vbOK);
    m.CMDMAINMENU[0]->click();
    ASSERT_EQ(dlg_->shown().size(), 1u);
    EXPECT_EQ(dlg_->last().title, "DATA ENTRY HINT");
    EXPECT_TRUE(dlg_->last().text.startsWith("Remember, in the data entry forms, if existing records"));
    EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
}

TEST_F(AppTest, ReferenceDataButtonHidesTheMenu)
{
    FakeWindowLog &refdata = fake("FRMREFDATA");
    FRMMAINMENU &m = load_menu();
    m.CMDMAINMENU[2]->click();
    m.CMDMAINMENU[1]->click();
    EXPECT_EQ(refdata.loads, 1);
    // The reference data window hides the menu while open, like the others.
    EXPECT_FALSE(m.isVisible());
}

TEST_F(AppTest, ExitAsksFirst)
{
    FRMMAINMENU &m = load_menu();
    // No keeps the program running; the focus then sits on the fifth button.
    dlg_->expect("Do you really want to\r\nquit the application?", "END SESSION?", ui::vbNo);
    m.CMDMAINMENU[3]->click();
    // The exit box asks with the question icon and Yes and No buttons.
    EXPECT_EQ(dlg_->last().style, ui::vbQuestion | ui::vbYesNo);
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.focusWidget(), m.CMDMAINMENU[4]);

    // The menu item asks too. The end is run from the handler itself: the tests' end throws,
    // and an exception must not pass through a Qt signal.
    dlg_->expect("Do you really want to\r\nquit the application?", "END SESSION?", ui::vbNo);
    m.MNUEXIT->trigger();
    EXPECT_TRUE(m.isVisible());
    dlg_->expect("Do you really want to\r\nquit the application?", "END SESSION?", ui::vbYes);
    EXPECT_THROW(m.MNUEXIT_Click(), ProgramEnded);
}

TEST_F(AppTest, ClockShowsDayMonthYearAndTwelveHourTime)
{
    // 13:04:09 becomes 1:04:09 PM and midnight becomes 12:00:00 AM; the day carries no leading
    // zero and the month is spelled out.
    EXPECT_EQ(app::clock_text(QDateTime(QDate(2000, 1, 5), QTime(13, 4, 9))), "5 January 2000 1:04:09 PM");
    EXPECT_EQ(app::clock_text(QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0))),
              "31 December 1999 12:00:00 AM");
}

TEST_F(AppTest, TutorialCaptionSurvivesBothModeSwitches)
{
    FRMMAINMENU &m = load_menu();
    m.MNUTUTORIAL->trigger();
    EXPECT_EQ(m.LBLBRELMONDE2000->text(), "Tutorial is Now Active!");
    // Entering advanced mode, then the reference book press, which returns to basic mode, both
    // keep the tutorial caption.
    m.CMDMAINMENU[2]->click();
    EXPECT_EQ(m.LBLBRELMONDE2000->text(), "Tutorial is Now Active!");
    m.CMDMAINMENU[4]->click();
    EXPECT_EQ(m.LBLBRELMONDE2000->text(), "Tutorial is Now Active!");
}

// Each maintenance entry asks its own question first; No leaves everything as it was.
TEST_F(AppTest, MaintenanceEntriesAskBeforeTheyStart)
{
    FRMMAINMENU &m = load_menu();
    struct Case
    {
        QAction *entry;
        const char *title;
        const char *text;
    };
    const Case cases[] = {
        {m.MNU_TOOLS[0], "COMPACT DATABASE?",
         "This operation will compact the BRELMOND.DTB database file. Do you wish to continue?"},
        {m.MNU_TOOLS[1], "REPAIR DATABASE?",
         "This operation will repair the BRELMOND.DTB database file. Do you wish to continue?"},
        {m.MNU_REFBOOK_REPAIR, "REPAIR DATABASE?",
         "This operation will repair the BMREF.MDB database file. Do you wish to continue?"},
        {m.MNUBACKUP, "BACKUP DATABASE?", "Do you wish to back up your database now?"},
    };
    // Bytes of the database before any question; an unreadable file gives an empty array, which
    // the later comparison would catch.
    const QByteArray before = [&] {
        QFile f(folder_.file("BRELMOND.DTB"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const Case &c : cases) {
        dlg_->expect(c.text, c.title, ui::vbNo);
        c.entry->trigger();
        EXPECT_EQ(dlg_->last().title, c.title);
        // After each No, every main button is still enabled.
        for (QPushButton *b : m.CMDMAINMENU)
            EXPECT_TRUE(b->isEnabled()) << c.title;
    }
    EXPECT_EQ(dlg_->shown().size(), 4u);
    // Four questions in all, and the focus returns to the fifth button.
    EXPECT_EQ(m.focusWidget(), m.CMDMAINMENU[4]);
    QFile f(folder_.file("BRELMOND.DTB"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// Ctrl+Shift+Y anywhere in the window reaches the re-sequencing, which asks first.
TEST_F(AppTest, ResequencingChordReachesTheWindowBeforeItsControls)
{
    FRMMAINMENU &m = load_menu();
    // The window must be active for the chord to be delivered; focus sits on a button, so the
    // window has to catch the chord before that control does.
    QApplication::setActiveWindow(&m);
    m.CMDMAINMENU[4]->setFocus();
    dlg_->expect(QString("This function removes fractional numbers from the CLO field of the SPECIES "
                         "table, and renumbers all values as sequential whole numbers.  You should "
                         "backup your database before performing this function.  Are you sure you "
                         "want to continue.?"),
                 "RESEQUENCE THE SPECIES TABLE?", ui::vbNo);
    QTest::keyClick(m.CMDMAINMENU[4], Qt::Key_Y, Qt::ShiftModifier | Qt::ControlModifier);
    // Exactly one box: answering No stops the re-sequencing there.
    EXPECT_EQ(dlg_->shown().size(), 1u);
}

} // namespace
