// Pictures, maps and the media drive of the reference book: the lookup and its drive prompt,
// the picture and map commands, and the field viewer they open, over the sample media drive;
// the drive's saves on a store that refuses them.

#include "media_fixture.h"

#include "data/brelmond.h"
#include "refbook/frmfieldviewer.h"
#include "refbook/refbook_queries.h"
#include "refused_settings_write.h"
#include "sys/settings_store.h"
#include "ui/bound_memo_box.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace BRELMOND;
using refbook::FRMFIELDVIEWER;

namespace {

const QString kPrompt = QStringLiteral(
    "File not found.  File is currently being looked for in Drive D. If that drive is incorrect, please enter the "
    "correct CD-ROM drive letter now.  If this error is due to the CD-ROM not being in the drive, simply place the "
    "CD-ROM in the drive and press 'Cancel'");
// Shown with the title "REQUEST CANCELLED" after the prompt when its answer gives no drive letter:
// an empty answer, blanks only, or "1" in the drive prompt test below.
const QString kUnable = QStringLiteral("Unable to locate file.  Please retry operation.");
// Expected with the title "FILE NOT FOUND" when CD_DRIVE or the stored file name fails the name
// checks; in that case no drive prompt is expected before it.
const QString kBadName = QStringLiteral(
    "The media file can not be found. You may need to return to the Main Menu, select \"Edit User Settings ...\" "
    "from the EDIT pull-down menu, and modify your settings for the CD-ROM drive of your computer.");

// Adds nothing to MediaDriveTest; it only gives these tests their own suite name.
class RefBookMediaTest : public MediaDriveTest
{
};

} // namespace

TEST_F(RefBookMediaTest, PicturesStepForwardAndBackAndAMissingLaterFileIsSkipped)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Osprey");
    // The prompt is answered with nothing and the cancel box with OK, so the viewer still opens
    // with the pictures it could find; IMAGE_COUNT of 2 below shows the missing one left out.
    dlg_->expect_input(kPrompt, "").expect(kUnable, "REQUEST CANCELLED", ui::vbOK);
    QStringList lines;
    QStringList captions;
    const bool seen = press(4, [&](FRMFIELDVIEWER &v) {
        EXPECT_EQ(v.windowTitle(), "QUELMAR FIELD VIEWER -- Osprey");
        EXPECT_TRUE(v.CMDNEXTIMAGE->isEnabled());
        EXPECT_FALSE(v.Picture1->pixmap().isNull());
        lines << v.LBLEDITOR->text();
        // Three clicks over two pictures: at the last picture the button turns to "&SHOW PREVIOUS
        // IMAGE" and at the first back to next, so the texts read 1, 2, 1, 2 and the captions
        // alternate, starting with previous.
        for (int i = 0; i < 3; ++i) {
            v.CMDNEXTIMAGE_Click();
            lines << v.LBLEDITOR->text();
            captions << v.CMDNEXTIMAGE->text();
        }
        QTest::keyClick(v.Picture1, Qt::Key_F11);
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(IMAGE_COUNT, 2);
    EXPECT_EQ(lines, (QStringList{"Adult with a fish Copyright Jonah Wexcombe, Chesapeake field notes.",
                                  "Hovering Copyright TORVEL Software.",
                                  "Adult with a fish Copyright Jonah Wexcombe, Chesapeake field notes.",
                                  "Hovering Copyright TORVEL Software."}));
    EXPECT_EQ(captions, (QStringList{"&SHOW PREVIOUS IMAGE", "&SHOW NEXT IMAGE", "&SHOW PREVIOUS IMAGE"}));
    // An empty answer to the prompt leaves the drive as it was.
    EXPECT_EQ(CD_DRIVE, "D");
    // The account and the pictures are back on the species' first.
    EXPECT_EQ(shown_name(), "Osprey");
    EXPECT_EQ(IMAGE_RS->Field("FILENAME").toString(), "OSPR_1.PNG");
    // Button 4 is enabled again once the viewer has closed.
    EXPECT_TRUE(b.CMDMAINMENU[4]->isEnabled());
}

TEST_F(RefBookMediaTest, AMissingFirstPictureShowsNothingAndAsksOnce)
{
    open_book();
    show_account("Snow Goose");
    // With the first picture gone the viewer never opens: press returns false, the prompt is
    // expected just once and the picture count stays 0.
    ASSERT_TRUE(QFile::remove(image("SNGO_1.PNG")));
    dlg_->expect_input(kPrompt, "").expect(kUnable, "REQUEST CANCELLED", ui::vbOK);
    EXPECT_FALSE(press(4));
    EXPECT_EQ(IMAGE_COUNT, 0);
    EXPECT_TRUE(RECORD_CHANGED);
}

TEST_F(RefBookMediaTest, OnePictureWithoutCommentAndASixthPictureIsLeftOut)
{
    // The Mallard gets five more pictures: six rows, room for five.
    for (int i = 0; i < 5; ++i)
        exec("BMREF.MDB", QString("INSERT INTO IMAGE_INDEX VALUES (1006, 'MALL_1.PNG', %1, %2)")
                              .arg(i == 0 ? "NULL" : "'Drake'", i == 4 ? "NULL" : "'XY'"));
    open_book();
    show_account("Mallard");
    QStringList lines;
    press(4, [&](FRMFIELDVIEWER &v) {
        for (int i = 0; i < 5; ++i) {
            lines << v.LBLEDITOR->text();
            // Clicks only while the caption reads next, so the five texts are read forward once,
            // without turning back at the last picture.
            if (v.CMDNEXTIMAGE->text() == "&SHOW NEXT IMAGE")
                v.CMDNEXTIMAGE_Click();
        }
        v.CMDOK_Click();
    });
    EXPECT_EQ(IMAGE_COUNT, 5);
    EXPECT_EQ(lines, (QStringList{"Drake Copyright TORVEL Software.", "Copyright XY.", "Drake Copyright XY.",
                                  "Drake Copyright XY.", "Drake Copyright XY."}));

    // One picture: the step button is there but disabled; a Null credit is an unknown one.
    exec("BMREF.MDB", "UPDATE IMAGE_INDEX SET COPYRIGHT = NULL, COMMENT = '' WHERE FILENAME = 'CANG_1.PNG'");
    // Closing and reopening the book makes it read the updated row.
    book().Unload();
    open_book();
    show_account("Canada Goose");
    press(4, [&](FRMFIELDVIEWER &v) {
        EXPECT_FALSE(v.CMDNEXTIMAGE->isHidden());
        EXPECT_FALSE(v.CMDNEXTIMAGE->isEnabled());
        EXPECT_EQ(v.LBLEDITOR->text(), "Copyright unknown contributor.");
        QTest::keyClick(v.Picture1, Qt::Key_Return);
    });
}

// The viewer covers the screen, its title bar and borders included, never past its edge.
TEST_F(RefBookMediaTest, TheFieldViewerLiesWithinTheScreen)
{
    open_book();
    show_account("Canada Goose");
    // Command 4 opens the viewer on the pictures and command 5 on the map; both must fit inside
    // the available geometry, which leaves out areas such as task bars.
    for (int command : {4, 5}) {
        SCOPED_TRACE(command == 4 ? "picture" : "map");
        const bool seen = press(command, [&](FRMFIELDVIEWER &v) {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_TRUE(screen.contains(v.frameGeometry()));
            v.CMDOK_Click();
        });
        EXPECT_TRUE(seen);
    }
}

TEST_F(RefBookMediaTest, APictureThatCannotBeLoadedSaysSoAndStopsTheStepping)
{
    open_book();
    show_account("Herring Gull");
    press(4, [&](FRMFIELDVIEWER &v) {
        // The gull's second picture cannot be decoded: the click is expected to raise error 481,
        // empty the credit line and disable further stepping.
        dlg_->expect("Error opening file: 481 Invalid picture", "UNABLE TO SHOW IMAGE", ui::vbOK);
        v.CMDNEXTIMAGE_Click();
        EXPECT_EQ(v.LBLEDITOR->text(), "");
        EXPECT_FALSE(v.CMDNEXTIMAGE->isEnabled());
        QTest::keyClick(v.CMDOK, Qt::Key_F11);
    });
    // The expected error box uses the information icon.
    EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
}

TEST_F(RefBookMediaTest, TheMapShowsOnePictureWithItsLegend)
{
    open_book();
    show_account("Canada Goose");
    int beeps = 0;
    const bool seen = press(5, [&](FRMFIELDVIEWER &v) {
        EXPECT_EQ(v.windowTitle(), "QUELMAR FIELD VIEWER -- Canada Goose");
        EXPECT_TRUE(v.CMDNEXTIMAGE->isHidden());
        EXPECT_TRUE(v.CMDPLAYSONG->isHidden());
        EXPECT_TRUE(v.LBLEDITOR->text().endsWith("(Red = breeding, Green = year-round, and Blue = winter range)."));
        // The map is its own picture at a width of 480 pixels and leaves the picture count at 0,
        // as checked after the viewer closes.
        EXPECT_EQ(v.Picture1->pixmap().width(), 480);
        QTest::keyClick(v.Picture1, Qt::Key_X);   // any other key beeps and stays
        QTest::keyClick(v.Picture1, Qt::Key_G, Qt::ControlModifier);
        // Only the X press is expected to beep; Ctrl+G adds no beep and leaves the viewer loaded,
        // so the count read here is 1.
        beeps = dlg_->beeps();
        EXPECT_TRUE(v.loaded());
        v.CMDOK_Click();
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(IMAGE_COUNT, 0);
}

TEST_F(RefBookMediaTest, TheDrivePromptTakesOneLetterAndSavesIt)
{
    struct Case
    {
        // What is typed into the drive prompt, the CD_DRIVE value expected afterwards, and the box
        // that should follow.
        const char *typed;
        const char *drive;  // afterwards
        const char *message;
    };
    // " e " is trimmed and upper-cased to "E", and "f:" keeps only its letter. Empty input, blanks
    // and "1" leave "D" in place and give the cancel text instead of the saved one.
    const Case cases[] = {
        {" e ", "E", "Your new settings have been saved.  Please retry operation."},
        {"", "D", "Unable to locate file.  Please retry operation."},
        {"   ", "D", "Unable to locate file.  Please retry operation."},
        {"1", "D", "Unable to locate file.  Please retry operation."},   // not a drive letter
        {"f:", "F", "Your new settings have been saved.  Please retry operation."},
    };
    open_book();
    show_account("Canada Goose");
    // With the map missing from drive D, every map press fails and brings up the prompt.
    ASSERT_TRUE(QFile::remove(folder_.file("drives/D/MAPS/CANG.PNG")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from "D" both in memory and in the store, so a drive saved by one case
        // does not carry into the next.
        CD_DRIVE = "D";
        sys::SaveSetting("TORBRM", "USER", "CDDRIVE", "D");
        dlg_->answer_input(c.typed).expect(c.message, ui::vbOK);
        EXPECT_FALSE(press(5));
        EXPECT_EQ(CD_DRIVE, c.drive);
        EXPECT_EQ(sys::GetSetting("TORBRM", "USER", "CDDRIVE", ""), c.drive);
    }
}

TEST_F(RefBookMediaTest, ABadDriveOrStoredNameIsNeverLookedFor)
{
    open_book();
    show_account("Canada Goose");
    // None of these values is a single capital letter, so the book shows kBadName at once, with no
    // prompt.
    for (const char *drive : {"", "1", "DD", "."}) {
        SCOPED_TRACE(drive);
        CD_DRIVE = drive;
        dlg_->expect(kBadName, "FILE NOT FOUND", ui::vbOK);
        EXPECT_FALSE(press(5));
    }
    CD_DRIVE = "D";
    // A stored name with a path part fails the bare-name check in the same way, even though the
    // file it points to exists.
    exec("BMREF.MDB", "UPDATE MAP_INDEX SET FILENAME = '../IMAGES/CANG_1.PNG' WHERE KEY_ID = 1003");
    book().Unload();
    open_book();
    show_account("Canada Goose");
    dlg_->expect(kBadName, "FILE NOT FOUND", ui::vbOK);
    EXPECT_FALSE(press(5));
}

TEST(MediaDriveNames, OnlyBareFileNamesAndSingleLetters)
{
    struct Case
    {
        const char *name;
        bool bare;
    };
    // A space is allowed in a bare name. Separators of both kinds, wildcards, quotes, a drive
    // colon and ".." anywhere in the name, even inside "X..PNG", are not.
    const Case cases[] = {
        {"SNGO_1.PNG", true}, {"a b.wav", true},     {"", false},        {"..", false},
        {"../X.PNG", false},  {"A/B.PNG", false},    {"A\\B.PNG", false}, {"*.PNG", false},
        {"A?.PNG", false},    {"\"A.PNG\"", false},  {"C:A.PNG", false},  {"X..PNG", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refbook::is_bare_file_name(c.name), c.bare) << c.name;
    for (const char *d : {"A", "D", "Z"})
        EXPECT_TRUE(refbook::is_drive_letter(d)) << d;
    // Only one capital letter counts as a drive: lower case, digits, two letters and neighbouring
    // symbols all fail.
    for (const char *d : {"", "a", "1", "DE", "\\", "["})
        EXPECT_FALSE(refbook::is_drive_letter(d)) << d;
}

// The buttons take the focus by Tab as buttons do, so the key can be pressed on button 0;
// pressed wherever else Tab stops on the way, it does nothing.
TEST_F(RefBookMediaTest, TheHiddenKeyWorksOnButtonZeroReachedByTab)
{
    refbook::FRMREFBOOK &b = open_book();
    b.show();
    b.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    const auto all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Starts on the first record field and tabs toward button 0, pressing Ctrl+Shift+Alt+U at
    // every stop on the way; the cap of 30 stops ends the loop if Tab never gets there.
    b.TXTRECORD[0]->setFocus(Qt::OtherFocusReason);
    QList<QWidget *> stops;
    while (QApplication::focusWidget() != b.CMDMAINMENU[0] && stops.size() < 30) {
        QWidget *stop = QApplication::focusWidget();
        ASSERT_NE(stop, nullptr);
        stops << stop;
        QTest::keyClick(stop, Qt::Key_U, all);
        EXPECT_EQ(CD_DRIVE, "D") << stop->objectName().toStdString();
        QTest::keyClick(stop, Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), b.CMDMAINMENU[0]);
    // Leaving by Tab and coming back by Backtab shows the key does nothing on the next stop and
    // works on button 0 when it is reached from either side.
    QTest::keyClick(b.CMDMAINMENU[0], Qt::Key_Tab); // on to the next stop, and back
    ASSERT_NE(QApplication::focusWidget(), b.CMDMAINMENU[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, all);
    EXPECT_EQ(CD_DRIVE, "D");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), b.CMDMAINMENU[0]);

    // Only here does the key set drive "C" and save it, with no box shown, and the focus stays on
    // the button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, all);
    EXPECT_EQ(CD_DRIVE, "C");
    EXPECT_EQ(sys::GetSetting("TORBRM", "USER", "CDDRIVE", ""), "C");
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_TRUE(b.CMDMAINMENU[0]->hasFocus());
}

TEST_F(RefBookMediaTest, TheHiddenKeySetsDriveCFromTheFirstButtonOnly)
{
    refbook::FRMREFBOOK &b = open_book();
    const auto all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // The key on button 1, and on button 0 without Alt, both leave the drive at "D".
    QTest::keyClick(b.CMDMAINMENU[1], Qt::Key_U, all);
    QTest::keyClick(b.CMDMAINMENU[0], Qt::Key_U, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(CD_DRIVE, "D");
    QTest::keyClick(b.CMDMAINMENU[0], Qt::Key_U, all);
    EXPECT_EQ(CD_DRIVE, "C");
    EXPECT_EQ(sys::GetSetting("TORBRM", "USER", "CDDRIVE", ""), "C");
    EXPECT_TRUE(dlg_->showed_nothing());
}

// The book's two writes of the media drive on a store that refuses them: the drive prompt
// and the hidden key tell it, never say the drive was saved, and the book goes on looking in
// the stored drive.
namespace {

// Declared ahead because DriveWriter's functions take the fixture, while the fixture's parameter
// type in turn holds DriveWriter.
class RefusedDriveTest;

// One way the book writes the drive: arrange runs while the store still accepts writes, act runs
// after it has been made to refuse them.
struct DriveWriter
{
    const char *what;
    std::function<void(RefusedDriveTest &)> arrange; // the store still writable
    std::function<void(RefusedDriveTest &)> act;     // answers its boxes, the telling one with OK
};

// GoogleTest prints a parameter through this, so a failing case shows the writer's name rather
// than raw bytes.
void PrintTo(const DriveWriter &writer, std::ostream *os)
{
    *os << writer.what;
}

// The using-declarations make the fixture's protected members public, so the lambdas in
// kDriveWriters, which are not members, can call them.
class RefusedDriveTest : public MediaDriveTest,
                         public ::testing::WithParamInterface<std::tuple<DriveWriter, UnwritableStore::Kind>>
{
public:
    using MediaDriveTest::dlg_;
    using MediaDriveTest::image;
    using RefBookTest::book;
    using RefBookTest::open_book;
    using RefBookTest::show_account;
};

const DriveWriter kDriveWriters[] = {
    {"the drive prompt",
     [](RefusedDriveTest &t) {
         t.open_book();
         t.show_account("Snow Goose");
         // Removing the goose's first picture makes the picture menu ask for the drive.
         ASSERT_TRUE(QFile::remove(t.image("SNGO_1.PNG")));
     },
     [](RefusedDriveTest &t) {
         // " e " would save drive E on a writable store; here the saved message must not appear
         // and no picture is counted.
         t.dlg_->expect_input(kPrompt, " e ").answer(ui::vbOK);
         t.book().MNUIMAGE->trigger();
         EXPECT_FALSE(t.dlg_->showed("Your new settings have been saved.  Please retry operation."));
         EXPECT_EQ(IMAGE_COUNT, 0);
     }},
    {"the hidden drive key", [](RefusedDriveTest &t) { t.open_book(); },
     [](RefusedDriveTest &t) {
         t.dlg_->answer(ui::vbOK);
         QTest::keyClick(t.book().CMDMAINMENU[0], Qt::Key_U,
                         Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
     }},
};

} // namespace

TEST_P(RefusedDriveTest, IsToldAndTheStoredDriveStays)
{
    const auto &[writer, kind] = GetParam();
    // The stored "D" is written first, while the store is still writable. If RefusedSettingsWrite
    // cannot make the settings file refuse writes on this system, the case is skipped rather than
    // failed.
    sys::SaveSetting("TORBRM", "USER", "CDDRIVE", "D");
    writer.arrange(*this);
    RefusedSettingsWrite refused(kind, settings_.path());
    if (!refused.ok())
        GTEST_SKIP() << refused.why();
    writer.act(*this);
    // After the write is refused, a "SETTINGS NOT SAVED" box is expected and the drive in memory
    // stays "D".
    refused.expect_told(*dlg_, "SETTINGS NOT SAVED");
    EXPECT_EQ(CD_DRIVE, "D");
    refused.lift_and_expect_nothing_kept();
}

// Each writer is run against each fault kind the helper supplies, with a name made from both.
INSTANTIATE_TEST_SUITE_P(Writers, RefusedDriveTest, writers_on_every_fault(kDriveWriters), WriterOnFaultName());
