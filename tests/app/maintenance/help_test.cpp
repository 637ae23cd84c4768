// The help engine: the help file format, its keyword search, the help window and the
// WinHelp commands, and the help file the program ships.
#include "program_folder.h"
#include "scripted_dialogs.h"
#include "ui/help_file.h"
#include "ui/help_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Sample help text in the format the parser reads: a '#' line is a comment, @title and @contents
// head the file, and each @topic line gives a context number and a title. The @keywords line
// splits on ';' and @see lists context numbers. The body lines follow, where a blank line ends a
// paragraph, "- " opens a list item and an indented line continues it. "find" is a keyword of both
// topics, so a lookup by keyword can answer two topics. The '<' and '&' in topic 20 exercise the
// HTML escaping.
const char *const kSample = R"(# comment
@title Sample Help
@contents 20

@topic 10 Finding Records
@keywords find; search; Ctrl+F
@see 20
Press Ctrl+F and type
the code.

- F7 next
- Shift+F7 previous
  record

@topic 20 Species Lists
@keywords species list; default list; find
Lists hold <species> & their order.
)";

// Turns the topic pointers that topics_for answers into their titles, in the same order, so the
// result compares against a plain string list.
QStringList titles(const std::vector<const ui::HelpTopic *> &topics)
{
    QStringList t;
    for (const ui::HelpTopic *topic : topics)
        t << topic->title;
    return t;
}

TEST(HelpFile, ReadsTopicsKeywordsAndLinks)
{
    const ui::HelpFile file = ui::HelpFile::parse(QString::fromUtf8(kSample));
    // On failure the parser's own fault list is printed, which names the line that went wrong.
    EXPECT_TRUE(file.errors().isEmpty()) << file.errors().join('\n').toStdString();
    EXPECT_EQ(file.title(), QStringLiteral("Sample Help"));
    ASSERT_EQ(file.topics().size(), 2u);
    const ui::HelpTopic &find = file.topics()[0];
    EXPECT_EQ(find.context, 10);
    EXPECT_EQ(find.title, QStringLiteral("Finding Records"));
    EXPECT_EQ(find.keywords, (QStringList{"find", "search", "Ctrl+F"}));
    EXPECT_EQ(find.seeAlso, std::vector<int>{20});
    // The body keeps its line breaks, the blank line between the paragraph and the list, and the
    // two leading spaces of the continued item. The blank line just before the next @topic is not
    // part of it.
    EXPECT_EQ(find.body, QStringLiteral("Press Ctrl+F and type\nthe code.\n\n- F7 next\n- Shift+F7 previous\n  record"));
    // contents_topic resolves the @contents number (20) to a topic, not to the first topic in the
    // file.
    ASSERT_NE(file.contents_topic(), nullptr);
    EXPECT_EQ(file.contents_topic()->context, 20);
    // A context number the file does not hold answers null rather than throwing.
    EXPECT_EQ(file.topic(30), nullptr);
}

TEST(HelpFile, FaultsAreListedAndTheRestIsRead)
{
    // Traced line by line: 1 @title, 2 stray text (fault), 3-5 topic 5 "Good", 6 an unreadable
    // number (fault), 7 its body, 8 topic 6 without a title (fault), 9 a second topic 5 (fault),
    // 10 topic 7, 11 "@see 99 abc" (the "abc" is a fault), 12 an unknown directive (fault). The
    // reference to the missing topic 99 is only found once the whole file is read.
    const char *text = "@title T\n"
                       "stray text\n"
                       "@topic 5 Good\n@keywords good\nbody\n"
                       "@topic x Bad number\nlost body\n"
                       "@topic 6\n"
                       "@topic 5 Twice\n"
                       "@topic 7 Links\n@see 99 abc\n@colour red\n";
    const ui::HelpFile file = ui::HelpFile::parse(QString::fromLatin1(text));
    // Only "Good" and topic 7 survive; the rejected topics (bad number, no title, duplicate 5) are
    // dropped whole.
    ASSERT_EQ(file.topics().size(), 2u);
    EXPECT_EQ(file.topics()[0].title, QStringLiteral("Good"));
    // "lost body" belongs to the rejected topic, so it neither joins Good's body nor raises a
    // fault of its own.
    EXPECT_EQ(file.topics()[0].body, QStringLiteral("body"));
    EXPECT_EQ(file.topics()[1].context, 7);
    const QString errors = file.errors().join('\n');
    for (const char *expected :
         {"line 2: text outside a topic", "line 6: a topic needs a context number above 0",
          "line 8: topic 6 has no title", "line 9: context number 5 is used twice",
          "line 11: \"abc\" is no topic number", "line 12: @colour is not understood here",
          "topic 7 refers to missing topic 99"})
        EXPECT_TRUE(errors.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                    << errors.toStdString();
    // The count pins the list to exactly these seven faults, so a rejected topic's body lines add
    // none.
    EXPECT_EQ(file.errors().size(), 7);
}

TEST(HelpFile, PartialKeySearch)
{
    // Each case gives a typed key and the keywords the index answers, in the order shown.
    const ui::HelpFile file = ui::HelpFile::parse(QString::fromUtf8(kSample));
    struct Case
    {
        const char *key;
        QStringList found;
    };
    // The empty key lists every keyword once ("find" comes from two topics) in case-insensitive
    // order: "Ctrl+F" sorts before "default list". A key matches where a word of the keyword
    // begins, ignoring case, and may span words: "list" finds the second word of "default list"
    // and "species l" runs into the second word.
    const Case cases[] = {
        {"", {"Ctrl+F", "default list", "find", "search", "species list"}},
        {"f", {"find"}}, // the F of "Ctrl+F" does not begin a word
        {"FI", {"find"}},
        {"list", {"default list", "species list"}},
        {"species l", {"species list"}},
        {"ctrl", {"Ctrl+F"}},
        {"zebra", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(file.search(QString::fromLatin1(c.key)), c.found) << c.key;
    // topics_for wants the whole keyword, ignores case and answers the topics in file order: both
    // topics carry "find".
    EXPECT_EQ(titles(file.topics_for(QStringLiteral("FIND"))),
              (QStringList{"Finding Records", "Species Lists"}));
    // Unlike search, a partial key here finds nothing.
    EXPECT_TRUE(file.topics_for(QStringLiteral("fin")).empty());
}

TEST(HelpFile, TopicAsHtml)
{
    const ui::HelpFile file = ui::HelpFile::parse(QString::fromUtf8(kSample));
    // The lines of one paragraph are joined by a space into a single <p>. The "- " lines become
    // one <ul>, with the indented line appended to its item. Each @see number becomes a "topic:"
    // link that shows the target topic's title.
    const QString find = ui::topic_html(file, *file.topic(10));
    EXPECT_TRUE(find.contains(QStringLiteral("<p>Press Ctrl+F and type the code.</p>"))) << find.toStdString();
    EXPECT_TRUE(find.contains(QStringLiteral("<ul><li>F7 next</li><li>Shift+F7 previous record</li></ul>")));
    EXPECT_TRUE(find.contains(QStringLiteral("<a href=\"topic:20\">Species Lists</a>")));
    const QString lists = ui::topic_html(file, *file.topic(20));
    // Body text is escaped, so "<species>" and "&" show as text rather than as markup.
    EXPECT_TRUE(lists.contains(QStringLiteral("Lists hold &lt;species&gt; &amp; their order.")));
}

// ---- The shipped help file ----------------------------------------------------------------

TEST(ShippedHelp, EveryWindowHasItsTopic)
{
    ui::HelpFile file;
    // load answers false when the file cannot be read and fills the given HelpFile otherwise; a
    // parse fault does not make it fail, hence the separate check of errors().
    ASSERT_TRUE(ui::HelpFile::load(TestProgramFolder::shipped(QStringLiteral("BRELMOND.HLP")), file));
    EXPECT_TRUE(file.errors().isEmpty()) << file.errors().join('\n').toStdString();
    QStringList all;
    // Every topic in the shipped file must have keywords, so it is reachable from the index, and a
    // body, so it does not open blank.
    for (const ui::HelpTopic &t : file.topics()) {
        all << t.title;
        EXPECT_FALSE(t.keywords.isEmpty()) << t.title.toStdString();
        EXPECT_FALSE(t.body.isEmpty()) << t.title.toStdString();
    }
    // One topic per window of the program, matched by exact title.
    for (const char *title :
         {"The Main Menu", "User Settings", "Maintaining Your Database", "The Census Window",
          "The Observation Window", "The Species Pick List", "The Reference Data Window",
          "Creating a New Site", "Places Where a Site is Found", "Site Linkages",
          "The Reports Window", "Rare-Bird Documentation", "The Reference Book", "The Quiz",
          "The Field Viewer", "Keys in the Data Windows"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(title))) << title;
    // The reference book's VIEW menu opens topic 980.
    ASSERT_NE(file.topic(980), nullptr);
    // The title is checked as well as the presence, so another topic renumbered to 980 would fail.
    EXPECT_EQ(file.topic(980)->title, QStringLiteral("Essays on Birds and Bird Watching"));
}

// The three written documents the main menu opens, shipped as pages a desktop browser opens.
TEST(ShippedDocuments, AllThreeAreInTheProgramFolder)
{
    // The names include spaces and an apostrophe; they are looked up exactly as the menu opens
    // them.
    for (const char *name : {"TUTORIAL.HTM", "Brelmonde 2000 User's Manual.htm",
                             "Summary and Key Steps of Data Entry.htm"}) {
        QFile f(TestProgramFolder::shipped(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray page = f.readAll();
        // Only the start and the closing tag are checked: enough to show each is a whole HTML page
        // and not a stub or a truncated copy.
        EXPECT_TRUE(page.startsWith("<!DOCTYPE html>")) << name;
        EXPECT_TRUE(page.contains("</html>")) << name;
    }
}

// ---- The help window ----------------------------------------------------------------------

class HelpWindowTest : public ::testing::Test
{
protected:
    // Writes the sample text to SAMPLE.HLP in a temporary folder, so WinHelp can be given a path
    // as it is for the shipped file.
    HelpWindowTest()
    {
        path_ = dir_.filePath(QStringLiteral("SAMPLE.HLP"));
        QFile f(path_);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kSample);
    }
    // Quits the help windows of both files and then runs the deferred deletes. A quit window is
    // only deleted later (see QuitClosesTheWindow), so without the flush the next case could find
    // the old window still registered for its path.
    ~HelpWindowTest() override
    {
        ui::WinHelp(nullptr, path_, ui::HELP_QUIT, 0);
        ui::WinHelp(nullptr, shipped(), ui::HELP_QUIT, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The help file as shipped in the program folder, opened by most of the window cases.
    static QString shipped() { return TestProgramFolder::shipped(QStringLiteral("BRELMOND.HLP")); }

    // Removed with the fixture, along with SAMPLE.HLP.
    QTemporaryDir dir_;
    QString path_;
    // Scripted message boxes: the cases either answer them in advance or check that none was
    // shown.
    ScriptedDialogsGuard dlg_;
};

TEST_F(HelpWindowTest, ContentsListEveryTopicAndOpenOnTheContentsTopic)
{
    // WinHelp answers 1 when the command was carried out and 0 when it was not.
    EXPECT_EQ(ui::WinHelp(nullptr, shipped(), ui::HELP_CONTENTS, 0), 1);
    // help_window finds the window already open for a given help file path, or null.
    ui::HelpWindow *w = ui::help_window(shipped());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Brelmonde Help"));
    // Tab 0 is the contents; HELP_PARTIALKEY opens tab 1, the index.
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    // The contents list holds one row per topic, in file order, its first row being the first
    // topic.
    ASSERT_EQ(w->contents_list()->count(), int(w->file().topics().size()));
    EXPECT_EQ(w->contents_list()->item(0)->text(), QStringLiteral("Welcome to Brelmonde"));
    // The window opens on the file's contents topic, here 10.
    EXPECT_EQ(w->current_topic(), 10);
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("personal field notebook")));

    // A second command reuses the one window.
    ui::WinHelp(nullptr, shipped(), ui::HELP_HELPONHELP, 0);
    // Commands for the same file go to the one window rather than opening another.
    EXPECT_EQ(ui::help_window(shipped()), w);
    // Help on help is a topic of the window itself, under its own number kHelpOnHelp, not a topic
    // of the file.
    EXPECT_EQ(w->current_topic(), ui::HelpWindow::kHelpOnHelp);
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("How to Use Help")));
}

TEST_F(HelpWindowTest, PartialKeyOpensTheIndexAndTypingNarrowsIt)
{
    EXPECT_EQ(ui::WinHelp(nullptr, shipped(), ui::HELP_PARTIALKEY, 0), 1);
    ui::HelpWindow *w = ui::help_window(shipped());
    ASSERT_NE(w, nullptr);
    // The partial-key command opens on the index, which first lists every keyword of the file.
    EXPECT_EQ(w->tabs()->currentIndex(), 1);
    EXPECT_EQ(w->index_list()->count(), int(w->file().keywords().size()));

    // Typing into the index box narrows the list by the same word-start rule as HelpFile::search.
    QTest::keyClicks(w->index_box(), QStringLiteral("compa"));
    QStringList shown;
    for (int i = 0; i < w->index_list()->count(); ++i)
        shown << w->index_list()->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"compact", "compaction"}));
    // The first keyword is chosen and its topics are offered, the first one shown.
    ASSERT_GE(w->found_list()->count(), 2);
    EXPECT_EQ(w->found_list()->item(0)->text(), QStringLiteral("Maintaining Your Database"));
    EXPECT_EQ(w->current_topic(), 120);

    // The row is made current before the signal is sent by hand; the window answers itemClicked by
    // showing that item's topic.
    w->found_list()->setCurrentRow(1);
    emit w->found_list()->itemClicked(w->found_list()->item(1));
    EXPECT_EQ(w->current_topic(), 121);
}

TEST_F(HelpWindowTest, ContextTopicLinksAndBack)
{
    // A context command opens the window straight on the numbered topic of the sample file.
    EXPECT_EQ(ui::WinHelp(nullptr, path_, ui::HELP_CONTEXT, 10), 1);
    ui::HelpWindow *w = ui::help_window(path_);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->current_topic(), 10);
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Press Ctrl+F and type the code.")));

    // A link is followed as if clicked: the "topic:20" URL, the form topic_html writes, moves the
    // window to topic 20.
    emit w->page()->anchorClicked(QUrl(QStringLiteral("topic:20")));
    EXPECT_EQ(w->current_topic(), 20);
    // go_back returns to the topic shown before the link was followed.
    w->go_back();
    EXPECT_EQ(w->current_topic(), 10);

    // A number the file does not hold: said in the window, and the call answers 0.
    EXPECT_EQ(ui::WinHelp(nullptr, path_, ui::HELP_CONTEXT, 980), 0);
    // current_topic 0 means no topic is shown; the page holds the message instead.
    EXPECT_EQ(w->current_topic(), 0);
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Help topic 980 is not in this help file")));
}

TEST_F(HelpWindowTest, ShippedFileOpensTheEssaysTopic)
{
    // Topic 980 is missing from the sample file but present in the shipped one, so the same
    // command succeeds there.
    EXPECT_EQ(ui::WinHelp(nullptr, shipped(), ui::HELP_CONTEXT, 980), 1);
    EXPECT_EQ(ui::help_window(shipped())->current_topic(), 980);
}

TEST_F(HelpWindowTest, QuitClosesTheWindow)
{
    ui::WinHelp(nullptr, path_, ui::HELP_CONTENTS, 0);
    // QPointer becomes null once the window is deleted, which is how the deletion is seen.
    QPointer<ui::HelpWindow> w = ui::help_window(path_);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(ui::WinHelp(nullptr, path_, ui::HELP_QUIT, 0), 1);
    // The quit only schedules the deletion; the deferred-delete events must be run before the
    // window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // Quitting also drops the window from the path lookup.
    EXPECT_EQ(ui::help_window(path_), nullptr);
    // Quit with no window open is harmless.
    EXPECT_EQ(ui::WinHelp(nullptr, path_, ui::HELP_QUIT, 0), 1);
    // Neither quit, with or without a window, shows a message box.
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(HelpWindowTest, MissingFileIsReported)
{
    const QString missing = dir_.filePath(QStringLiteral("NONE.HLP"));
    // The box that reports the missing file is answered OK in advance.
    dlg_->answer(ui::vbOK);
    // The failure answers 0 and opens no window.
    EXPECT_EQ(ui::WinHelp(nullptr, missing, ui::HELP_CONTENTS, 0), 0);
    EXPECT_EQ(ui::help_window(missing), nullptr);
    EXPECT_TRUE(dlg_->last().text.startsWith(QStringLiteral("Cannot open the help file ")));
    // An unknown command does nothing at all.
    EXPECT_EQ(ui::WinHelp(nullptr, path_, 99, 0), 0);
    EXPECT_EQ(ui::help_window(path_), nullptr);
}

TEST(HelpFileSetting, KeptForTheWindows)
{
    // set_help_file keeps the path as given; help_file returns it unchanged.
    ui::set_help_file(QStringLiteral("/x/BRELMOND.HLP"));
    EXPECT_EQ(ui::help_file(), QStringLiteral("/x/BRELMOND.HLP"));
    // Reset to empty so later cases do not inherit the path.
    ui::set_help_file({});
}

} // namespace
