// The data control and its bound boxes over FAMILY of a copy of the shipped database: the
// events each operation raises and in what order, what Validate's Action and Save do, and
// the engine rules the data windows build on.

#include "program_folder.h"
#include "scripted_dialogs.h"
#include "typed_over.h"
#include "ui/bound_label.h"
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using ui::DataControl;

namespace {

// Both the control and the snapshot in SetUp read this query, so "first", "second" and "last" mean
// the same FAMILY rows in name order for both.
const QString Families = QStringLiteral("SELECT FAMILY.* FROM FAMILY ORDER BY FAMILY_NAME");

// Builds a window with two bound text boxes over one data control. Each event the control raises
// is logged as a line in events. A test may change Validate's arguments through onValidate and the
// Error response through errorResponse.
class DataControlTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The database is the folder's copy, so the rows the tests add, rename and delete never
        // reach the shipped file.
        path_ = folder_.file(QStringLiteral("BRELMOND.DTB"));
        // db_ is the test's own database in the default workspace. stored_name and families read
        // through it to see what was written, apart from the control's recordset.
        db_ = dao::Workspace::Default().OpenDatabase(path_);

        window_ = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window_.get());
        code = new ui::BoundTextBox(window_.get());
        name = new ui::BoundTextBox(window_.get());
        dc = new DataControl(window_.get());
        // The control goes into the layout with the boxes so the arrow and caption clicks in the
        // bar tests land on visible widgets once the window is shown.
        for (QWidget *w : std::initializer_list<QWidget *>{code, name, dc})
            layout->addWidget(w);
        code->setDataSource(dc);
        name->setDataSource(dc);
        code->setDataField(QStringLiteral("FAMILY_ID"));
        name->setDataField(QStringLiteral("FAMILY_NAME"));
        // The boxes are bound to the control before it gets its database and record source. No
        // test reads a row before refresh() or an explicit Refresh.
        dc->setDatabaseName(path_);
        dc->setRecordSource(Families);

        // Action and Save are logged as the control passed them, before onValidate may change
        // them. So "Validate 3 save" means MoveNext with a changed box, whatever the handler then
        // does.
        QObject::connect(dc, &DataControl::Validate, window_.get(), [this](int &Action, bool &Save) {
            events << QStringLiteral("Validate %1 %2").arg(Action).arg(Save ? "save" : "-");
            if (onValidate)
                onValidate(Action, Save);
        });
        QObject::connect(dc, &DataControl::Reposition, window_.get(),
                         [this] { events << QStringLiteral("Reposition"); });
        // With errorResponse at -1 the control's own Response is left in place. The arrow error
        // test shows that the control then puts the engine's text in a dialog.
        QObject::connect(dc, &DataControl::Error, window_.get(), [this](int DataErr, int &Response) {
            events << QStringLiteral("Error %1").arg(DataErr);
            if (errorResponse >= 0)
                Response = errorResponse;
        });
        QObject::connect(dc, &DataControl::MouseDown, window_.get(),
                         [this] { events << QStringLiteral("MouseDown"); });

        // The first and second families in name order, and the last.
        auto rs = db_->OpenRecordset(Families, dao::RecordsetType::Snapshot);
        first = rs->Field(QStringLiteral("FAMILY_ID")).toString();
        rs->MoveNext();
        second = rs->Field(QStringLiteral("FAMILY_ID")).toString();
        rs->MoveLast();
        last = rs->Field(QStringLiteral("FAMILY_ID")).toString();
        rs->Close();
    }
    void TearDown() override
    {
        // The window owns the boxes and the control. They are destroyed here, before the test's
        // own database is closed.
        window_.reset();
        db_->Close();
    }

    // Refresh loads the first row and raises Reposition. Clearing afterwards means a test counts
    // only the events of what follows.
    void refresh()
    {
        dc->Refresh();
        events.clear();
    }
    // The arrows are found by object name: "first", "previous", "next" or "last".
    void click(const char *arrow)
    {
        QTest::mouseClick(dc->findChild<QToolButton *>(QString::fromLatin1(arrow)), Qt::LeftButton);
    }
    QString stored_name(const QString &id)
    {
        auto rs = db_->OpenRecordset(
            QStringLiteral("SELECT FAMILY_NAME FROM FAMILY WHERE FAMILY_ID = '%1'").arg(id),
            dao::RecordsetType::Snapshot);
        // An empty string stands for "no such row". The cancel test relies on this to tell that a
        // Delete did not happen.
        const QString n = rs->Eof() ? QString() : rs->Field(0).toString();
        rs->Close();
        return n;
    }
    int families()
    {
        auto rs = db_->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM FAMILY"),
                                     dao::RecordsetType::Snapshot);
        const int n = rs->Field(0).toInt();
        rs->Close();
        return n;
    }

    // Members are built in declaration order and destroyed in reverse. The folder copy therefore
    // outlives db_ and the window that use its file.
    TestProgramFolder folder_;
    // Scripts the answers to dialogs and counts beeps; dlg_ is read in the arrow error and typing
    // tests.
    ScriptedDialogsGuard dlg_;
    QString path_;
    std::unique_ptr<dao::Database> db_;
    std::unique_ptr<QWidget> window_;
    ui::BoundTextBox *code = nullptr;
    ui::BoundTextBox *name = nullptr;
    DataControl *dc = nullptr;
    QStringList events;
    // Empty by default, so Validate's arguments stay as the control set them.
    std::function<void(int &, bool &)> onValidate;
    // Any value of zero or more replaces Response in the Error handler.
    int errorResponse = -1;
    // FAMILY_ID values read in SetUp: the first, second and last rows by FAMILY_NAME.
    QString first, second, last;
};

// ---- Event order per operation -------------------------------------------------------------

struct OrderCase
{
    const char *name;
    // May be empty. Its events are cleared before the operation runs, so only the operation's own
    // events are compared.
    std::function<void(DataControlTest &)> before; // after Refresh, before the events count
    std::function<void(DataControlTest &)> operation;
    QStringList events;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.name; }

class EventOrder : public DataControlTest, public ::testing::WithParamInterface<OrderCase>
{
};

// Runs one operation after a fresh Refresh and compares the whole logged event list, in order, to
// the expected one.
TEST_P(EventOrder, OfEachOperation)
{
    const OrderCase &c = GetParam();
    // Shown so the mouse clicks of the arrow cases reach the bar's buttons.
    window_->show();
    refresh();
    if (c.before)
        c.before(*this);
    events.clear();
    c.operation(*this);
    EXPECT_EQ(events, c.events);
}

// Shortcut to the control's recordset, used by the cases below.
const auto rs = [](DataControlTest &t) -> ui::DcRecordset & { return t.dc->Recordset(); };

// Action numbers as the cases expect them: MoveFirst 1, MovePrevious 2, MoveNext 3, MoveLast 4,
// AddNew 5, Update 6, Delete 7, Find 8, Bookmark and Move 9, Close 10, Unload 11. MoveNext past
// the end, Update of a new row, Delete, Close and Unload raise Validate without Reposition. An
// arrow click raises MouseDown first.
INSTANTIATE_TEST_SUITE_P(
    Operations, EventOrder,
    ::testing::Values(
        OrderCase{"Refresh", {}, [](DataControlTest &t) { t.dc->Refresh(); }, {"Reposition"}},
        OrderCase{"MoveFirst", {}, [](DataControlTest &t) { rs(t).MoveFirst(); },
                  {"Validate 1 -", "Reposition"}},
        OrderCase{"MovePrevious", [](DataControlTest &t) { rs(t).MoveLast(); },
                  [](DataControlTest &t) { rs(t).MovePrevious(); }, {"Validate 2 -", "Reposition"}},
        OrderCase{"MoveNext", {}, [](DataControlTest &t) { rs(t).MoveNext(); },
                  {"Validate 3 -", "Reposition"}},
        OrderCase{"MoveLast", {}, [](DataControlTest &t) { rs(t).MoveLast(); },
                  {"Validate 4 -", "Reposition"}},
        OrderCase{"MoveNextPastTheEnd", [](DataControlTest &t) { rs(t).MoveLast(); },
                  [](DataControlTest &t) { rs(t).MoveNext(); }, {"Validate 3 -"}},
        OrderCase{"AddNew", {}, [](DataControlTest &t) { rs(t).AddNew(); },
                  {"Validate 5 -", "Reposition"}},
        OrderCase{"UpdateOfANewRowRaisesNoReposition",
                  [](DataControlTest &t) {
                      // The AddNew and filled boxes are set up before counting starts, so only
                      // Update's events are measured.
                      rs(t).AddNew();
                      t.code->setText(QStringLiteral("ZZZZ"));
                      t.name->setText(QStringLiteral("Testidae"));
                  },
                  [](DataControlTest &t) { rs(t).Update(); }, {"Validate 6 save"}},
        OrderCase{"Delete",
                  [](DataControlTest &t) { // a family no species uses
                      // The row is added through the control, then made current by moving zero
                      // rows from LastModified, so the Delete removes a family no species uses.
                      rs(t).AddNew();
                      t.code->setText(QStringLiteral("AAAA"));
                      t.name->setText(QStringLiteral("Aaaidae"));
                      rs(t).Update();
                      rs(t).Move(0, rs(t).LastModified());
                  },
                  [](DataControlTest &t) { rs(t).Delete(); }, {"Validate 7 -"}},
        OrderCase{"FindFirst", {},
                  [](DataControlTest &t) { rs(t).FindFirst(QStringLiteral("FAMILY_ID = '") + t.last + "'"); },
                  {"Validate 8 -", "Reposition"}},
        OrderCase{"Bookmark", {},
                  [](DataControlTest &t) {
                      // Setting the bookmark to the row already current still counts as a
                      // reposition, with Action 9.
                      const dao::Bookmark here = rs(t).Bookmark();
                      rs(t).setBookmark(here);
                  },
                  {"Validate 9 -", "Reposition"}},
        OrderCase{"MoveZeroFromLastModified",
                  [](DataControlTest &t) {
                      // Same preparation as the Update case. Moving zero rows from LastModified
                      // then reports Action 9, as a bookmark does.
                      rs(t).AddNew();
                      t.code->setText(QStringLiteral("ZZZZ"));
                      t.name->setText(QStringLiteral("Testidae"));
                      rs(t).Update();
                  },
                  [](DataControlTest &t) { rs(t).Move(0, rs(t).LastModified()); },
                  {"Validate 9 -", "Reposition"}},
        OrderCase{"Close", {}, [](DataControlTest &t) { t.dc->Close(); }, {"Validate 10 -"}},
        OrderCase{"Unload", {}, [](DataControlTest &t) { t.dc->Unload(); }, {"Validate 11 -"}},
        OrderCase{"NextArrow", {}, [](DataControlTest &t) { t.click("next"); },
                  {"MouseDown", "Validate 3 -", "Reposition"}},
        OrderCase{"FirstArrowWithAChangedBox",
                  [](DataControlTest &t) { t.name->setText(QStringLiteral("Changed")); },
                  [](DataControlTest &t) { t.click("first"); },
                  {"MouseDown", "Validate 1 save", "Reposition"}}),
    [](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

// ---- Validate's arguments ------------------------------------------------------------------

TEST_F(DataControlTest, TypingOnlyMarksTheBoxChanged)
{
    window_->show();
    refresh();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("x"));
    // A keystroke marks only the typed box changed and does not start an edit, so EditMode stays
    // dbEditNone.
    EXPECT_TRUE(name->DataChanged());
    EXPECT_FALSE(code->DataChanged());
    EXPECT_EQ(dc->EditMode(), dao::dbEditNone);
    name->setDataChanged(false);
    EXPECT_FALSE(name->DataChanged());
    // Code that fills a box counts as a change; loading a row does not.
    code->setText(QStringLiteral("ABCD"));
    EXPECT_TRUE(code->DataChanged());
    // Reloading the bound boxes from the current row clears the flag and puts back the first row's
    // id over the "ABCD" set by code.
    dc->UpdateControls();
    EXPECT_FALSE(code->DataChanged());
    EXPECT_EQ(code->text(), first);
}

// No onValidate here, so Save keeps the value the control chose. The changed name is written to
// the first row before the move lands on the second, and the reload clears the flag.
TEST_F(DataControlTest, SaveTrueWritesTheChangedBoxesBeforeTheMove)
{
    refresh();
    name->setText(QStringLiteral("Renamed"));
    dc->Recordset().MoveNext();
    EXPECT_EQ(stored_name(first), QStringLiteral("Renamed"));
    EXPECT_EQ(code->text(), second);
    EXPECT_FALSE(name->DataChanged());
}

TEST_F(DataControlTest, SaveFalseLeavesTheRowUnwritten)
{
    refresh();
    const QString before = stored_name(first);
    // Save is turned off. The move still happens, but the edit is discarded and no edit stays
    // open.
    onValidate = [](int &, bool &Save) { Save = false; };
    name->setText(QStringLiteral("Renamed"));
    dc->Recordset().MoveNext();
    EXPECT_EQ(stored_name(first), before);
    EXPECT_EQ(code->text(), second);
    EXPECT_EQ(dc->EditMode(), dao::dbEditNone);
}

TEST_F(DataControlTest, ActionZeroCancelsAndKeepsWhatWasTyped)
{
    refresh();
    // Each of the five operations below runs against the same typed, still changed name box. Each
    // is cancelled in Validate: none raises Reposition, and the row is neither moved, added,
    // deleted nor written.
    onValidate = [](int &Action, bool &) { Action = DataControl::vbDataActionCancel; };
    name->setText(QStringLiteral("Typed"));
    for (auto op : std::initializer_list<std::function<void()>>{
             [&] { dc->Recordset().MoveNext(); }, [&] { dc->Recordset().AddNew(); },
             [&] { dc->Recordset().Delete(); }, [&] { dc->Recordset().Update(); },
             [&] { click("last"); }}) {
        events.clear();
        op();
        EXPECT_FALSE(events.contains(QStringLiteral("Reposition")));
    }
    EXPECT_EQ(code->text(), first);
    EXPECT_EQ(name->text(), QStringLiteral("Typed"));
    EXPECT_TRUE(name->DataChanged());
    EXPECT_EQ(dc->EditMode(), dao::dbEditNone);
    EXPECT_NE(stored_name(first), QStringLiteral("Typed"));
    // stored_name gives an empty string only when the row is gone, so a non-empty name shows the
    // cancelled Delete left the row in place.
    EXPECT_FALSE(stored_name(first).isEmpty()); // the delete did not happen
}

// ---- Engine rules the windows rely on ------------------------------------------------------

TEST_F(DataControlTest, AfterAddNewAndUpdateThePreviousRowIsCurrentAndLastModifiedTheNewOne)
{
    // The label carries FAMILY_ID and the code box is unbound, so only the label's caption can
    // write the new row's key.
    auto *label = new ui::BoundLabel(window_.get());
    label->setDataSource(dc);
    label->setDataField(QStringLiteral("FAMILY_ID"));
    code->setDataField(QString()); // the label carries the code this time
    refresh();
    dc->Recordset().MoveNext();
    dc->Recordset().AddNew();
    EXPECT_EQ(dc->EditMode(), dao::dbEditAdd);
    EXPECT_TRUE(label->Caption().isEmpty());
    label->setCaption(QStringLiteral("ZZZZ")); // set by code while adding
    name->setText(QStringLiteral("Testidae"));
    // After the Update the current row is again the one before AddNew (second). LastModified
    // points at the new row, which the Move below makes current.
    dc->Recordset().Update();

    EXPECT_EQ(dc->EditMode(), dao::dbEditNone);
    EXPECT_EQ(stored_name(QStringLiteral("ZZZZ")), QStringLiteral("Testidae"));
    EXPECT_EQ(dc->Recordset().Field(QStringLiteral("FAMILY_ID")).toString(), second);
    dc->Recordset().Move(0, dc->Recordset().LastModified());
    EXPECT_EQ(label->Caption(), QStringLiteral("ZZZZ"));
    EXPECT_EQ(name->text(), QStringLiteral("Testidae"));
}

TEST_F(DataControlTest, CancelUpdateOfANewRowReturnsToThePreviousRow)
{
    refresh();
    dc->Recordset().MoveNext();
    dc->Recordset().AddNew();
    name->setText(QStringLiteral("Never saved"));
    // CancelUpdate on a new row goes back to the row that was current before AddNew, reloads the
    // boxes and clears their changed flags.
    dc->Recordset().CancelUpdate();
    EXPECT_EQ(dc->EditMode(), dao::dbEditNone);
    EXPECT_EQ(code->text(), second);
    EXPECT_EQ(name->text(), stored_name(second));
    EXPECT_FALSE(name->DataChanged());
}

TEST_F(DataControlTest, DeleteLeavesNoCurrentRowUntilTheNextMove)
{
    // A family no species uses, first in name order.
    auto table = db_->OpenRecordset(QStringLiteral("FAMILY"), dao::RecordsetType::Table);
    table->AddNew();
    table->SetField(QStringLiteral("FAMILY_ID"), QStringLiteral("AAAA"));
    table->SetField(QStringLiteral("FAMILY_NAME"), QStringLiteral("Aaaidae"));
    table->Update();
    table->Close();
    refresh();
    ASSERT_EQ(code->text(), QStringLiteral("AAAA"));
    const int before = families();

    dc->Recordset().Delete();
    EXPECT_EQ(families(), before - 1);
    // After Delete there is no current row, so reading a field throws until the next move.
    EXPECT_THROW(dc->Recordset().Field(QStringLiteral("FAMILY_ID")), dao::DbError);
    dc->Recordset().MoveNext();
    // "first" was read in SetUp before AAAA existed. Moving on from the deleted row therefore
    // lands on the original first family.
    EXPECT_EQ(code->text(), first);
}

TEST_F(DataControlTest, WritesBelongToTheWorkspaceTransaction)
{
    refresh();
    dao::Workspace &ws = dao::Workspace::Default();
    ws.BeginTrans();
    name->setText(QStringLiteral("Rolled back"));
    // The write that Save triggers before the move happens inside the workspace's transaction.
    // Rollback undoes it.
    dc->Recordset().MoveNext();
    ws.Rollback();
    EXPECT_NE(stored_name(first), QStringLiteral("Rolled back"));
}

TEST_F(DataControlTest, ItsDatabaseCountsAmongTheWorkspacesOpenDatabases)
{
    dao::Workspace &ws = dao::Workspace::Default();
    const int before = ws.OpenDatabaseCount();
    // The control opens its own database on Refresh, so the workspace count rises by one. A second
    // Refresh on the same file reuses it, and Close releases it.
    refresh();
    EXPECT_EQ(ws.OpenDatabaseCount(), before + 1);
    dc->Refresh(); // the same file: no second database
    EXPECT_EQ(ws.OpenDatabaseCount(), before + 1);
    dc->Close();
    EXPECT_EQ(ws.OpenDatabaseCount(), before);
    EXPECT_FALSE(dc->HasRecordset());
    EXPECT_THROW(dc->Recordset(), dao::DbError);
}

// ---- The bar -------------------------------------------------------------------------------

TEST_F(DataControlTest, ArrowsStopAtTheEndsAndADisabledBarIsInert)
{
    window_->show();
    refresh();
    // At the first row "previous" moves nowhere; at the last row "next" moves nowhere.
    click("previous");
    EXPECT_EQ(code->text(), first);
    click("last");
    EXPECT_EQ(code->text(), last);
    click("next");
    EXPECT_EQ(code->text(), last);

    // A press on the caption is a press on the bar too, reported once.
    events.clear();
    QTest::mouseClick(dc->findChild<QLabel *>(QStringLiteral("caption")), Qt::LeftButton);
    EXPECT_EQ(events, QStringList{QStringLiteral("MouseDown")});

    // A disabled control raises no MouseDown and no Validate for an arrow click, and the current
    // row stays the last.
    dc->setEnabled(false);
    events.clear();
    click("first");
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(code->text(), last);
}

TEST_F(DataControlTest, ArrowErrorsRaiseErrorAndResponseZeroSilencesTheControl)
{
    window_->show();
    refresh();
    // Giving the first row the second row's id makes the save before the move fail with 3022. The
    // log shows Validate then Error and no Reposition, so the move did not happen.
    code->setText(second); // a duplicate key: the write before the move fails
    errorResponse = 0;
    click("next");
    EXPECT_EQ(events, (QStringList{"MouseDown", "Validate 3 save", "Error 3022"}));
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_FALSE(dc->LastErrorText().isEmpty());

    // Left alone, the control shows the engine's text itself.
    errorResponse = -1;
    // The scripted OK answers the dialog that the control shows with the engine's text when
    // Response is left alone.
    dlg_->answer(ui::vbOK);
    click("next");
    EXPECT_EQ(dlg_->last().text, dc->LastErrorText());
    // Discards the edit that failed to save, so the duplicate id is not left pending in the
    // control's recordset.
    dc->Recordset().CancelUpdate();
}

TEST_F(DataControlTest, CaptionAndBackColor)
{
    dc->setCaption(QStringLiteral("  Adding Data"));
    // A back colour of 0 gives a black caption with white text. 255 gives pure red, so the low
    // byte of the value is the red part.
    dc->setBackColor(0);
    const QLabel *caption = dc->findChild<QLabel *>(QStringLiteral("caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("  Adding Data"));
    EXPECT_EQ(caption->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::white));
    dc->setBackColor(255);
    EXPECT_EQ(caption->palette().color(QPalette::Window), QColor(255, 0, 0));
}

// ---- Bound controls ------------------------------------------------------------------------

TEST_F(DataControlTest, BindingsChangeAtRunTimeAndAHiddenBoxStillWrites)
{
    refresh();
    // Clearing the data field unbinds the box. Moves no longer load it, and what is typed in it is
    // not written.
    name->setDataField(QString());
    const QString shown = name->text();
    dc->Recordset().MoveNext();
    EXPECT_EQ(name->text(), shown); // unbound: left alone
    name->setText(QStringLiteral("Not written"));
    // Hiding and disabling the code box does not unbind it. The AddNew below shows it still writes
    // what code puts in it.
    code->hide();
    code->setEnabled(false);
    dc->Recordset().MovePrevious();
    EXPECT_NE(stored_name(second), QStringLiteral("Not written"));

    name->setDataField(QStringLiteral("FAMILY_NAME"));
    dc->Recordset().MoveNext();
    EXPECT_EQ(name->text(), stored_name(second));

    // The hidden, disabled box writes what code puts in it.
    dc->Recordset().AddNew();
    code->setText(QStringLiteral("HIDN"));
    name->setText(QStringLiteral("Hiddenidae"));
    dc->Recordset().Update();
    EXPECT_EQ(stored_name(QStringLiteral("HIDN")), QStringLiteral("Hiddenidae"));
}

TEST_F(DataControlTest, KeyPressMayReplaceOrSwallowAndALimitBeeps)
{
    window_->show();
    code->setTypedLimit(4);
    // Setting KeyAscii to 0 swallows the key, and another value replaces it. With limit 4,
    // "a*bcde" gives A, nothing, B, C, D, then "e" is refused with the first beep.
    QObject::connect(code, &ui::BoundTextBox::KeyPress, window_.get(), [](int &KeyAscii) {
        if (KeyAscii == '*')
            KeyAscii = 0;
        else if (KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 32;
    });
    int enters = 0;
    QObject::connect(name, &ui::BoundTextBox::KeyPress, window_.get(), [&enters](int &KeyAscii) {
        if (KeyAscii == 13)
            ++enters;
    });
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("a*bcde"));
    EXPECT_EQ(code->text(), QStringLiteral("ABCD"));
    EXPECT_EQ(dlg_->beeps(), 1);
    code->selectAll();
    QTest::keyClick(code, Qt::Key_F); // a full box refuses even over a selection
    EXPECT_EQ(code->text(), QStringLiteral("ABCD"));
    EXPECT_EQ(dlg_->beeps(), 2);
    // After selectAll the whole "ABCD" is selected, so one Backspace empties the box.
    QTest::keyClick(code, Qt::Key_Backspace);
    EXPECT_TRUE(code->text().isEmpty());

    name->setFocus();
    // Return in a single-line box is reported to KeyPress as 13 and adds nothing to the text.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(name->text().isEmpty());

    ui::BoundMemoBox memo(window_.get());
    memo.setTypedLimit(3);
    int lineFeeds = 0;
    QObject::connect(&memo, &ui::BoundMemoBox::KeyPress, window_.get(), [&lineFeeds](int &KeyAscii) {
        if (KeyAscii == 10)
            ++lineFeeds;
    });
    memo.show();
    memo.setFocus();
    QTest::keyClicks(&memo, QStringLiteral("abcd"));
    QTest::keyClick(&memo, Qt::Key_Return);
    // The memo is full at "abc" with limit 3, and a break counts as two, so neither Return adds a
    // break. Ctrl+Return reaches KeyPress as 10 exactly once.
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(memo.text(), QStringLiteral("abc")); // no line break typed
    EXPECT_EQ(lineFeeds, 1);
    EXPECT_TRUE(memo.DataChanged());
}

// The whole text counts against the limit, selected or not, a line break of a long-field box
// as two characters: a full box takes nothing until Backspace makes room, and a box short of
// its limit takes a character in place of the selection.
TEST_F(DataControlTest, AFullBoxRefusesACharacterTypedOverASelection)
{
    window_->show();
    code->setObjectName(QStringLiteral("code"));
    code->setTypedLimit(4);
    ui::BoundMemoBox memo(window_.get());
    memo.setObjectName(QStringLiteral("memo"));
    memo.setTypedLimit(6);
    memo.show();
    // Each row gives the box, its starting text, what is selected, the keys typed ("\b" is
    // Backspace), the expected text and the expected beeps. For example, code "ABCD" with the last
    // character selected and "y\bz": y is refused with a beep, Backspace removes D, and z fits,
    // giving "ABCz".
    const TypedOver cases[] = {
        // Full.
        {code, "ABCD", Selected::First, "z", "ABCD", 1},
        {code, "ABCD", Selected::Last, "yz", "ABCD", 2},
        {code, "ABCD", Selected::Last, "y\bz", "ABCz", 1},
        {&memo, "ab\r\ncd", Selected::All, "x", "ab\r\ncd", 1},
        {&memo, "ab\r\ncd", Selected::First, "xy", "ab\r\ncd", 2},
        {&memo, "abcd\r\n", Selected::Last, "xy", "abcd\r\n", 2},
        {&memo, "abcd\r\n", Selected::Last, "\bxyz", "abcdxy", 1},
        {&memo, "ab\r\ncd", Selected::None, "x", "ab\r\ncd", 1},
        // One short of full.
        {code, "ABC", Selected::None, "de", "ABCd", 1},
        {code, "ABC", Selected::All, "wxyzq", "wxyz", 1},
        {code, "ABC", Selected::Last, "de", "ABde", 0},
        {&memo, "ab\r\nc", Selected::None, "xy", "ab\r\ncx", 1},
        {&memo, "ab\r\nc", Selected::First, "xyz", "xyb\r\nc", 1},
        {&memo, "abc\r\n", Selected::Last, "xyzq", "abcxyz", 1},
    };
    for (const TypedOver &c : cases)
        expect_typed_over(c, *dlg_);
}

TEST_F(DataControlTest, APastePastTheLimitOrTheRuleIsRefusedWholeByKeyAndByMenu)
{
    window_->show();
    code->setTypedLimit(4);
    code->setPasteRule([](const QString &pasted) { return !pasted.contains(QLatin1Char('*')); });
    // Opens the box's context menu with a synthetic event, finds the visible popup among the
    // top-level widgets, triggers its Paste entry and closes it. The ASSERT leaves only this
    // lambda.
    const auto menu_paste = [this] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), code->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(code, &event);
        QMenu *menu = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                menu = m;
        }
        ASSERT_NE(menu, nullptr);
        for (QAction *a : menu->actions()) {
            if (a->text().startsWith(QStringLiteral("&Paste")))
                a->trigger();
        }
        menu->close();
    };
    code->setFocus();
    code->setText(QStringLiteral("AB"));
    // Moves the cursor to the end without selecting, so a paste appends to "AB" rather than
    // replacing it.
    code->end(false);
    QApplication::clipboard()->setText(QStringLiteral("CDE"));
    // "AB" plus "CDE" would be five characters against a limit of four, so the whole paste is
    // refused, not cut to fit.
    QTest::keyClick(code, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(code->text(), QStringLiteral("AB"));
    EXPECT_EQ(dlg_->beeps(), 1);
    menu_paste();
    EXPECT_EQ(code->text(), QStringLiteral("AB"));
    EXPECT_EQ(dlg_->beeps(), 2);
    QApplication::clipboard()->setText(QStringLiteral("C*"));
    // "C*" is short enough but fails the paste rule. The beep count reaching three after the
    // accepted "CD" shows that this refusal beeped.
    QTest::keyClick(code, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(code->text(), QStringLiteral("AB"));
    QApplication::clipboard()->setText(QStringLiteral("CD"));
    menu_paste();
    EXPECT_EQ(code->text(), QStringLiteral("ABCD"));
    EXPECT_EQ(dlg_->beeps(), 3);
    // A box without a limit or rule takes any paste.
    name->setFocus();
    QApplication::clipboard()->setText(QString(300, QLatin1Char('n')));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text().size(), 300);
}

TEST_F(DataControlTest, AMemoBoxKeepsLineBreaksAsCrLfAndCountsThemAsTwo)
{
    ui::BoundMemoBox memo(window_.get());
    // The widget shows a plain "\n", while text() gives back CR LF. StoredLength counts the break
    // as two: 3 + 2 + 3 = 8.
    memo.setText(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(memo.text(), QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(memo.StoredLength(), 8);
    memo.setDataChanged(false);
    memo.setText(QStringLiteral("one\r\ntwo")); // the same text: no change
    EXPECT_FALSE(memo.DataChanged());

    memo.show();
    memo.setTypedLimit(10);
    memo.setFocus();
    memo.moveCursor(QTextCursor::End);
    // "\nx" stores as CR LF plus x, three characters, so 8 + 3 = 11 exceeds 10 and the paste is
    // refused. A pasted "\r\n" counts as one break, 8 + 2 = 10, and fits exactly.
    QApplication::clipboard()->setText(QStringLiteral("\nx")); // three stored characters: one too many
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.text(), QStringLiteral("one\r\ntwo"));
    QApplication::clipboard()->setText(QStringLiteral("\r\n"));
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.text(), QStringLiteral("one\r\ntwo\r\n"));
    // At exactly ten a typed Z is refused, giving the second beep.
    QTest::keyClick(&memo, Qt::Key_Z);
    EXPECT_EQ(memo.StoredLength(), 10);
    EXPECT_EQ(dlg_->beeps(), 2);
}

// Unicode's line and paragraph separators (a paste from a word processor or a web page) are
// stored as CR LF, two characters: a paste that fits by its own count would end in a field
// too long for its column. The C1 control "next line" is blanked as the other controls are:
// one character.
TEST_F(DataControlTest, APastedUnicodeLineBreakCountsAsWhatItIsStoredAs)
{
    ui::BoundMemoBox memo(window_.get());
    memo.show();
    memo.setTypedLimit(6);
    struct Case
    {
        char16_t character;
        const char *stored; // "ab", the character, "cd" as stored
        bool fitsAfterOne;  // pasted after one character, within the limit of six
    };
    // U+2028 and U+2029 are stored as CR LF, so "ab", the break and "cd" make 6 and do not fit
    // after "x" (7 > 6). U+0085 becomes one blank, making 5, which fits after "x" at exactly 6.
    const Case cases[] = {
        {u'\u2028', "ab\r\ncd", false},
        {u'\u2029', "ab\r\ncd", false},
        {u'\u0085', "ab cd", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.character));
        QApplication::clipboard()->setText(QStringLiteral("ab") + QChar(c.character) + QStringLiteral("cd"));
        memo.setText(QStringLiteral("x"));
        memo.setFocus();
        memo.moveCursor(QTextCursor::End);
        const int beeps = dlg_->beeps();
        QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(memo.text(),
                  c.fitsAfterOne ? QStringLiteral("x") + QLatin1String(c.stored) : QStringLiteral("x"));
        EXPECT_EQ(dlg_->beeps(), c.fitsAfterOne ? beeps : beeps + 1);

        // Pasted into an empty box every case fits, and StoredLength matches the byte count of the
        // stored form.
        memo.setText({});
        memo.setFocus();
        QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(memo.text(), QLatin1String(c.stored));
        EXPECT_EQ(memo.StoredLength(), int(qstrlen(c.stored)));
    }
}

TEST_F(DataControlTest, AWindowShortcutWinsOverTheBoxsOwnKeys)
{
    window_->show();
    window_->activateWindow();
    // The window must be active before its action's shortcut can take Ctrl+Z from the focused box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    auto *repeat = new QAction(window_.get());
    repeat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    window_->addAction(repeat);
    int fired = 0;
    QObject::connect(repeat, &QAction::triggered, window_.get(), [&fired] { ++fired; });
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier); // the box's undo otherwise
    EXPECT_EQ(fired, 1);
}

} // namespace
