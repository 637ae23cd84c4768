// The picture quiz and the song quiz: the row a draw picks, the answer when the viewer is
// left or the song ends, the account on display left as it was, and every way a quiz gives up.

#include "media_fixture.h"

#include "data/brelmond.h"
#include "refbook/quiz.h"
#include "ui/bound_memo_box.h"
#include "ui/data_control.h"
#include "ui/layout.h"
#include "ui/screen.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <climits>
#include <cmath>

using namespace BRELMOND;
using refbook::FRMFIELDVIEWER;

namespace {

const double kJustUnderOne = std::nextafter(1.0, 0.0);

class RefBookQuizTest : public MediaDriveTest
{
protected:
    RefBookQuizTest()
    {
        previousRandom_ = refbook::set_quiz_random([this] { return r_; });
    }
    ~RefBookQuizTest() override { refbook::set_quiz_random(std::move(previousRandom_)); }

    // Buttons 3, 4 and 5 as the account on display allows them.
    std::vector<bool> media_buttons()
    {
        return {book().CMDMAINMENU[3]->isEnabled(), book().CMDMAINMENU[4]->isEnabled(),
                book().CMDMAINMENU[5]->isEnabled()};
    }

    // Runs the picture quiz; returns the viewer's caption and text line, or nothing when no
    // viewer opened.
    QStringList picture_quiz()
    {
        QStringList seen;
        press(6, [&](FRMFIELDVIEWER &v) {
            seen << v.windowTitle() << v.LBLEDITOR->text();
            EXPECT_FALSE(ui::visible(v.CMDPLAYSONG));
            EXPECT_TRUE(ui::visible(v.CMDNEXTIMAGE));
            EXPECT_FALSE(v.CMDNEXTIMAGE->isEnabled());
            EXPECT_FALSE(v.Picture1->pixmap().isNull());
            QTest::keyClick(v.Picture1, Qt::Key_Return);
        });
        return seen;
    }

    double r_ = 0;

private:
    refbook::QuizRandom previousRandom_;
};

} // namespace

TEST(QuizDraw, TheRowIsTheWholePartOfCountTimesRPlusOneWithinTheIndex)
{
    struct Case
    {
        int count;
        double r;
        int row;
    };
    const Case cases[] = {
        {1, 0.0, 1},
        {24, 0.0, 1},
        {24, 0.5, 13},
        {24, 23.0 / 24, 24},
        {24, kJustUnderOne, 24},
        {40000, kJustUnderOne, 40000},     // past a 16-bit count
        {INT_MAX, kJustUnderOne, INT_MAX}, // count * r rounds up to count here
        {INT_MAX, 0.0, 1},
        {0, 0.5, 0}, // nothing to draw
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " x " << c.r);
        EXPECT_EQ(refbook::quiz_row(c.count, c.r), c.row);
    }
}

TEST_F(RefBookQuizTest, ThePictureQuizShowsADrawnPictureUnnamedAndNamesItOnLeaving)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Carolina Wren"); // song and picture, no map
    const std::vector<bool> buttons = media_buttons();

    // r = 0 draws the index's first row, r just under 1 its last (24 pictures).
    r_ = 0;
    dlg_->expect("This species is Snow Goose", "WHAT WAS THAT BIRD?", ui::vbOK);
    EXPECT_EQ(picture_quiz(),
              (QStringList{"QUELMAR FIELD VIEWER", "White adult in a winter flock Copyright "
                                                   "Hester Marwick, Cold Spring Harbor Bird Club."}));
    EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
    EXPECT_EQ(b.IMAGE_QUIZ_COUNT, 24);

    r_ = kJustUnderOne;
    dlg_->expect("This species is Northern Cardinal", "WHAT WAS THAT BIRD?", ui::vbOK);
    EXPECT_EQ(picture_quiz().value(0), "QUELMAR FIELD VIEWER");

    // The account on display and its commands are as they were; the quiz state is gone.
    EXPECT_EQ(shown_name(), "Carolina Wren");
    EXPECT_EQ(media_buttons(), buttons);
    EXPECT_FALSE(QUIZ_MODE);
    EXPECT_EQ(QUIZ_ANSWER, "");
    EXPECT_EQ(IMAGE_RS->Field("FILENAME").toString(), "CARW_1.PNG");
    EXPECT_EQ(b.CURRENT_KEY_ID, 1030);
}

TEST_F(RefBookQuizTest, TheSongQuizPlaysTheCreditAloneAndNamesTheBirdWhenTheSongEnds)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Osprey"); // pictures and a map, no song
    const std::vector<bool> buttons = media_buttons();
    media_->setPlayingPolls(1);

    r_ = 0; // the first song row: the Canada Goose
    press(7);
    EXPECT_EQ(media_->commands(), (QStringList{"open \"" + song("CANG.WAV") + "\" type waveaudio alias LDevice",
                                               "play LDevice"}));
    EXPECT_EQ(b.LBLSONG->text(), "This song is Copyright Delia Sorrensen, Delaware Bay recordings");
    EXPECT_TRUE(b.song_playing());
    EXPECT_FALSE(b.CMDMAINMENU[4]->isEnabled());
    EXPECT_TRUE(dlg_->showed_nothing());

    b.TMRSOUND_Timer();
    EXPECT_TRUE(b.song_playing());
    dlg_->expect("This species is Canada Goose", "WHAT WAS THAT BIRD SONG?", ui::vbOK);
    b.TMRSOUND_Timer();
    EXPECT_FALSE(b.song_playing());
    EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
    EXPECT_EQ(shown_name(), "Osprey");
    EXPECT_EQ(media_buttons(), buttons);
    EXPECT_FALSE(QUIZ_MODE);
    EXPECT_EQ(b.LBLSONG->text(), "");
    EXPECT_EQ(b.SONG_QUIZ_COUNT, 11);
}

TEST_F(RefBookQuizTest, AtTheCapTheAnswerComesBeforeTheWarning)
{
    refbook::FRMREFBOOK &b = open_book();
    media_->setPlayingPolls(media::RecordingMedia::kAlwaysPlaying);
    r_ = 0;
    press(7);
    for (int i = 0; i < 55; ++i)
        b.TMRSOUND_Timer();
    dlg_->answer(ui::vbOK).answer(ui::vbOK);
    b.TMRSOUND_Timer();
    ASSERT_EQ(dlg_->shown().size(), 2u);
    EXPECT_EQ(dlg_->shown()[0].text, "This species is Canada Goose");
    EXPECT_EQ(dlg_->shown()[0].title, "WHAT WAS THAT BIRD SONG?");
    EXPECT_EQ(dlg_->shown()[1].title, "POSSIBLE CD-ROM INCOMPATIBILITY");
    EXPECT_FALSE(b.song_playing());
}

TEST_F(RefBookQuizTest, ASongTheDeviceLosesStillNamesTheBirdThenTellsTheLoss)
{
    refbook::FRMREFBOOK &b = open_book();
    media_->setPlayingPolls(1);
    media_->loseSong(media::ErrDeviceLost);
    r_ = 0;
    press(7);
    b.TMRSOUND_Timer();
    dlg_->answer(ui::vbOK).answer(ui::vbOK);
    b.TMRSOUND_Timer();
    ASSERT_EQ(dlg_->shown().size(), 2u);
    EXPECT_EQ(dlg_->shown()[0].text, "This species is Canada Goose");
    EXPECT_EQ(dlg_->shown()[0].title, "WHAT WAS THAT BIRD SONG?");
    EXPECT_EQ(dlg_->shown()[1].text, "Error playing device: " + media::error_text(media::ErrDeviceLost));
    EXPECT_EQ(dlg_->shown()[1].title, "REQUEST CANCELLED");
    EXPECT_FALSE(b.song_playing());
    EXPECT_FALSE(QUIZ_MODE);
    EXPECT_FALSE(media_->isOpen("LDevice"));
}

TEST_F(RefBookQuizTest, AQuizThatCannotGoOnEndsWithNothingLeftBehind)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Killdeer");
    const std::vector<bool> buttons = media_buttons();
    const auto quiz_is_over = [&] {
        EXPECT_FALSE(QUIZ_MODE);
        EXPECT_EQ(QUIZ_ANSWER, "");
        EXPECT_EQ(shown_name(), "Killdeer");
        EXPECT_EQ(media_buttons(), buttons);
        EXPECT_EQ(IMAGE_RS->Field("FILENAME").toString(), "KILL_1.PNG");
        EXPECT_EQ(SONG_RS->Field("FILENAME").toString(), "KILL.WAV");
        EXPECT_FALSE(b.song_playing());
        EXPECT_EQ(b.LBLSONG->text(), "");
    };

    // The drawn picture is missing from the drive: the lookup asks, then the quiz ends.
    ASSERT_TRUE(QFile::remove(image("SNGO_1.PNG")));
    r_ = 0;
    dlg_->answer_input("").expect("Unable to locate file.  Please retry operation.", "REQUEST CANCELLED",
                                  ui::vbOK);
    EXPECT_FALSE(press(6));
    quiz_is_over();

    // The drawn species is not in the book.
    exec("BMREF.MDB", "UPDATE SONG_INDEX SET KEY_ID = 999999 WHERE FILENAME = 'CWWI.WAV'");
    r_ = 10.5 / 11; // the last of 11 song rows after the change
    dlg_->expect("Error acquiring species name.", "REQUEST CANCELLED", ui::vbOK);
    book().Unload();
    refbook::FRMREFBOOK &again = open_book();
    show_account("Killdeer");
    media_->clear();
    again.CMDMAINMENU_Click(7);
    EXPECT_TRUE(media_->commands().isEmpty());
    quiz_is_over();

    // A song of a kind no device plays, and one that will not open.
    r_ = 5.5 / 11; // BAEA.SND, the sixth row now
    dlg_->expect("Invalid file format", "REQUEST CANCELLED", ui::vbOK);
    again.CMDMAINMENU_Click(7);
    quiz_is_over();
    r_ = 0;
    media_->failOpen(media::ErrFileNotFound);
    dlg_->expect("Error opening device: " + media::error_text(media::ErrFileNotFound), "REQUEST CANCELLED",
                 ui::vbOK);
    again.CMDMAINMENU_Click(7);
    quiz_is_over();

    // The count taken at the first quiz is kept; a count the index no longer reaches gives up.
    EXPECT_EQ(again.SONG_QUIZ_COUNT, 11);
    again.SONG_QUIZ_COUNT = 12;
    r_ = kJustUnderOne;
    dlg_->expect("Error acquiring file name.", "REQUEST CANCELLED", ui::vbOK);
    again.CMDMAINMENU_Click(7);
    quiz_is_over();
    EXPECT_EQ(again.SONG_QUIZ_COUNT, 12);
}

TEST_F(RefBookQuizTest, NothingToDrawOrNoAccountOnDisplayGivesNothingToQuiz)
{
    exec("BMREF.MDB", "DELETE FROM IMAGE_INDEX");
    refbook::FRMREFBOOK &b = open_book();
    dlg_->expect("The reference book holds no pictures to quiz you with.", "NOTHING TO QUIZ", ui::vbOK);
    EXPECT_FALSE(press(6));
    EXPECT_FALSE(QUIZ_MODE);
    EXPECT_EQ(b.IMAGE_QUIZ_COUNT, 0);

    // A book whose starting set, the common species, is empty has no account on display.
    b.Unload();
    exec("BMREF.MDB", "UPDATE SPECIES SET COMMON = 0");
    refbook::FRMREFBOOK &empty = open_book();
    media_->clear();
    ASSERT_TRUE(empty.DTAQUELMAR->Recordset().BOF() && empty.DTAQUELMAR->Recordset().Eof());
    dlg_->expect(
        "There are no species accounts in this record set, so there is nothing to quiz you on.  Please "
        "choose another record set from the SEARCH menu.",
        "NOTHING TO QUIZ", ui::vbOK);
    press(7);
    EXPECT_TRUE(media_->commands().isEmpty());
    EXPECT_FALSE(QUIZ_MODE);
    EXPECT_FALSE(empty.song_playing());
}
