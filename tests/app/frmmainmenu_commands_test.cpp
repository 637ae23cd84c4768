// The main menu's commands: version and About, introduction, life-list total, tutorial.
#include "app_fixture.h"

#include "ui/picture.h"
#include "data/version.h"
#include "data/brelmond.h"
#include "db/dao.h"
#include "sys/shell.h"
#include "ui/help_window.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

namespace {

using app::FRMMAINMENU;

// Each case traces the padding: minor goes to two digits and revision to three, so 2, 5, 7 gives
// "2.05.007". Wider values such as 123 and 4567 pass as they are, and major is never padded, so 10
// stays "10".
TEST(VersionText, MinorHasTwoDigitsAtLeastAndRevisionThree)
{
    struct Case
    {
        int major, minor, revision;
        const char *text;
    };
    for (const Case &c : {Case{2, 5, 7, "2.05.007"}, Case{1, 0, 0, "1.00.000"},
                          Case{3, 123, 4567, "3.123.4567"}, Case{10, 10, 10, "10.10.010"}})
        EXPECT_EQ(data::version_text(c.major, c.minor, c.revision), c.text);
}

TEST_F(AppTest, VersionIsTheSameOnEveryCall)
{
    FRMMAINMENU &m = load_menu();
    // Read twice to show that repeated calls agree, then matched against the text built from
    // program_version, so the menu reports the data layer's numbers.
    const QString version = m.GETMYVERSION();
    EXPECT_EQ(m.GETMYVERSION(), version);
    const data::VersionNumbers v = data::program_version();
    EXPECT_EQ(version, data::version_text(v.major, v.minor, v.revision));
}

TEST_F(AppTest, AboutBoxText)
{
    FRMMAINMENU &m = load_menu();
    // Scripts the OK reply for the About box before the entry is triggered.
    dlg_->answer(ui::vbOK);
    m.MNUABOUT->trigger();
    ASSERT_EQ(dlg_->shown().size(), 1u);
    const ShownBox &box = dlg_->last();
    EXPECT_EQ(box.title, "About the Plumevault");
    EXPECT_EQ(box.icon(), ui::vbInformation);
    // The box's lines are joined with CR LF, so splitting on it yields the program line first, a
    // blank second line and the version line last.
    const QStringList lines = box.text.split("\r\n");
    EXPECT_EQ(lines.first(), "TORVEL SOFTWARE'S Plumevault!");
    EXPECT_TRUE(lines.at(1).isEmpty());
    EXPECT_EQ(lines.last(), "Version " + m.GETMYVERSION());
}

TEST_F(AppTest, IntroductionToggleIsSavedAndShowsThePictureInBasicModeOnly)
{
    // Starts with the introduction shown, so the first toggle hides it and stores N.
    store("INTRO", "SHOW", "Y");
    FRMMAINMENU &m = load_menu();

    m.MNUINTRO->trigger();
    EXPECT_TRUE(m.Label1->isHidden());
    EXPECT_FALSE(m.Image1->isHidden());
    EXPECT_EQ(m.MNUINTRO->text(), "Show &Introductory Message");
    EXPECT_EQ(stored("INTRO", "SHOW"), "N");

    m.MNUINTRO->trigger();
    EXPECT_FALSE(m.Label1->isHidden());
    EXPECT_TRUE(m.Image1->isHidden());
    EXPECT_EQ(m.MNUINTRO->text(), "Hide &Introductory Message");
    EXPECT_EQ(stored("INTRO", "SHOW"), "Y");

    // The press switches to advanced mode; there the toggle hides the text but no picture appears,
    // since the picture belongs to basic mode only.
    m.CMDMAINMENU[2]->click();
    m.MNUINTRO->trigger();
    EXPECT_TRUE(m.Label1->isHidden());
    EXPECT_TRUE(m.Image1->isHidden());
    EXPECT_EQ(stored("INTRO", "SHOW"), "N");
}

class LifeListTest : public AppTest
{
protected:
    int lifers(const QString &file)
    {
        // COUNT(*) always returns one row, so the value is never null here.
        return query_value(file, "SELECT COUNT(*) FROM SPECIES WHERE LIFER = 'Y'").toInt();
    }
    // Puts one more species of the file on the life list.
    void add_lifer(const QString &file)
    {
        auto db = open_db(file);
        // A dynaset lets the first species not yet on the list be edited; the assert stops the
        // test if every species is already a lifer.
        auto rs = db->OpenRecordset("SELECT * FROM SPECIES WHERE LIFER = 'N'", dao::RecordsetType::Dynaset);
        ASSERT_FALSE(rs->Eof());
        rs->Edit();
        rs->SetField("LIFER", "Y");
        rs->Update();
        rs->Close();
        db->Close();
    }
};

TEST_F(LifeListTest, TotalIsCountedEachTimeTheDisplayIsSwitchedOn)
{
    FRMMAINMENU &m = load_menu();
    // Counted before the display is switched on, to compare with the total it shows.
    const int before = lifers("BRELMOND.DTB");

    m.MNULL->trigger();
    EXPECT_TRUE(m.MNULL->isChecked());
    EXPECT_TRUE(BRELMOND::LIFE_LIST_SHOWN);
    EXPECT_EQ(BRELMOND::LIFE_LIST_TOTAL, before);
    EXPECT_FALSE(m.LBLLIFELIST->isHidden());
    EXPECT_EQ(m.LBLLIFELIST->text(), QString("Life List Total: %1").arg(before));
    // The count opens the database around its one query only.
    EXPECT_EQ(dao::Workspace::Default().OpenDatabaseCount(), 0);
    EXPECT_FALSE(BRELMOND::SIGHTING_DB);

    m.MNULL->trigger();
    EXPECT_FALSE(m.MNULL->isChecked());
    EXPECT_FALSE(BRELMOND::LIFE_LIST_SHOWN);
    EXPECT_TRUE(m.LBLLIFELIST->isHidden());

    // A lifer added while the total is hidden shows up as before + 1 on the next switch-on, so the
    // total cannot be a value remembered from the first count.
    add_lifer("BRELMOND.DTB");
    m.MNULL->trigger();
    EXPECT_EQ(m.LBLLIFELIST->text(), QString("Life List Total: %1").arg(before + 1));
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(LifeListTest, TutorialSwitchesTheNextWindowsDatabaseAndTheShownTotal)
{
    add_lifer("TUTORIAL.DTB"); // the two totals differ
    ASSERT_NE(lifers("TUTORIAL.DTB"), lifers("BRELMOND.DTB"));
    const auto shown = [](int total) { return QString("Life List Total: %1").arg(total); };
    FakeWindowLog &reports = fake("FRMREPORTSMENU");
    FRMMAINMENU &m = load_menu();
    m.MNULL->trigger();
    EXPECT_EQ(m.LBLLIFELIST->text(), shown(lifers("BRELMOND.DTB")));

    m.MNUTUTORIAL->trigger();
    EXPECT_TRUE(m.MNUTUTORIAL->isChecked());
    EXPECT_EQ(m.MNUTUTORIAL->text(), "End Brelmonde Tutorial");
    EXPECT_EQ(BRELMOND::DB_PATH, folder_.file("TUTORIAL.DTB"));
    EXPECT_EQ(m.LBLBRELMONDE2000->text(), "Tutorial is Now Active!");
    // The tutorial disables the compact, repair, reference book repair and backup entries, and
    // ending it enables them again below.
    for (QAction *entry : {m.MNU_TOOLS[0], m.MNU_TOOLS[1], m.MNU_REFBOOK_REPAIR, m.MNUBACKUP})
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
    // The total on display is recounted from the database now open, which stays closed.
    EXPECT_EQ(m.LBLLIFELIST->text(), shown(lifers("TUTORIAL.DTB")));
    EXPECT_EQ(BRELMOND::LIFE_LIST_TOTAL, lifers("TUTORIAL.DTB"));
    EXPECT_EQ(dao::Workspace::Default().OpenDatabaseCount(), 0);

    // The first press enters advanced mode; the second opens the reports window, whose log caught
    // the database path at its load.
    m.CMDMAINMENU[2]->click();
    m.CMDMAINMENU[2]->click();
    EXPECT_EQ(reports.dbPathAtLoad, folder_.file("TUTORIAL.DTB"));

    // Shown again as if the reports window had returned, before the tutorial is ended.
    m.show();
    add_lifer("BRELMOND.DTB"); // a count kept from before the tutorial would miss it
    m.MNUTUTORIAL->trigger();
    EXPECT_FALSE(m.MNUTUTORIAL->isChecked());
    EXPECT_EQ(m.MNUTUTORIAL->text(), "Start Brelmonde Tutorial");
    EXPECT_EQ(BRELMOND::DB_PATH, folder_.file("BRELMOND.DTB"));
    EXPECT_EQ(m.LBLBRELMONDE2000->text(), "TORVEL Brelmonde 2000 Bird Sighting Database Menu Options:");
    for (QAction *entry : {m.MNU_TOOLS[0], m.MNU_TOOLS[1], m.MNU_REFBOOK_REPAIR, m.MNUBACKUP})
        EXPECT_TRUE(entry->isEnabled());
    EXPECT_EQ(m.LBLLIFELIST->text(), shown(lifers("BRELMOND.DTB")));
    EXPECT_EQ(BRELMOND::LIFE_LIST_TOTAL, lifers("BRELMOND.DTB"));
    EXPECT_EQ(dao::Workspace::Default().OpenDatabaseCount(), 0);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(LifeListTest, TutorialCountsNothingWhileTheTotalIsNotOnDisplay)
{
    FRMMAINMENU &m = load_menu();
    // Starting the tutorial with the total hidden runs no count, and SIGHTING_DB stays unset.
    m.MNUTUTORIAL->trigger();
    EXPECT_TRUE(m.LBLLIFELIST->isHidden());
    EXPECT_FALSE(BRELMOND::SIGHTING_DB);

    // Switched on in the tutorial, the total is the tutorial's.
    m.MNULL->trigger();
    EXPECT_EQ(m.LBLLIFELIST->text(), QString("Life List Total: %1").arg(lifers("TUTORIAL.DTB")));
    // Switching the total off before ending the tutorial leaves it hidden afterwards, with
    // LIFE_LIST_SHOWN false.
    m.MNULL->trigger();
    m.MNUTUTORIAL->trigger();
    EXPECT_TRUE(m.LBLLIFELIST->isHidden());
    EXPECT_FALSE(BRELMOND::LIFE_LIST_SHOWN);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(AppTest, MissingTutorialDatabaseChangesNothing)
{
    // Without the tutorial file, the start shows the critical box and leaves the path, the
    // caption, the check mark and the backup entry as they were.
    ASSERT_TRUE(QFile::remove(folder_.file("TUTORIAL.DTB")));
    FRMMAINMENU &m = load_menu();
    dlg_->expect("The TUTORIAL.DTB file was not found; unable to start Tutorial.", "DATABASE NOT FOUND",
                 ui::vbOK);
    m.MNUTUTORIAL->trigger();
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
    EXPECT_FALSE(m.MNUTUTORIAL->isChecked());
    EXPECT_EQ(BRELMOND::DB_PATH, folder_.file("BRELMOND.DTB"));
    EXPECT_EQ(m.LBLBRELMONDE2000->text(), "Welcome to the Plumevault!");
    EXPECT_TRUE(m.MNUBACKUP->isEnabled());
}

// Swaps the system URL opener for one that records each URL and returns openerWorks_, and puts the
// previous opener back in the destructor.
class DocumentsTest : public AppTest
{
protected:
    DocumentsTest()
    {
        previous_ = sys::set_url_opener([this](const QUrl &url) {
            opened_.push_back(url);
            return openerWorks_;
        });
    }
    ~DocumentsTest() override { sys::set_url_opener(previous_); }

    void ship(const QString &name)
    {
        // Writes placeholder content so the document exists in the program folder; a failed open
        // ends only this helper, not the test.
        QFile f(folder_.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("document");
    }

    std::vector<QUrl> opened_;
    bool openerWorks_ = true;
    sys::UrlOpener previous_;
};

TEST_F(DocumentsTest, EachEntryOpensItsDocumentAndSaysWhereToPrintIt)
{
    struct Case
    {
        const char *file;
        const char *name;
        const char *title;
    };
    const Case cases[3] = {
        {"TUTORIAL.HTM", "Tutorial", "READY TO PRINT TUTORIAL"},
        {"Brelmonde 2000 User's Manual.htm", "User's Manual", "READY TO PRINT USER'S MANUAL"},
        {"Summary and Key Steps of Data Entry.htm", "Summary", "READY TO PRINT SUMMARY OF KEY STEPS"},
    };
    FRMMAINMENU &m = load_menu();
    // Each file is shipped just before its entry runs, and opened_ must grow by exactly one per
    // entry, holding i + 1 URLs after entry i.
    for (int i = 0; i < 3; ++i) {
        ship(cases[i].file);
        dlg_->expect(QString("Switch to the word processing application (it should be minimized on "
                             "your task bar) to print the %1 out to your printer.")
                         .arg(cases[i].name),
                     cases[i].title, ui::vbOK);
        m.MNUPRINTDOC[i]->trigger();
        ASSERT_EQ(opened_.size(), size_t(i + 1));
        EXPECT_EQ(opened_.back(), QUrl::fromLocalFile(folder_.file(cases[i].file)));
        EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
    }
}

TEST_F(DocumentsTest, DocumentThatCannotBeOpenedIsReported)
{
    FRMMAINMENU &m = load_menu();
    // With the file gone, the opener is never called and the error box shows instead.
    QFile::remove(folder_.file("TUTORIAL.HTM"));
    dlg_->expect("Error Opening File.", "REQUEST CANCELLED", ui::vbOK);
    m.MNUPRINTDOC[0]->trigger();
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);

    ship("TUTORIAL.HTM");
    // With the file back but the opener reporting failure, the opener is called once and the same
    // error box appears.
    openerWorks_ = false;
    dlg_->expect("Error Opening File.", "REQUEST CANCELLED", ui::vbOK);
    m.MNUPRINTDOC[0]->trigger();
    EXPECT_EQ(opened_.size(), 1u);
}

// The help entries open the program's own help file; ending the program closes it.
TEST_F(AppTest, HelpEntriesShowContentsIndexAndHelpOnHelp)
{
    FRMMAINMENU &m = load_menu();
    const QString file = folder_.file("BRELMOND.HLP");
    EXPECT_EQ(BRELMOND::WINHELP_FILE, file);
    EXPECT_EQ(ui::help_file(), file);

    m.MNUCONTENTS->trigger();
    ui::HelpWindow *help = ui::help_window(file);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // Contents selects the first tab on a real topic; Index then selects the second tab of the
    // same window rather than opening another.
    EXPECT_EQ(help->tabs()->currentIndex(), 0);
    EXPECT_GT(help->current_topic(), 0);

    m.MNUSEARCH->trigger();
    EXPECT_EQ(ui::help_window(file), help);
    EXPECT_EQ(help->tabs()->currentIndex(), 1);

    m.MNUHOW->trigger();
    EXPECT_EQ(help->current_topic(), ui::HelpWindow::kHelpOnHelp);
    EXPECT_TRUE(dlg_->showed_nothing());

    // Yes ends the program, and that end also closes the help window for this file.
    dlg_->expect("Do you really want to\r\nquit the application?", "END SESSION?", ui::vbYes);
    EXPECT_THROW(m.CMDMAINMENU_Click(3), ProgramEnded); // the handler: no exception through a signal
    EXPECT_EQ(ui::help_window(file), nullptr);
}

} // namespace
