// Help, About, the credits, the home page and the three items that explain an account.
#include "refbook_fixture.h"

#include "data/brelmond.h"
#include "data/version.h"
#include "sys/shell.h"
#include "ui/data_control.h"
#include "ui/help_window.h"

#include <QUrl>

using namespace BRELMOND;

TEST_F(RefBookTest, AboutEndsWithTheVersionText)
{
    refbook::FRMREFBOOK &b = open_book();
    dlg_->answer(ui::vbOK);
    b.MNUABOUT_Click();
    EXPECT_EQ(dlg_->last().title, "About the Plumevault");
    EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
    const data::VersionNumbers v = data::program_version();
    EXPECT_TRUE(dlg_->last().text.endsWith("\r\nVersion " + data::version_text(v.major, v.minor, v.revision)));
    EXPECT_EQ(b.BOOK_VERSION(), data::version_text(v.major, v.minor, v.revision));
    struct Case
    {
        int major, minor, revision;
        const char *text;
    };
    for (const Case &c : {Case{2, 5, 7, "2.05.007"}, Case{2, 12, 7, "2.12.007"}, Case{1, 0, 1234, "1.00.1234"}})
        EXPECT_EQ(data::version_text(c.major, c.minor, c.revision), c.text);
}

TEST_F(RefBookTest, SpeciesInformationOfTheAccountOnDisplay)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Osprey");
    dlg_->answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    b.MNUSPECINFO_Click(0);
    EXPECT_TRUE(dlg_->showed("TORVEL Software Secret: The outer toe of the Osprey can turn backward, so it "
                             "grips a fish with two toes in front and two behind.",
                             "DID YOU KNOW ...?", ui::vbInformation));
    b.MNUSPECINFO_Click(2);
    EXPECT_EQ(dlg_->last().title, "SPECIES STATUS");
    EXPECT_EQ(dlg_->last().text, field("STATUS").toString());
    b.MNUSPECINFO_Click(1);
    EXPECT_EQ(dlg_->last().title, "INTERPRETING BBS TREND DATA");
    EXPECT_TRUE(dlg_->last().text.endsWith("then its BBS trend is indicated as 'N/A'."));

    // An account without a status shows nothing.
    exec("BMREF.MDB", "UPDATE SPECIES SET STATUS = NULL WHERE KEY_ID = 1001");
    b.CMDNAVIGATE_Click(2);
    b.DTAQUELMAR->Refresh();
    dlg_->forget();
    b.MNUSPECINFO_Click(2);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(RefBookTest, CreditsNameTheirContents)
{
    refbook::FRMREFBOOK &b = open_book();
    dlg_->answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    b.MNUMORE1_Click();
    b.MNUMORE2_Click();
    b.MNUMORE3_Click();
    b.MNUMORE4_Click();
    ASSERT_EQ(dlg_->shown().size(), 4u);
    EXPECT_EQ(dlg_->shown()[0].text, "All species accounts in the Plumevault were written by TORVEL Software.");
    EXPECT_EQ(dlg_->shown()[0].title, "SPECIES ACCOUNTS");
    EXPECT_TRUE(dlg_->shown()[1].text.endsWith(
        ", and others.  When you play each song, the contributor's name is also displayed on the form."));
    EXPECT_EQ(dlg_->shown()[2].title, "SPECIES MAPS");
    EXPECT_TRUE(dlg_->shown()[3].text.contains("TORVEL Software"));
    EXPECT_EQ(dlg_->shown()[3].title, "SPECIES PHOTOGRAPHS");
}

TEST_F(RefBookTest, TheHomePageIsTheFixedAddress)
{
    QList<QUrl> opened;
    bool succeed = true;
    const sys::UrlOpener previous = sys::set_url_opener([&](const QUrl &url) {
        opened << url;
        return succeed;
    });
    refbook::FRMREFBOOK &b = open_book();
    exec("BMREF.MDB", "UPDATE SPECIES SET DESCRIPTION = 'file:///etc/passwd'");
    b.MNUACCESS_Click();
    EXPECT_TRUE(dlg_->showed_nothing());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().scheme(), "https");

    succeed = false;
    dlg_->expect("Error Opening Internet Site.", "REQUEST CANCELLED", ui::vbOK);
    b.MNUACCESS_Click();
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
    sys::set_url_opener(previous);
}

TEST_F(RefBookTest, TheEssaysOpenTheirHelpTopic)
{
    refbook::FRMREFBOOK &b = open_book();
    b.MNUESSAY_Click();
    ui::HelpWindow *help = ui::help_window(WINHELP_FILE);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->current_topic(), 980);
    b.MNUCONTENTS_Click();
    EXPECT_NE(help->current_topic(), 980);
    ui::WinHelp(&b, WINHELP_FILE, ui::HELP_QUIT, 0);
}
