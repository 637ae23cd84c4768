// The new-site wizard across its three windows: step 1 in the reference-data editor (the
// SITE row), step 2 in the site minor-areas window (its SITE_LOCATION rows, then the
// self-link), the optional step 3 in the site links window. Driven through the windows'
// own commands on a copy of the tutorial database, or of the shipped database with no
// sites at all.

#include "sites_fixture.h"

#include "raw_database.h"
#include "refdata/frmlinkdata.h"
#include "refdata/frmplacedata.h"
#include "refdata/frmrefdata.h"
#include "ui/bound_label.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/list_box.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace BRELMOND;
using refdata::FRMLINKDATA;
using refdata::FRMPLACEDATA;
using refdata::FRMREFDATA;

namespace {

const QString kAnother = QStringLiteral(
    "Do you wish to add another MINOR AREA record for this Site to the Site Location table?");
const QString kLinks = QStringLiteral("Do you wish to link this Site to another, pre-defined Site?");
const QString kConfirm = QStringLiteral(
    "Pressing \"Exit\" cancels the current operation of defining a new site!  Is that really what "
    "you want to do?");
const QString kMissingArea =
    QStringLiteral("A MINOR AREA must be specified before this record can be saved.");
const QString kAddHint = QStringLiteral(
    "To add a new link, select the name of the site to which the Current Site should be linked "
    "from the blue list box, then press \"OK\" to continue.");

class WizardTest : public SitesTest
{
protected:
    void register_editor() override
    {
        ui::register_form(QStringLiteral("FRMREFDATA"), [] { return new FRMREFDATA; });
        // As the main menu opens it.
        ed_ = qobject_cast<FRMREFDATA *>(ui::show_form(QStringLiteral("FRMREFDATA")));
        ASSERT_NE(ed_, nullptr);
    }

    FRMREFDATA &ed() { return *ed_; }
    static FRMPLACEDATA *places() { return FRMPLACEDATA::instance(); }
    static FRMLINKDATA *links() { return FRMLINKDATA::instance(); }

    // Step 1: a new site row on the editor's SITE table, typed and saved.
    void start_step1()
    {
        if (!NEW_SITE_MODE)
            ed().CMDADDNEW_Click(); // F2 on a saved site starts the wizard
        ASSERT_TRUE(NEW_SITE_MODE);
    }
    void save_step1(const QString &code, const QString &name)
    {
        start_step1();
        ed().TXT1->setText(code);
        ed().TXT2->setText(name);
        ed().CMDSAVE_Click();
    }

    // Step 2: a minor area picked.
    void pick_area(const QString &major, const QString &minor)
    {
        FRMPLACEDATA *w = places();
        ASSERT_NE(w, nullptr);
        w->CBOMAJOR->setListIndex(w->CBOMAJOR->SearchText(major));
        w->CBOMAJOR_SelChange();
        w->CBOMINOR->setListIndex(w->CBOMINOR->SearchText(minor));
        ASSERT_GE(w->CBOMINOR->ListIndex(), 0) << minor.toStdString();
    }
    // ... and saved, with the answers to "ADD ANOTHER RECORD?" and, after a No, to
    // "ADD 1 OR MORE LINKS?".
    void save_area(const QString &major, const QString &minor, int another, int links = 0)
    {
        pick_area(major, minor);
        dlg_->expect(kAnother, QStringLiteral("ADD ANOTHER RECORD?"), another);
        if (another == ui::vbNo)
            dlg_->expect(kLinks, QStringLiteral("ADD 1 OR MORE LINKS?"), links);
        places()->CMDSAVE_Click();
    }

    QString shown_site() { return ed().DTAREF->Recordset().Field(QStringLiteral("SITE_ID")).toString(); }

    // The editor is back in ordinary SITE editing.
    void expect_idle()
    {
        EXPECT_FALSE(NEW_SITE_MODE);
        EXPECT_TRUE(ed().isVisible());
        EXPECT_TRUE(ed().LBL6->isHidden());
        EXPECT_TRUE(ed().DTAREF->isEnabled());
        EXPECT_TRUE(ed().CMDADDNEW->isEnabled());
        EXPECT_TRUE(ed().MNUTABLES->menuAction()->isEnabled());
        EXPECT_TRUE(ed().CMDSITE_DETAILS[0]->isEnabled());
        EXPECT_FALSE(places() && places()->isVisible());
        EXPECT_FALSE(links() && links()->isVisible());
    }
    // The editor in step 1 on a fresh new row; the other tables stay open only while the
    // SITE table has no saved site.
    void expect_step1(bool tablesLocked = true)
    {
        EXPECT_TRUE(NEW_SITE_MODE);
        EXPECT_TRUE(ed().isVisible());
        EXPECT_EQ(ed().edit_mode(), int(dao::dbEditAdd));
        EXPECT_FALSE(ed().LBL6->isHidden());
        EXPECT_FALSE(ed().DTAREF->isEnabled());
        EXPECT_EQ(ed().MNUTABLES->menuAction()->isEnabled(), !tablesLocked);
        EXPECT_FALSE(ed().CMDSITE_DETAILS[1]->isEnabled());
        EXPECT_TRUE(ed().TXT1->text().isEmpty());
    }

    QPointer<FRMREFDATA> ed_;
};

class EmptyWizardTest : public WizardTest
{
protected:
    QString database_name() const override { return QStringLiteral("BRELMOND.DTB"); }
};

TEST_F(EmptyWizardTest, AnEmptySiteTableLoopsOnStep1AfterACancelInStep2)
{
    // The editor opens straight into step 1, with the other tables within reach.
    expect_step1(false);

    // Exit asks as it does outside the wizard; No keeps step 1.
    dlg_->expect(QStringLiteral("Do you wish to return to the Main Menu?"),
                 QStringLiteral("EXIT REFERENCE FORM?"), ui::vbNo);
    ed().CMDEXIT_Click();
    EXPECT_TRUE(ed().loaded());
    expect_step1(false);

    // A site cancelled in step 2 brings step 1 back at once.
    save_step1(QStringLiteral("HOME"), QStringLiteral("Back Garden"));
    ASSERT_TRUE(places() && places()->isVisible());
    EXPECT_FALSE(ed().isVisible());
    dlg_->expect(kConfirm, QStringLiteral("CONFIRM ACTION!"), ui::vbYes);
    places()->CMDEXIT_Click();
    EXPECT_EQ(dlg_->last().style, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2);
    EXPECT_EQ(count(QStringLiteral("SITE")), 0);
    EXPECT_FALSE(places()->isVisible());
    expect_step1(false);
}

// A new user's first site: a database with no areas at all when the editor opens, so the
// country, the major and the minor area are made through TABLES before the site.
class NoAreasWizardTest : public EmptyWizardTest
{
protected:
    void register_editor() override
    {
        exec_raw(QStringLiteral("DELETE FROM MINOR_AREA; DELETE FROM MAJOR_AREA; DELETE FROM COUNTRY;"));
        EmptyWizardTest::register_editor();
    }

    // A new row on the table on screen, typed and saved.
    void add_through_editor(const char *word, const QString &txt1, const QString &txt2,
                            const QString &parent, const QString &type)
    {
        ed().open_table(QString::fromLatin1(word));
        if (ed().edit_mode() != dao::dbEditAdd)
            ed().CMDADDNEW_Click();
        ASSERT_EQ(ed().edit_mode(), int(dao::dbEditAdd)) << word;
        ed().TXT1->setText(txt1);
        if (!txt2.isEmpty())
            ed().TXT2->setText(txt2);
        ed().CBOCOMBO->setListIndex(ed().CBOCOMBO->SearchText(parent));
        ASSERT_GE(ed().CBOCOMBO->ListIndex(), 0) << word << " " << parent.toStdString();
        if (!type.isEmpty()) {
            ed().CBOCOMBO1->setListIndex(ed().CBOCOMBO1->SearchText(type));
            ASSERT_GE(ed().CBOCOMBO1->ListIndex(), 0) << word << " " << type.toStdString();
        }
        ed().CMDSAVE_Click();
        ASSERT_EQ(ed().edit_mode(), int(dao::dbEditNone)) << word;
    }

    QStringList offered_majors()
    {
        QStringList names;
        for (int i = 0; i < places()->CBOMAJOR->ListCount(); ++i)
            names << places()->CBOMAJOR->List(i);
        return names;
    }
};

TEST_F(NoAreasWizardTest, AreasMadeInTheSameSessionAreOfferedInStep2)
{
    expect_step1(false);
    add_through_editor("COUNTRY", QStringLiteral("ISL"), QStringLiteral("Iceland"),
                       QStringLiteral("Europe"), {});
    add_through_editor("MAJOR", QStringLiteral("Westfjords"), {}, QStringLiteral("Iceland"),
                       QStringLiteral("Region"));
    add_through_editor("MINOR", QStringLiteral("Latrabjarg"), {}, QStringLiteral("Westfjords"),
                       QStringLiteral("Nature Preserve"));
    ASSERT_TRUE(dlg_->showed_nothing());

    // Back to the sites: still none saved, so step 1 starts on its own.
    ed().MNUSITES_Click();
    expect_step1(false);
    save_step1(QStringLiteral("LATRA"), QStringLiteral("Latrabjarg Cliffs"));
    ASSERT_TRUE(places() && places()->isVisible());
    EXPECT_EQ(offered_majors(), QStringList{QStringLiteral("Westfjords")});

    // The refresh command reads the table again and keeps it.
    places()->MNUREFRESH_Click();
    EXPECT_EQ(offered_majors(), QStringList{QStringLiteral("Westfjords")});

    save_area(QStringLiteral("Westfjords"), QStringLiteral("Latrabjarg"), ui::vbNo, ui::vbNo);
    expect_idle();
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'LATRA'")), 1);
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'LATRA' AND SITE2 = 'LATRA'")), 1);

    // A major area added after step 2 was last open is offered the next time it opens.
    add_through_editor("MAJOR", QStringLiteral("Eastern Region"), {}, QStringLiteral("Iceland"),
                       QStringLiteral("Region"));
    add_through_editor("MINOR", QStringLiteral("Lake Myvatn"), {}, QStringLiteral("Eastern Region"),
                       QStringLiteral("Nature Preserve"));
    ed().MNUSITES_Click();
    save_step1(QStringLiteral("MYVA"), QStringLiteral("Myvatn Shore"));
    ASSERT_TRUE(places() && places()->isVisible());
    EXPECT_EQ(offered_majors(),
              (QStringList{QStringLiteral("Westfjords"), QStringLiteral("Eastern Region")}));
}

TEST_F(WizardTest, Step1ExitDiscardsTheTypedSiteSilently)
{
    const QString first = shown_site();
    start_step1();
    expect_step1();
    ed().TXT1->setText(QStringLiteral("NEWS"));
    ed().TXT2->setText(QStringLiteral("New Site"));

    ed().CMDEXIT_Click();

    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(count(QStringLiteral("SITE"), QStringLiteral("SITE_ID = 'NEWS'")), 0);
    expect_idle();
    EXPECT_EQ(ed().edit_mode(), int(dao::dbEditNone));
    EXPECT_EQ(shown_site(), first); // the first site of the editor's order
    EXPECT_TRUE(ed().loaded());
}

TEST_F(WizardTest, AStep1ExitTheDatabaseRefusesStillEndsTheWizard)
{
    start_step1();
    // Another program holds the file: the editor cannot read its sites again.
    RawDatabase other(DB_PATH);
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    dlg_->answer(ui::vbOK);
    ed().CMDEXIT_Click();
    other.exec(QStringLiteral("ROLLBACK"));

    EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD19"));
    EXPECT_TRUE(dlg_->last().text.startsWith(QStringLiteral("ERROR:  3050 "))) << dlg_->last().describe();
    // No half state: the flag and the locks agree.
    EXPECT_FALSE(NEW_SITE_MODE);
    EXPECT_TRUE(ed().LBL6->isHidden());
    EXPECT_TRUE(ed().MNUTABLES->menuAction()->isEnabled());
    EXPECT_TRUE(ed().DTAREF->isEnabled());
}

TEST_F(WizardTest, Step1SaveOpensStep2WithItsBannerAndLocks)
{
    save_step1(QStringLiteral("news"), QStringLiteral("New Site"));

    EXPECT_EQ(CURRENT_SITE_ID, QStringLiteral("NEWS"));
    EXPECT_EQ(count(QStringLiteral("SITE"), QStringLiteral("SITE_ID = 'NEWS'")), 1);
    EXPECT_FALSE(ed().isVisible());
    FRMPLACEDATA *w = places();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->LBL7->isHidden());
    EXPECT_TRUE(w->adding());
    EXPECT_EQ(w->LBLSITE_CODE->Caption(), QStringLiteral("NEWS"));
    EXPECT_EQ(w->LBLSITE_NAME->text(), QStringLiteral("New Site"));
    for (QWidget *locked : {static_cast<QWidget *>(w->DTAPLACE), static_cast<QWidget *>(w->CMDADDNEW),
                            static_cast<QWidget *>(w->CMDDELETE)})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    for (QAction *locked : {w->MNUADDNEW, w->MNUDELETE, w->MNUNEXT[0], w->MNUNEXT[1], w->MNUABANDON})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    EXPECT_TRUE(w->CMDSAVE->isEnabled());
    EXPECT_TRUE(w->CMDEXIT->isEnabled());
}

TEST_F(WizardTest, Step1RefusalsKeepStep1WithTheTypedValues)
{
    const int sites = count(QStringLiteral("SITE"));
    // A name missing.
    dlg_->expect(QStringLiteral("Values need to be entered in required fields before this record "
                                "can be saved."),
                 QStringLiteral("MISSING KEY VALUE(S)"), ui::vbOK);
    save_step1(QStringLiteral("NEWS"), QString());
    // A code that exists already.
    dlg_->expect(QStringLiteral("Duplicate Key in Index.  Please correct value."),
                 QStringLiteral("DUPLICATE KEY ERROR"), ui::vbOK);
    save_step1(QStringLiteral("BRIG"), QStringLiteral("Another Brigantine"));

    EXPECT_TRUE(NEW_SITE_MODE);
    EXPECT_TRUE(ed().isVisible());
    EXPECT_EQ(ed().edit_mode(), int(dao::dbEditAdd));
    EXPECT_FALSE(ed().LBL6->isHidden());
    EXPECT_EQ(ed().TXT2->text(), QStringLiteral("Another Brigantine"));
    EXPECT_EQ(places(), nullptr);
    EXPECT_EQ(count(QStringLiteral("SITE")), sites);
}

TEST_F(WizardTest, YesYesNoGivesThreeLocationsAndASelfLink)
{
    save_step1(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    save_area(QStringLiteral("New Jersey"), QStringLiteral("Cape May"), ui::vbYes);
    EXPECT_EQ(places()->CMDEXIT->text(), QStringLiteral("Step 3"));
    EXPECT_EQ(places()->MNUEXIT->text(), QStringLiteral("Step 3"));
    EXPECT_TRUE(places()->adding());
    save_area(QStringLiteral("New Jersey"), QStringLiteral("Atlantic"), ui::vbYes);
    save_area(QStringLiteral("Pennsylvania"), QStringLiteral("Berks"), ui::vbNo, ui::vbNo);

    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 3);
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE2 = 'NEWS'")), 1);
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'NEWS' AND SITE2 = 'NEWS'")), 1);
    for (const ShownBox &box : dlg_->shown())
        EXPECT_EQ(box.style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) << box.describe();
    expect_idle();
    EXPECT_EQ(shown_site(), QStringLiteral("NEWS")); // the editor shows the new site
    EXPECT_EQ(site_filter(QStringLiteral("NEWS")), QSet<QString>{QStringLiteral("NEWS")});
}

TEST_F(WizardTest, ExitAfterTheFirstSaveAsksAboutLinksAndKeepsTheSite)
{
    save_step1(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    save_area(QStringLiteral("New Jersey"), QStringLiteral("Cape May"), ui::vbYes);
    // A minor area chosen on the next row but not saved does not count either way.
    places()->CBOMAJOR->setListIndex(0);
    places()->CBOMAJOR_SelChange();
    places()->CBOMINOR->setListIndex(0);

    dlg_->expect(kLinks, QStringLiteral("ADD 1 OR MORE LINKS?"), ui::vbNo);
    places()->CMDEXIT_Click();

    EXPECT_EQ(dlg_->texts(), (QStringList{kAnother, kLinks}));
    EXPECT_EQ(count(QStringLiteral("SITE"), QStringLiteral("SITE_ID = 'NEWS'")), 1);
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 1);
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'NEWS' AND SITE2 = 'NEWS'")), 1);
    expect_idle();
}

TEST_F(WizardTest, ASaveRefusedInStep2AsksNothing)
{
    save_step1(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    dlg_->expect(kMissingArea, QStringLiteral("MISSING KEY VALUE"), ui::vbOK);
    places()->CMDSAVE_Click();
    EXPECT_EQ(dlg_->texts(), QStringList{kMissingArea});
    EXPECT_EQ(places()->CMDEXIT->text(), QStringLiteral("&Exit"));
    EXPECT_TRUE(places()->isVisible());
    EXPECT_TRUE(NEW_SITE_MODE);

    // After "ADD ANOTHER RECORD?" Yes, a refused save still leaves Exit to find the saved row.
    save_area(QStringLiteral("New Jersey"), QStringLiteral("Cape May"), ui::vbYes);
    dlg_->expect(kMissingArea, ui::vbOK);
    places()->CMDSAVE_Click();
    dlg_->expect(kLinks, ui::vbNo);
    places()->CMDEXIT_Click();
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 1);
    expect_idle();
}

TEST_F(WizardTest, CancelInStep2DeletesTheNewSite)
{
    const int sites = count(QStringLiteral("SITE"));
    save_step1(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    // A minor area chosen but not saved: the cancel question still comes.
    places()->CBOMAJOR->setListIndex(0);
    places()->CBOMAJOR_SelChange();
    places()->CBOMINOR->setListIndex(0);

    dlg_->expect(kConfirm, ui::vbNo);
    places()->CMDEXIT_Click();
    EXPECT_TRUE(places()->isVisible());
    EXPECT_EQ(count(QStringLiteral("SITE"), QStringLiteral("SITE_ID = 'NEWS'")), 1);

    dlg_->expect(kConfirm, ui::vbYes);
    places()->CMDEXIT_Click();
    EXPECT_EQ(count(QStringLiteral("SITE")), sites);
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 0);
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'NEWS' OR SITE2 = 'NEWS'")), 0);
    expect_idle();
    EXPECT_NE(shown_site(), QStringLiteral("NEWS"));
}

TEST_F(WizardTest, LinksThenExitLeavesOnlyTheSelfLink)
{
    save_step1(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    save_area(QStringLiteral("New Jersey"), QStringLiteral("Cape May"), ui::vbNo, ui::vbYes);

    // Step 3.
    ASSERT_NE(links(), nullptr);
    EXPECT_TRUE(links()->isVisible());
    EXPECT_FALSE(links()->LBL8->isHidden());
    EXPECT_FALSE(places()->isVisible());
    EXPECT_FALSE(ed().isVisible());
    EXPECT_TRUE(NEW_SITE_MODE);
    EXPECT_EQ(links()->LSTLINK1->ListCount(), 0); // the self-link is not listed
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'NEWS' AND SITE2 = 'NEWS'")), 1);

    links()->CMDEXIT_Click();
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'NEWS' OR SITE2 = 'NEWS'")), 1);
    expect_idle();
    EXPECT_EQ(shown_site(), QStringLiteral("NEWS"));
}

TEST_F(WizardTest, ALinkAddedInStep3MakesTheEnclosingSiteStandForTheNewOne)
{
    save_step1(QStringLiteral("NEWS"), QStringLiteral("South Cape Meadows"));
    save_area(QStringLiteral("New Jersey"), QStringLiteral("Cape May"), ui::vbNo, ui::vbYes);

    dlg_->expect(kAddHint, ui::vbOK);
    links()->CMDADDNEW_Click();
    for (int i = 0; i < links()->LSTLINK2->ListCount(); ++i)
        if (links()->LSTLINK2->List(i).endsWith(QStringLiteral("***CAPE")))
            links()->LSTLINK2->setListIndex(i);
    links()->CMDOK_Click();
    links()->CMDEXIT_Click();

    EXPECT_EQ(site_filter(QStringLiteral("CAPE")),
              (QSet<QString>{QStringLiteral("CAPE"), QStringLiteral("CMPT"), QStringLiteral("HIGBE"),
                             QStringLiteral("NEWS")}));
    EXPECT_EQ(site_filter(QStringLiteral("NEWS")), QSet<QString>{QStringLiteral("NEWS")});
    expect_idle();
}

TEST_F(WizardTest, ASelfLinkThatCannotBeWrittenUndoesTheSite)
{
    exec_raw(QStringLiteral("CREATE TRIGGER NO_LINK_INSERT BEFORE INSERT ON LINK "
                            "BEGIN SELECT RAISE(ABORT, 'no new links'); END;"));
    save_step1(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    save_area(QStringLiteral("New Jersey"), QStringLiteral("Cape May"), ui::vbYes);
    pick_area(QStringLiteral("New Jersey"), QStringLiteral("Atlantic"));
    dlg_->expect(kAnother, ui::vbNo).expect(kLinks, ui::vbNo).answer(ui::vbOK);
    places()->CMDSAVE_Click();

    EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD8"));
    EXPECT_TRUE(dlg_->last().text.startsWith(QStringLiteral("ERROR:  3317 "))) << dlg_->last().describe();
    // Nothing half made stays: the site goes with the locations it had.
    EXPECT_EQ(count(QStringLiteral("SITE"), QStringLiteral("SITE_ID = 'NEWS'")), 0);
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 0);
    expect_idle();
}

TEST_F(WizardTest, AStep2ThatCannotOpenUndoesTheSite)
{
    exec_raw(QStringLiteral("DROP TABLE SITE_LOCATION"));
    dlg_->answer(ui::vbOK);
    save_step1(QStringLiteral("NEWS"), QStringLiteral("New Site"));

    EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD8"));
    EXPECT_TRUE(dlg_->last().text.startsWith(QStringLiteral("ERROR:  3078 "))) << dlg_->last().describe();
    EXPECT_EQ(count(QStringLiteral("SITE"), QStringLiteral("SITE_ID = 'NEWS'")), 0);
    EXPECT_FALSE(places() && places()->isVisible());
    expect_idle();
}

TEST_F(WizardTest, ACancelTheDatabaseRefusesKeepsStep2)
{
    save_step1(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    add_census(QStringLiteral("NEWS")); // a census now uses the site, so it cannot be deleted

    dlg_->expect(kConfirm, ui::vbYes).answer(ui::vbOK);
    places()->CMDEXIT_Click();

    EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD8"));
    EXPECT_TRUE(dlg_->last().text.startsWith(QStringLiteral("ERROR:  3200 "))) << dlg_->last().describe();
    EXPECT_EQ(count(QStringLiteral("SITE"), QStringLiteral("SITE_ID = 'NEWS'")), 1);
    EXPECT_TRUE(NEW_SITE_MODE);
    EXPECT_TRUE(places()->isVisible());
    EXPECT_FALSE(ed().isVisible());

    // The site can still be finished.
    save_area(QStringLiteral("New Jersey"), QStringLiteral("Cape May"), ui::vbNo, ui::vbNo);
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'NEWS' AND SITE2 = 'NEWS'")), 1);
    expect_idle();
}

TEST_F(WizardTest, SiteDetailButtonsAreGuardedWhileEditing)
{
    // While adding a record: nothing happens.
    start_step1();
    ed().CMDSITE_DETAILS_Click(0);
    EXPECT_EQ(places(), nullptr);
    ed().CMDEXIT_Click(); // back to ordinary site editing
    expect_idle();

    // With an unsaved change: refused.
    ed().TXT2->setText(QStringLiteral("Renamed"));
    dlg_->expect(QStringLiteral("The current record has been changed.  Changes should be saved before "
                                "accessing other tables."),
                 QStringLiteral("ACCESS DENIED"), ui::vbOK);
    ed().CMDSITE_DETAILS_Click(1);
    EXPECT_EQ(links(), nullptr);
    EXPECT_TRUE(ed().isVisible());
    ed().MNUABANDON_Click();

    // On another table: nothing happens.
    ed().open_table(QStringLiteral("FAMILY"));
    ed().CMDSITE_DETAILS_Click(0);
    EXPECT_EQ(places(), nullptr);
    ed().open_table(QStringLiteral("SITE"));

    // Otherwise each button opens its window for the site on display, and Exit comes back.
    const QString site = shown_site();
    ed().CMDSITE_DETAILS_Click(0);
    ASSERT_NE(places(), nullptr);
    EXPECT_TRUE(places()->isVisible());
    EXPECT_TRUE(places()->LBL7->isHidden());
    EXPECT_EQ(CURRENT_SITE_ID, site);
    EXPECT_FALSE(ed().isVisible());
    places()->CMDEXIT_Click();
    EXPECT_TRUE(ed().isVisible());

    ed().CMDSITE_DETAILS_Click(1);
    ASSERT_NE(links(), nullptr);
    EXPECT_TRUE(links()->isVisible());
    EXPECT_TRUE(links()->LBL8->isHidden());
    links()->CMDEXIT_Click();
    expect_idle();
    EXPECT_EQ(shown_site(), site);
}

TEST_F(WizardTest, TheEditorsUnloadTakesTheSiteWindowsWithIt)
{
    ed().CMDSITE_DETAILS_Click(0);
    places()->CMDEXIT_Click();
    ed().CMDSITE_DETAILS_Click(1);
    links()->CMDEXIT_Click();
    ASSERT_NE(places(), nullptr);
    ASSERT_NE(links(), nullptr);

    ed().Unload();
    EXPECT_EQ(places(), nullptr);
    EXPECT_EQ(links(), nullptr);
    EXPECT_FALSE(MINOR_AREAS_BY_MAJOR_RS);
}

} // namespace
