// Help, About, the credits, the home page and the three items that explain an account.
#include "refbook_fixture.h"

#include "data/brelmond.h"
#include "data/version.h"
#include "refbook/refbook_queries.h"
#include "sys/shell.h"
#include "ui/data_control.h"
#include "ui/help_window.h"

#include <QGuiApplication>
#include <QScreen>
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
    // The About text must close with a line break and "Version" followed by the program's
    // formatted version number.
    EXPECT_TRUE(dlg_->last().text.endsWith("\r\nVersion " + data::version_text(v.major, v.minor, v.revision)));
    EXPECT_EQ(b.BOOK_VERSION(), data::version_text(v.major, v.minor, v.revision));
    struct Case
    {
        int major, minor, revision;
        const char *text;
    };
    // In these cases the minor number is padded to two digits and the revision to three; a wider
    // revision such as 1234 is kept whole.
    for (const Case &c : {Case{2, 5, 7, "2.05.007"}, Case{2, 12, 7, "2.12.007"}, Case{1, 0, 1234, "1.00.1234"}})
        EXPECT_EQ(data::version_text(c.major, c.minor, c.revision), c.text);
}

TEST_F(RefBookTest, SpeciesInformationOfTheAccountOnDisplay)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Osprey");
    // Queues one OK answer for each of the three messages the three items below show.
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
    // Moving the record and refreshing the data control brings back the account whose status was
    // just set to NULL.
    b.CMDNAVIGATE_Click(2);
    b.DTAQUELMAR->Refresh();
    // Forgets the messages shown so far, so showed_nothing judges only the next call.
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
    EXPECT_EQ(dlg_->shown()[0].text,
              "All species accounts in the Plumevault were written by TORVEL Software.");
    EXPECT_EQ(dlg_->shown()[0].title, "SPECIES ACCOUNTS");
    EXPECT_TRUE(dlg_->shown()[1].text.endsWith(
        ", and others.  When you play each song, the contributor's name is also displayed on the form."));
    EXPECT_EQ(dlg_->shown()[2].title, "SPECIES MAPS");
    EXPECT_TRUE(dlg_->shown()[3].text.contains("TORVEL Software"));
    EXPECT_EQ(dlg_->shown()[3].title, "SPECIES PHOTOGRAPHS");
}

// The contributors the credits name are exactly those the sample book's songs and pictures
// credit: nobody named who appears on no song or picture, nobody credited who is not named.
TEST_F(RefBookTest, TheCreditsNameTheContributorsOfTheSongsAndPictures)
{
    refbook::FRMREFBOOK &b = open_book();
    const struct
    {
        const char *title;
        // A pointer to the member handler for the credit item, called through the book below.
        void (refbook::FRMREFBOOK::*command)();
        const char *lead;
        const char *tail;
        const char *table;
        QString (*credit)(const QVariant &);
    } cases[] = {
        {"SPECIES SONGS", &refbook::FRMREFBOOK::MNUMORE2_Click,
         "Songs featured in the Plumevault are provided courtesy of ",
         ", and others.  When you play each song, the contributor's name is also displayed on the form.",
         "SONG_INDEX", &refbook::song_credit},
        {"SPECIES PHOTOGRAPHS", &refbook::FRMREFBOOK::MNUMORE4_Click,
         "Photographs featured in the Plumevault are provided by ",
         ", and other contributors.  The name of each photograph's contributor is shown beneath it "
         "in the field viewer.",
         "IMAGE_INDEX", &refbook::photo_credit},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        dlg_->answer(ui::vbOK);
        (b.*c.command)();
        EXPECT_EQ(dlg_->last().title, c.title);
        const QString text = dlg_->last().text;
        ASSERT_TRUE(text.startsWith(c.lead)) << text.toStdString();
        ASSERT_TRUE(text.endsWith(c.tail)) << text.toStdString();
        // Cuts the names out from between the fixed lead and tail and splits them on ", ": a
        // middle of "A, B, TORVEL Software" gives three names.
        QStringList named = text.mid(qsizetype(strlen(c.lead)), text.size() - qsizetype(strlen(c.lead))
                                                                    - qsizetype(strlen(c.tail)))
                                .split(QStringLiteral(", "));
        EXPECT_TRUE(named.contains("TORVEL Software"));

        // Every credit line of a known code starts with its contributor's name.
        const QStringList codes =
            value_in("BMREF.MDB",
                     QStringLiteral("SELECT GROUP_CONCAT(DISTINCT COPYRIGHT) FROM %1").arg(c.table))
                .toString()
                .split(QLatin1Char(','));
        QStringList credited;
        for (const QString &code : codes) {
            const QString line = c.credit(code);
            // A credit function that returns the code unchanged marks an unknown code, so that
            // code is skipped. Otherwise the text before the first ", " is the contributor, added
            // once however many codes name them.
            if (line != code && !credited.contains(line.section(QStringLiteral(", "), 0, 0)))
                credited << line.section(QStringLiteral(", "), 0, 0);
        }
        // Both lists are sorted so the check ignores the order in which names appear in the
        // message.
        named.sort();
        credited.sort();
        EXPECT_EQ(named, credited);
    }
}

TEST_F(RefBookTest, TheHomePageIsTheFixedAddress)
{
    QList<QUrl> opened;
    bool succeed = true;
    // Installs a recording opener whose result the test controls, and keeps the previous opener to
    // restore at the end.
    const sys::UrlOpener previous = sys::set_url_opener([&](const QUrl &url) {
        opened << url;
        return succeed;
    });
    refbook::FRMREFBOOK &b = open_book();
    // Puts a file URL into every account's description; the item must still open its own https
    // address and ignore it.
    exec("BMREF.MDB", "UPDATE SPECIES SET DESCRIPTION = 'file:///etc/passwd'");
    b.MNUACCESS_Click();
    EXPECT_TRUE(dlg_->showed_nothing());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().scheme(), "https");

    // Makes the opener report failure, which must bring up the critical "Error Opening Internet
    // Site." message.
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
    // The essay item opens topic 980, and Contents then moves the same help window to another
    // topic.
    EXPECT_EQ(help->current_topic(), 980);
    b.MNUCONTENTS_Click();
    EXPECT_NE(help->current_topic(), 980);
    // Closes the help window this test opened.
    ui::WinHelp(&b, WINHELP_FILE, ui::HELP_QUIT, 0);
}

// The help window opens whole on the screen, however it is opened, even on a screen narrower
// than the window would like.
TEST_F(RefBookTest, TheHelpWindowLiesWithinTheScreen)
{
    refbook::FRMREFBOOK &b = open_book();
    // The available geometry leaves out screen areas reserved by the desktop, such as panels.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        const char *item;
        void (refbook::FRMREFBOOK::*click)();
    } items[] = {{"Contents", &refbook::FRMREFBOOK::MNUCONTENTS_Click},
                 {"Search", &refbook::FRMREFBOOK::MNUSEARCH_Click},
                 {"How to", &refbook::FRMREFBOOK::MNUHOW_Click}};
    for (const auto &item : items) {
        SCOPED_TRACE(item.item);
        (b.*item.click)();
        ui::HelpWindow *help = ui::help_window(WINHELP_FILE);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        // frameGeometry includes the window decorations, so the whole framed window must fit on
        // the screen.
        EXPECT_TRUE(screen.contains(help->frameGeometry()));
        // Closes the window after each item, so the next item opens it again rather than reusing
        // the one already shown.
        ui::WinHelp(&b, WINHELP_FILE, ui::HELP_QUIT, 0);
    }
}
