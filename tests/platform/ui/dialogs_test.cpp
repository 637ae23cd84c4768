#include "scripted_dialogs.h"
#include "ui/dialogs.h"

#include <QApplication>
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
    if (MsgBox("SAVE CHANGES?", vbYesNo + vbQuestion + vbDefaultButton2, "ZUD2") == vbNo)
        return QStringLiteral("discarded");
    const QString name = InputBox("Enter a name", "NEW LIST", "LF");
    return name.isEmpty() ? QStringLiteral("cancelled") : name;
}

} // namespace

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEachBox)
{
    ScriptedDialogsGuard dlg;
    dlg->expect("SAVE CHANGES?", "ZUD2", vbYes).answer_input("BACKYARD");
    EXPECT_EQ(ask_and_act(), "BACKYARD");

    ASSERT_EQ(dlg->shown().size(), 2u);
    const ShownBox &box = dlg->shown()[0];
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
    EXPECT_TRUE(dlg->showed_exactly({"SAVE CHANGES?"}));
    EXPECT_FALSE(dlg->showed("NO CHANGES TO COMMIT"));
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
    for (const Case c : {Case{vbOKOnly, vbOK}, Case{vbOKCancel + vbCritical, vbCancel},
                         Case{vbYesNo + vbDefaultButton2, vbNo}}) {
        ScriptedDialogsGuard dlg;
        int result = 0;
        EXPECT_NONFATAL_FAILURE(result = MsgBox("DELETE RECORD?", c.style, "ZUD5"),
                                "unexpected message box \"DELETE RECORD?\"");
        EXPECT_EQ(result, c.safe) << "style " << c.style;
        EXPECT_TRUE(dlg->unexpected());
        ASSERT_EQ(dlg->shown().size(), 1u);
        EXPECT_FALSE(dlg->shown()[0].scripted);
    }
    ScriptedDialogsGuard dlg;
    QString reply = "x";
    EXPECT_NONFATAL_FAILURE(reply = InputBox("Name?"), "no answer queued");
    EXPECT_EQ(reply, "");
}

TEST(ScriptedDialogs, MismatchesFailTheTest)
{
    ScriptedDialogsGuard dlg;
    // A box of another kind than the next answer: the answer stays queued for its own box.
    dlg->answer_input("KEPT");
    EXPECT_NONFATAL_FAILURE(MsgBox("WHY?", vbOKOnly), "the next answer is for a input box");
    EXPECT_EQ(InputBox("Name?"), "KEPT");

    dlg->expect("ONE", vbOK);
    EXPECT_NONFATAL_FAILURE(MsgBox("TWO", vbOKOnly), "expected a message box \"ONE\"");
    dlg->answer(vbYes);
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(MsgBox("OK ONLY", vbOKOnly), vbOK),
                            "is not a button of");
}

TEST(ScriptedDialogs, GuardRestoresPreviousAndFailsOnUnusedAnswers)
{
    ScriptedDialogsGuard outer;
    outer->answer(vbOK);
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogsGuard inner;
            inner->answer(vbYes);
            EXPECT_EQ(&dialogs(), &inner.get());
        },
        "1 scripted answer(s) never used");
    EXPECT_EQ(&dialogs(), &outer.get());
    EXPECT_EQ(MsgBox("BACK TO OUTER"), vbOK);
}

TEST(ScriptedDialogs, BeepsAndFileDialogs)
{
    ScriptedDialogsGuard dlg;
    Beep();
    Beep();
    EXPECT_EQ(dlg->beeps(), 2);
    EXPECT_TRUE(dlg->showed_nothing());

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
    explicit KeyForTheNextBox(Qt::Key key) : key_(key)
    {
        decoy_.setWindowTitle(QStringLiteral("root"));
        connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            poll_.stop();
            box->installEventFilter(this);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key_);
        });
        poll_.start(5);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            watched->removeEventFilter(this);
            decoy_.show();
            decoy_.activateWindow();
            answered_ = true;
        }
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
    QWidget window;
    window.setWindowTitle(QStringLiteral("book"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.box);
        KeyForTheNextBox answer(Qt::Key_Escape);
        QtDialogs qt;
        b.open(qt);
        EXPECT_TRUE(answer.answered());
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }));
    }
}
