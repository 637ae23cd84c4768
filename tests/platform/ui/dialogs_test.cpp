/*
 * Tests the dialog calls two ways. Under a ScriptedDialogsGuard, queued answers go to MsgBox,
 * InputBox and the file dialogs in order, and each box is recorded in shown(). A box with no
 * fitting answer fails the test through a nonfatal gtest failure and still gets an answer. The
 * QtDialogs tests put real boxes on screen: a timer polls for the active modal widget, looks at it
 * or answers it with Escape, and the test then checks where the keyboard went, the box's width and
 * its labels.
 */
#include "scripted_dialogs.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Stands in for a window's procedure: asks, then acts on the answer.
QString ask_and_act()
{
    // The style is a sum of its parts, with No as the default button; only vbNo ends here, and any
    // other answer goes on to the InputBox.
    if (MsgBox("SAVE CHANGES?", vbYesNo + vbQuestion + vbDefaultButton2, "ZUD2") == vbNo)
        return QStringLiteral("discarded");
    const QString name = InputBox("Enter a name", "NEW LIST", "LF");
    // An empty reply counts as a cancel; EmptyInputReplyIsCancel checks this.
    return name.isEmpty() ? QStringLiteral("cancelled") : name;
}

} // namespace

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEachBox)
{
    ScriptedDialogsGuard dlg;
    // expect() checks the text and title of the next box and answers it vbYes; answer_input()
    // queues the reply for the InputBox that follows, so two boxes are recorded.
    dlg->expect("SAVE CHANGES?", "ZUD2", vbYes).answer_input("BACKYARD");
    EXPECT_EQ(ask_and_act(), "BACKYARD");

    ASSERT_EQ(dlg->shown().size(), 2u);
    const ShownBox &box = dlg->shown()[0];
    // buttons(), icon() and second_button_default() take apart the style sum passed at 481:
    // vbYesNo, vbQuestion and vbDefaultButton2.
    EXPECT_EQ(box.buttons(), vbYesNo);
    EXPECT_EQ(box.icon(), vbQuestion);
    EXPECT_TRUE(box.second_button_default());
    EXPECT_EQ(box.result, vbYes);
    const ShownBox &input = dlg->shown()[1];
    EXPECT_EQ(input.kind, ShownBox::Kind::Input);
    EXPECT_EQ(input.text, "Enter a name");
    EXPECT_EQ(input.title, "NEW LIST");
    EXPECT_EQ(input.defaultText, "LF");
    EXPECT_TRUE(dlg->showed("SAVE CHANGES?", "ZUD2", vbYesNo + vbQuestion + vbDefaultButton2));
    // This passes with only the message box's text, though shown() also holds the input box.
    EXPECT_TRUE(dlg->showed_exactly({"SAVE CHANGES?"}));
    EXPECT_FALSE(dlg->showed("NO CHANGES TO COMMIT"));
    // Both queued answers were used, so none is left.
    EXPECT_EQ(dlg->pending(), 0);
}

TEST(ScriptedDialogs, EmptyInputReplyIsCancel)
{
    ScriptedDialogsGuard dlg;
    dlg->answer(vbYes).answer_input("");
    EXPECT_EQ(ask_and_act(), "cancelled");
}

TEST(ScriptedDialogs, UnscriptedBoxFailsAndGetsTheSafeAnswer)
{
    struct Case
    {
        int style;
        int safe;
    };
    // The answer each style gets with nothing scripted: OK for OK only, Cancel for OK/Cancel, and
    // No for Yes/No with the second button as default.
    for (const Case c : {Case{vbOKOnly, vbOK}, Case{vbOKCancel + vbCritical, vbCancel},
                         Case{vbYesNo + vbDefaultButton2, vbNo}}) {
        ScriptedDialogsGuard dlg;
        int result = 0;
        // EXPECT_NONFATAL_FAILURE passes only if the unscripted box raises exactly one failure
        // with this text; the assignment inside still runs, so result can be checked after it.
        EXPECT_NONFATAL_FAILURE(result = MsgBox("DELETE RECORD?", c.style, "ZUD5"),
                                "unexpected message box \"DELETE RECORD?\"");
        EXPECT_EQ(result, c.safe) << "style " << c.style;
        EXPECT_TRUE(dlg->unexpected());
        ASSERT_EQ(dlg->shown().size(), 1u);
        EXPECT_FALSE(dlg->shown()[0].scripted);
    }
    ScriptedDialogsGuard dlg;
    QString reply = "x";
    // With no answer queued, the input box fails the test and returns an empty string.
    EXPECT_NONFATAL_FAILURE(reply = InputBox("Name?"), "no answer queued");
    EXPECT_EQ(reply, "");
}

TEST(ScriptedDialogs, MismatchesFailTheTest)
{
    ScriptedDialogsGuard dlg;
    // A box of another kind than the next answer: the answer stays queued for its own box.
    dlg->answer_input("KEPT");
    // The queued input answer does not fit a message box, so it is left in the queue and the
    // InputBox on the next line gets it.
    EXPECT_NONFATAL_FAILURE(MsgBox("WHY?", vbOKOnly), "the next answer is for a input box");
    EXPECT_EQ(InputBox("Name?"), "KEPT");

    dlg->expect("ONE", vbOK);
    EXPECT_NONFATAL_FAILURE(MsgBox("TWO", vbOKOnly), "expected a message box \"ONE\"");
    dlg->answer(vbYes);
    // vbYes is not a button of vbOKOnly. Exactly one failure is expected, so the box must still
    // return vbOK; a second failure from the inner EXPECT_EQ would fail this check.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(MsgBox("OK ONLY", vbOKOnly), vbOK),
                            "is not a button of");
}

TEST(ScriptedDialogs, GuardRestoresPreviousAndFailsOnUnusedAnswers)
{
    ScriptedDialogsGuard outer;
    outer->answer(vbOK);
    // The inner guard reports its unused answer when it is destroyed at the closing brace, which
    // is inside this check; after that, dialogs() is the outer one again.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogsGuard inner;
            inner->answer(vbYes);
            EXPECT_EQ(&dialogs(), &inner.get());
        },
        "1 scripted answer(s) never used");
    EXPECT_EQ(&dialogs(), &outer.get());
    // The outer guard's queued vbOK was kept while the inner guard was in place.
    EXPECT_EQ(MsgBox("BACK TO OUTER"), vbOK);
}

TEST(ScriptedDialogs, BeepsAndFileDialogs)
{
    ScriptedDialogsGuard dlg;
    Beep();
    Beep();
    EXPECT_EQ(dlg->beeps(), 2);
    // Beeps are counted, but they are not recorded as boxes.
    EXPECT_TRUE(dlg->showed_nothing());

    // An empty file answer is a cancel, and the dialog returns "".
    dlg->answer_file("/tmp/out.rep").answer_file("");
    FileDialogRequest save;
    save.title = "Save Report As ...";
    save.defaultExt = "REP";
    EXPECT_EQ(dialogs().saveFile(save), "/tmp/out.rep");
    EXPECT_EQ(dialogs().openFile({}), "");
    ASSERT_EQ(dlg->shown().size(), 2u);
    EXPECT_EQ(dlg->shown()[0].kind, ShownBox::Kind::SaveFile);
    EXPECT_EQ(dlg->shown()[0].file.defaultExt, "REP");
}

TEST(QtDialogs, PipeFilterBecomesQtFilter)
{
    // Each "name|patterns" pair becomes one Qt filter, and the filters are joined by ";;". A name
    // without its own parentheses gets the patterns appended in parentheses, with ';' turned into
    // spaces, as in the second case.
    const struct
    {
        const char *pipe;
        const char *qt;
    } cases[] = {
        {"Reports (*.rep)|*.rep|Text (*.txt)|*.txt|All Files (*.*)|*.*",
         "Reports (*.rep);;Text (*.txt);;All Files (*.*)"},
        {"Databases|*.dtb;*.mdb", "Databases (*.dtb *.mdb)"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(qt_file_filter(c.pipe), QString(c.qt)) << c.pipe;
}

namespace {

// Answers the next box of the program's own dialogs with a key, as the user does. Without a
// window manager the X keyboard falls to the root window when a box goes; here another
// window takes the activation as the box hides, so nothing but the dialogs layer can give
// it back.
class KeyForTheNextBox : public QObject
{
public:
    // The box is modal and blocks its caller, so a 5 ms timer firing inside the box's own event
    // loop finds it.
    explicit KeyForTheNextBox(Qt::Key key) : key_(key)
    {
        decoy_.setWindowTitle(QStringLiteral("root"));
        connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            poll_.stop();
            // The filter goes on before the key is sent, so the box's hide event is seen.
            box->installEventFilter(this);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key_);
        });
        poll_.start(5);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // As the box hides, the decoy takes the activation. Only the dialogs layer can then make
        // the test's window active again.
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            watched->removeEventFilter(this);
            decoy_.show();
            decoy_.activateWindow();
            answered_ = true;
        }
        // The filter only watches and never takes an event.
        return false;
    }
    bool answered() const { return answered_; }

private:
    Qt::Key key_;
    QTimer poll_;
    QWidget decoy_;
    bool answered_ = false;
};

} // namespace

TEST(QtDialogs, TheWindowThatWasActiveHasTheKeyboardAgainAfterEveryBox)
{
    const struct
    {
        const char *box;
        std::function<void(QtDialogs &)> open;
    } boxes[] = {
        {"message box",
         [](QtDialogs &d) { d.msgBox("This is the first record.", vbOKOnly, "FIRST RECORD"); }},
        {"question", [](QtDialogs &d) { d.msgBox("Save changes?", vbYesNo + vbQuestion, "SAVE"); }},
        {"input box", [](QtDialogs &d) { d.inputBox("Enter the code:", "FIND A RECORD", ""); }},
        {"file dialog", [](QtDialogs &d) { d.openFile({}); }},
    };
    // The window must be active before any box opens, or there would be no window to give the
    // keyboard back to.
    QWidget window;
    window.setWindowTitle(QStringLiteral("book"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.box);
        // A new answerer is made for each box, because its timer stops after the first box it
        // finds.
        KeyForTheNextBox answer(Qt::Key_Escape);
        QtDialogs qt;
        b.open(qt);
        EXPECT_TRUE(answer.answered());
        // qWaitFor polls until the window is active again, or fails at its timeout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }));
    }
}

namespace {

// What a box looked like while it was on screen; it is then answered with Escape.
struct SeenBox
{
    QRect frame;
    QRect inside;
    bool textWhole = false;
};

// The timer deletes itself once it has seen a box; seen must outlive the box it waits for.
void look_at_the_next_box(SeenBox &seen)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        poll->stop();
        // Pending layout requests are handled first, so the geometry measured is the one shown.
        QApplication::processEvents(); // the box's own layout requests
        seen.frame = box->frameGeometry();
        seen.inside = box->geometry();
        seen.textWhole = true;
        // textWhole stays true only if every visible label with text is at least as wide as its
        // minimum size hint and as tall as its height for that width.
        for (const QLabel *label : box->findChildren<QLabel *>()) {
            if (label->isVisible() && !label->text().isEmpty())
                seen.textWhole = seen.textWhole && label->width() >= label->minimumSizeHint().width()
                                 && label->height() >= label->heightForWidth(label->width());
        }
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        poll->deleteLater();
    });
    poll->start(5);
}

} // namespace

// A window manager cuts a title that is wider than its bar ("REQ... LLED"): every box is at
// least as wide as its title, with room for the bar's icon and buttons, and never wider than
// the screen.
TEST(QtDialogs, EachBoxIsAsWideAsItsTitleNeedsWithinTheScreen)
{
    const QString overlong = QString(QStringLiteral("A TITLE LONGER THAN ANY SCREEN ")).repeated(12);
    const struct
    {
        const char *what;
        QString title;
        QString text;
        bool input;
    } cases[] = {
        {"a long title over a short text", "WHAT WAS THAT BIRD SONG?", "Northern Cardinal", false},
        {"a title over a one-word text", "REQUEST CANCELLED", "Cancelled.", false},
        {"a question", "OPERATION COMPLETED", "Done?", false},
        {"a title wider than the screen", overlong, "Too wide.", false},
        {"an input box", "WHAT WAS THAT BIRD SONG?", "Name:", true},
    };
    // The bar's text is measured with the bold font of Qt's MDI title bar.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    QWidget owner;
    owner.setWindowTitle(QStringLiteral("owner"));
    // Near the right edge, so a widened box that stayed centred on it would leave the screen.
    owner.setGeometry(screen.right() - 120, screen.top() + 100, 100, 100);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QtDialogs qt;
        SeenBox seen;
        look_at_the_next_box(seen);
        if (c.input)
            qt.inputBox(c.text, c.title, QString());
        else
            qt.msgBox(c.text, vbOKOnly + vbInformation, c.title);
        ASSERT_TRUE(seen.frame.isValid());
        // The title's width plus three bar heights, for the bar's icon and buttons. For example, a
        // 200 px title with a 20 px bar needs 260 px.
        const int needed = QFontMetrics(titleFont).horizontalAdvance(c.title) + 3 * bar;
        // The width of the frame's borders, outside the box's own area.
        const int frame = seen.frame.width() - seen.inside.width();
        // A title wider than the screen needs only as much width as the screen leaves once the
        // frame is taken off, as in the overlong case.
        EXPECT_GE(seen.inside.width(), std::min(needed, screen.width() - frame));
        EXPECT_TRUE(screen.contains(seen.frame)) << seen.frame.x() << "," << seen.frame.y() << " "
                                                 << seen.frame.width() << "x" << seen.frame.height();
        EXPECT_TRUE(seen.textWhole);
    }
}
