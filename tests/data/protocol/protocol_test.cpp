// The editing protocol driven through a small data window by its keys, over FAMILY (shipped
// rows, referenced by species) and COUNTRY (emptied, a continent chosen from a drop-down list)
// of a copy of the shipped sighting database.

#include "frmtestdata.h"

#include "data/brelmond.h"
#include "program_test.h"
#include "shipped_areas.h"
#include "ui/bound_label.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace BRELMOND;

namespace {

// The protocol's message texts, compared whole, including the CR-LF line breaks.
const QString NoChanges = QStringLiteral("This record has not been changed.\r\nNo action was taken.");
const QString SaveChanges = QStringLiteral("Do you wish to save your\r\nchanges to this record?");
const QString MissingValues = QStringLiteral(
    "Values need to be entered in required fields before this record can be saved.");

TestTable families() { return family_table(); }
TestTable countries() { return country_table(); }

class ProtocolTest : public ProgramTest
{
public:
    using ProgramTest::dlg_; // the cases of the tables below answer the boxes
    void SetUp() override
    {
        // Every test works on its own copy of the shipped database, with the shipped areas removed
        // so COUNTRY starts empty.
        open_database(folder_.file(QStringLiteral("BRELMOND.DTB")));
        // The COUNTRY cases start from an empty table.
        remove_shipped_areas(database());
    }
    // Destroys the window opened by the test.
    void TearDown() override { window_.reset(); }

    FRMTESTDATA &open(const TestTable &table, const data::RecordsMenu &menu = {})
    {
        // Replaces any window opened earlier in the same test, which destroys that window.
        window_ = std::make_unique<FRMTESTDATA>(folder_.file(QStringLiteral("BRELMOND.DTB")), table, menu);
        window_->show();
        window_->activateWindow();
        // The wait for activation lets key presses reach the window's focused widget.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }

    // A key as the user presses it: to whatever has the focus in the window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Falls back to the window itself when nothing has the focus, so shortcuts still arrive.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        QTest::keyClick(target, key, modifiers);
    }
    void type(ui::BoundTextBox *box, const QString &text)
    {
        // Giving the focus first makes each character go through the box's own key handling, so
        // limits and beeps apply just as they do when a person types.
        box->setFocus();
        QTest::keyClicks(box, text);
    }

    void add_country(const QString &id, const QString &name, const QString &continent)
    {
        // Writes straight to the table, bypassing the window, to set up rows before it opens.
        auto rs = database().OpenRecordset(QStringLiteral("COUNTRY"), dao::RecordsetType::Table);
        rs->AddNew();
        rs->SetField(QStringLiteral("COUNTRY_ID"), id);
        rs->SetField(QStringLiteral("NAME_OF_COUNTRY"), name);
        rs->SetField(QStringLiteral("CONTINENT_ID"), continent);
        rs->Update();
        rs->Close();
    }
    QString family_name(const QString &id)
    {
        auto rs = database().OpenRecordset(
            QStringLiteral("SELECT FAMILY_NAME FROM FAMILY WHERE FAMILY_ID = '%1'").arg(id),
            dao::RecordsetType::Snapshot);
        // A missing family gives an empty name rather than an error.
        const QString name = rs->Eof() ? QString() : rs->Field(0).toString();
        rs->Close();
        return name;
    }

    std::unique_ptr<FRMTESTDATA> window_;
};

// ---- Save ----------------------------------------------------------------------------------

TEST_F(ProtocolTest, F3OnAnUnchangedRowSaysNoChangesAndWritesNothing)
{
    // FAMILY opens on its first row by name, with nothing changed.
    FRMTESTDATA &w = open(families());
    const QString id = w.TXT1->text();
    const QString name = w.TXT2->text();
    dlg_->expect(NoChanges, QStringLiteral("NO CHANGES TO COMMIT"), ui::vbOK);

    press(Qt::Key_F3);

    EXPECT_TRUE(dlg_->showed(NoChanges, QStringLiteral("NO CHANGES TO COMMIT"), ui::vbInformation));
    EXPECT_TRUE(dlg_->showed_exactly({NoChanges}));
    EXPECT_EQ(family_name(id), name);
    // The row is not left half-edited: Delete and the other windows stay available.
    EXPECT_TRUE(w.browsing());
    EXPECT_EQ(w.DTATEST->Caption(), QStringLiteral("  Editing Test Data"));
}

TEST_F(ProtocolTest, F3OnATypedNewRowSavesItAndShowsItInEditingMode)
{
    // COUNTRY is empty after SetUp, so the window opens adding, with Delete disabled and the bar's
    // colour 0.
    FRMTESTDATA &w = open(countries());
    ASSERT_TRUE(w.adding());
    EXPECT_EQ(w.DTATEST->BackColor(), 0);
    EXPECT_FALSE(w.CMDDELETE->isEnabled());

    type(w.TXT1, QStringLiteral("FRA"));
    type(w.TXT2, QStringLiteral("France"));
    // Index 1 is Europe, so the saved row must carry EU.
    w.CBOPARENT->setCurrentIndex(1); // Europe
    press(Qt::Key_F3);

    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(count(QStringLiteral("COUNTRY"), QStringLiteral("COUNTRY_ID = 'FRA' AND CONTINENT_ID = 'EU'")), 1);
    // Move 0 from LastModified: the saved row is current and the bar turns red.
    EXPECT_TRUE(w.browsing());
    EXPECT_EQ(w.TXT1->text(), QStringLiteral("FRA"));
    EXPECT_EQ(w.LBL1->Caption(), QStringLiteral("EU"));
    EXPECT_EQ(w.DTATEST->Caption(), QStringLiteral("  Editing Test Data"));
    EXPECT_EQ(w.DTATEST->BackColor(), 255);
    EXPECT_TRUE(w.CMDDELETE->isEnabled());
    EXPECT_FALSE(ADD_PENDING);
}

// ---- Add New -------------------------------------------------------------------------------

struct AddNewCase
{
    const char *name;
    bool countryTable;                           // else FAMILY
    std::function<void(ProtocolTest &, FRMTESTDATA &)> before;
    std::vector<std::pair<QString, int>> boxes; // expected boxes and the answers given
    int countriesAfter;                          // COUNTRY rows after F2 (-1: not checked)
    QString familyAfter;                         // name of the first family after F2 ("": unchanged)
    bool newRowDefaulted;                        // the window's defaults ran for a new row
};

// Makes gtest print the case name instead of the bytes of the struct.
void PrintTo(const AddNewCase &c, std::ostream *os) { *os << c.name; }

class AddNewKey : public ProtocolTest, public ::testing::WithParamInterface<AddNewCase>
{
};

TEST_P(AddNewKey, F2)
{
    const AddNewCase &c = GetParam();
    FRMTESTDATA &w = open(c.countryTable ? countries() : families());
    const QString firstId = w.TXT1->text();
    const QString firstName = w.TXT2->text();
    c.before(*this, w);
    // The answers are queued in the order the boxes are expected.
    for (const auto &[text, answer] : c.boxes)
        dlg_->expect(text, answer);

    press(Qt::Key_F2);

    QStringList texts;
    for (const auto &box : c.boxes)
        texts << box.first;
    EXPECT_TRUE(dlg_->showed_exactly(texts));
    // Every case ends on a fresh, empty new row with the focus in the code box, whatever was asked
    // on the way.
    EXPECT_TRUE(w.adding()); // every case ends on a new row
    EXPECT_TRUE(w.TXT1->text().isEmpty());
    EXPECT_EQ(w.TXT1, QApplication::focusWidget());
    EXPECT_FALSE(ADD_PENDING);
    if (c.countriesAfter >= 0) {
        EXPECT_EQ(count(QStringLiteral("COUNTRY")), c.countriesAfter);
    }
    if (!c.countryTable) {
        EXPECT_EQ(family_name(firstId), c.familyAfter.isEmpty() ? firstName : c.familyAfter);
    }
    // When the new row is the one the window opened with, no defaults run. Any row started by F2
    // runs them exactly once.
    EXPECT_EQ(w.defaultsFilled.size(), c.newRowDefaulted ? 1u : 0u);
}

// The first case presses F2 on an untouched new row: no box appears, nothing is written, and only
// the caret moves. The second case presses F2 on a typed new row: it is saved without asking (one
// COUNTRY row), and then another row starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddNewKey,
    ::testing::Values(
        AddNewCase{"UntouchedNewRowOnlyMovesTheCaret", true,
                   [](ProtocolTest &, FRMTESTDATA &w) { w.TXT2->setFocus(); }, {}, 0, {}, false},
        AddNewCase{"TypedNewRowIsSavedAndAnotherStarted", true,
                   [](ProtocolTest &t, FRMTESTDATA &w) {
                       t.type(w.TXT1, QStringLiteral("MEX"));
                       t.type(w.TXT2, QStringLiteral("Mexico"));
                       // Index 2 is North America.
                       w.CBOPARENT->setCurrentIndex(2);
                   },
                   {}, 1, {}, true},
        AddNewCase{"ChangedRowAnsweredNoIsDiscardedAndStillAdds", false,
                   [](ProtocolTest &t, FRMTESTDATA &w) {
                       t.type(w.TXT2, QStringLiteral("X"));
                   },
                   {{SaveChanges, ui::vbNo}}, -1, {}, true},
        AddNewCase{"ChangedRowAnsweredYesIsSavedThenAdds", false,
                   [](ProtocolTest &t, FRMTESTDATA &w) {
                       // Selecting all first makes the typed text replace the whole name, so the
                       // saved name is exactly "Renamed".
                       w.TXT2->selectAll();
                       t.type(w.TXT2, QStringLiteral("Renamed"));
                   },
                   {{SaveChanges, ui::vbYes}}, -1, QStringLiteral("Renamed"), true}),
    [](const ::testing::TestParamInfo<AddNewCase> &info) { return std::string(info.param.name); });

// ---- Validation ----------------------------------------------------------------------------

TEST_F(ProtocolTest, FailedValidationStaysAddingWithItsTextAndStartsNoFurtherRow)
{
    // Only the code is typed, so the name box is empty when F3 validates.
    FRMTESTDATA &w = open(countries());
    type(w.TXT1, QStringLiteral("PER"));
    dlg_->expect(MissingValues, QStringLiteral("MISSING KEY VALUE(S)"), ui::vbOK);

    press(Qt::Key_F3);

    EXPECT_TRUE(dlg_->showed(MissingValues, QStringLiteral("MISSING KEY VALUE(S)"), ui::vbCritical));
    EXPECT_FALSE(SAVE_OK);
    EXPECT_TRUE(w.adding());
    EXPECT_EQ(w.TXT1->text(), QStringLiteral("PER"));

    // Add New with the row still incomplete: the same refusal, and no new row behind it.
    type(w.TXT2, QStringLiteral("Peru"));
    // F2 validates first. The parent is still missing, so the same refusal appears and no further
    // row starts.
    dlg_->expect(MissingValues, ui::vbOK);
    press(Qt::Key_F2);
    EXPECT_FALSE(SAVE_OK);
    EXPECT_FALSE(ADD_PENDING);
    EXPECT_TRUE(w.adding());
    EXPECT_EQ(w.TXT2->text(), QStringLiteral("Peru"));
    EXPECT_EQ(count(QStringLiteral("COUNTRY")), 0);
    // No defaults ran, so F2 started no row after the refusal.
    EXPECT_TRUE(w.defaultsFilled.empty());
}

TEST_F(ProtocolTest, AMoveFromTheBarAfterADropDownChoiceAsksToSave)
{
    // COUNTRY is ordered by name, so Argentina is current when the window opens and Brazil is
    // next.
    add_country(QStringLiteral("ARG"), QStringLiteral("Argentina"), QStringLiteral("SA"));
    add_country(QStringLiteral("BRA"), QStringLiteral("Brazil"), QStringLiteral("SA"));
    FRMTESTDATA &w = open(countries());
    ASSERT_EQ(w.TXT1->text(), QStringLiteral("ARG"));
    // Only the drop-down choice changes the row, and record_changed counts it as a change.
    w.CBOPARENT->setCurrentIndex(1); // Europe: nothing typed, only chosen
    dlg_->expect(SaveChanges, QStringLiteral("SAVE CHANGES?"), ui::vbNo);

    // Clicking the bar's own next button goes through the same ask-to-save path as the keys.
    QTest::mouseClick(w.DTATEST->findChild<QToolButton *>(QStringLiteral("next")), Qt::LeftButton);

    EXPECT_TRUE(dlg_->showed(SaveChanges, QStringLiteral("SAVE CHANGES?"), ui::vbYesNo | ui::vbQuestion));
    EXPECT_EQ(w.TXT1->text(), QStringLiteral("BRA"));
    // Answering No discards the choice, so both rows keep their SA code.
    EXPECT_EQ(count(QStringLiteral("COUNTRY"), QStringLiteral("CONTINENT_ID = 'SA'")), 2);
}

// ---- Abandon -------------------------------------------------------------------------------

TEST_F(ProtocolTest, AbandonOnAnEmptyTableLeavesAFreshNewRow)
{
    FRMTESTDATA &w = open(countries());
    type(w.TXT1, QStringLiteral("CHL"));
    type(w.TXT2, QStringLiteral("Chile"));

    // Shift+F2 is Abandon; it asks nothing even though the row was typed.
    press(Qt::Key_F2, Qt::ShiftModifier);

    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_TRUE(w.adding());
    EXPECT_TRUE(w.TXT1->text().isEmpty());
    EXPECT_TRUE(w.TXT2->text().isEmpty());
    EXPECT_FALSE(w.TXT1->DataChanged());
    ASSERT_EQ(w.defaultsFilled.size(), 1u);
    // An abandoned new row is replaced by another new row, and its defaults run with the
    // AfterAbandon reason.
    EXPECT_EQ(w.defaultsFilled[0], data::NewRow::AfterAbandon);
    EXPECT_EQ(count(QStringLiteral("COUNTRY")), 0);
    EXPECT_EQ(w.DTATEST->Caption(), QStringLiteral("  Adding Test Data"));
}

TEST_F(ProtocolTest, AbandonWhileBrowsingRestoresTheStoredValues)
{
    FRMTESTDATA &w = open(families());
    const QString name = w.TXT2->text();
    type(w.TXT2, QStringLiteral("zz"));

    press(Qt::Key_F2, Qt::ShiftModifier);

    // Abandon while browsing puts back the stored value and clears the changed mark.
    EXPECT_EQ(w.TXT2->text(), name);
    EXPECT_FALSE(w.TXT2->DataChanged());
    EXPECT_TRUE(w.browsing());
}

// ---- Next and previous ---------------------------------------------------------------------

struct MoveCase
{
    const char *name;
    bool emptyTable;
    bool atLast;            // start on the last row (else the first)
    Qt::KeyboardModifiers modifiers; // F7 or Shift+F7
    QString text;
    QString title;
};

void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }

class MoveKeys : public ProtocolTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(MoveKeys, StayAtTheEndsAndSaySo)
{
    const MoveCase &c = GetParam();
    FRMTESTDATA &w = open(c.emptyTable ? countries() : families());
    // The window opens on the first row, so only the next-at-last cases need to move.
    if (c.atLast)
        w.DTATEST->Recordset().MoveLast();
    const QString before = w.TXT1->text();
    dlg_->expect(c.text, c.title, ui::vbOK);

    press(Qt::Key_F7, c.modifiers);

    // At either end, and on an empty table, the key shows one information box and the row stays
    // where it was.
    EXPECT_TRUE(dlg_->showed(c.text, c.title, ui::vbInformation));
    EXPECT_TRUE(dlg_->showed_exactly({c.text}));
    EXPECT_EQ(w.TXT1->text(), before);
    if (!c.emptyTable) {
        // The row stays current: a move the other way works at once.
        press(Qt::Key_F7, c.modifiers == Qt::NoModifier ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_NE(w.TXT1->text(), before);
    }
}

// On the empty COUNTRY table, F7 and Shift+F7 give the same "no records" box.
INSTANTIATE_TEST_SUITE_P(
    Ends, MoveKeys,
    ::testing::Values(
        MoveCase{"NextAtLast", false, true, Qt::NoModifier, QStringLiteral("At last record in table."),
                 QStringLiteral("LAST RECORD")},
        MoveCase{"PreviousAtFirst", false, false, Qt::ShiftModifier,
                 QStringLiteral("At first record in table."), QStringLiteral("FIRST RECORD")},
        MoveCase{"NextOnEmpty", true, false, Qt::NoModifier,
                 QStringLiteral("There are currently no records in the table."),
                 QStringLiteral("TABLE IS EMPTY")},
        MoveCase{"PreviousOnEmpty", true, false, Qt::ShiftModifier,
                 QStringLiteral("There are currently no records in the table."),
                 QStringLiteral("TABLE IS EMPTY")}),
    [](const ::testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

// ---- Errors --------------------------------------------------------------------------------

struct ErrorCase
{
    const char *name;
    bool countryTable;
    std::function<void(ProtocolTest &, FRMTESTDATA &)> act;
    QString title;
    int icon;
    std::function<bool(const QString &)> text;
    bool typedRowKept; // else: the row on display stays the same saved row
};

void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }

class EngineErrors : public ProtocolTest, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(EngineErrors, AreMappedByNumberAndTheWindowStaysOnItsRow)
{
    const ErrorCase &c = GetParam();
    FRMTESTDATA &w = open(c.countryTable ? countries() : families());
    const QString idBefore = w.TXT1->text();
    // Each act queues its earlier answers first and the OK for the error box last, so dlg_->last()
    // is the error box.
    c.act(*this, w); // queues its answers, the error box's OK last

    const ShownBox &box = dlg_->last();
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.icon(), c.icon);
    // Every error box offers only OK, whatever icon it uses.
    EXPECT_EQ(box.buttons(), ui::vbOKOnly);
    EXPECT_TRUE(c.text(box.text)) << box.text.toStdString();
    EXPECT_FALSE(ADD_PENDING);
    // A refused new row keeps its typed text. A refused delete keeps the same saved family row in
    // the table.
    if (c.typedRowKept) {
        EXPECT_TRUE(w.adding());
        EXPECT_FALSE(w.TXT2->text().isEmpty());
    } else {
        EXPECT_EQ(w.TXT1->text(), idBefore);
        EXPECT_EQ(count(QStringLiteral("FAMILY"), QStringLiteral("FAMILY_ID = '%1'").arg(idBefore)), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, EngineErrors,
    ::testing::Values(
        ErrorCase{"DuplicateKey", false,
                  [](ProtocolTest &t, FRMTESTDATA &w) {
                      t.press(Qt::Key_F2);
                      // ANAT is an existing family's code (Anatidae, as the Find test shows), so
                      // saving it as a new row breaks the unique index.
                      t.type(w.TXT1, QStringLiteral("ANAT"));
                      t.type(w.TXT2, QStringLiteral("Ducks again"));
                      t.dlg_->answer(ui::vbOK);
                      t.press(Qt::Key_F3);
                  },
                  QStringLiteral("DUPLICATE KEY ERROR"), ui::vbCritical,
                  [](const QString &s) {
                      return s == QStringLiteral("Duplicate Key in Index.  Please correct value.");
                  },
                  true},
        ErrorCase{"RelatedRowMissing", true,
                  [](ProtocolTest &t, FRMTESTDATA &w) {
                      t.type(w.TXT1, QStringLiteral("ATL"));
                      t.type(w.TXT2, QStringLiteral("Atlantis"));
                      // Setting the label directly bypasses the drop-down list and gives a
                      // continent code that CONTINENT does not have.
                      w.LBL1->setCaption(QStringLiteral("ZZ")); // no such continent
                      t.dlg_->answer(ui::vbOK);
                      t.press(Qt::Key_F3);
                  },
                  QStringLiteral("DATABASE INTEGRITY ERROR"), ui::vbCritical,
                  [](const QString &s) { return !s.isEmpty() && !s.startsWith(QStringLiteral("ERROR:")); },
                  true},
        ErrorCase{"UnmappedUnderTheWindowsZudTitle", false,
                  [](ProtocolTest &t, FRMTESTDATA &) {
                      // a family its species still use
                      t.dlg_->expect(QStringLiteral("Are you sure you want to delete this record?"), ui::vbYes);
                      // The confirmation is answered Yes, and then the OK closes the error box.
                      // The first family is still used by species, so the delete fails.
                      t.dlg_->answer(ui::vbOK);
                      t.press(Qt::Key_F9);
                  },
                  QStringLiteral("ZUD99"), 0,
                  [](const QString &s) { return s.startsWith(QStringLiteral("ERROR:  3200 ")) && s.length() > 13; },
                  false}),
    [](const ::testing::TestParamInfo<ErrorCase> &info) { return std::string(info.param.name); });

// ---- Delete --------------------------------------------------------------------------------

TEST_F(ProtocolTest, DeleteRefusesANewRowAndStartsOneAfterTheLastRowGoes)
{
    // One row, so a confirmed delete empties the table.
    add_country(QStringLiteral("ISL"), QStringLiteral("Iceland"), QStringLiteral("EU"));
    FRMTESTDATA &w = open(countries());

    // No, the default button, keeps the row.
    dlg_->expect(QStringLiteral("Are you sure you want to delete this record?"),
                 QStringLiteral("Delete Record?"), ui::vbNo);
    // The question makes No the default button, so a hasty Enter keeps the row.
    press(Qt::Key_F9);
    EXPECT_TRUE(dlg_->showed(QStringLiteral("Are you sure you want to delete this record?"),
                             QStringLiteral("Delete Record?"),
                             ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2));
    EXPECT_EQ(count(QStringLiteral("COUNTRY")), 1);

    dlg_->expect(QStringLiteral("Are you sure you want to delete this record?"), ui::vbYes);
    press(Qt::Key_F9);
    EXPECT_EQ(count(QStringLiteral("COUNTRY")), 0);
    EXPECT_TRUE(w.adding());
    ASSERT_EQ(w.defaultsFilled.size(), 1u);
    // Deleting the last row starts a new row, whose defaults run with the AfterDelete reason.
    EXPECT_EQ(w.defaultsFilled[0], data::NewRow::AfterDelete);

    // While adding, Delete is disabled, F9 included; called anyway it refuses.
    dlg_->forget();
    // While adding, F9 shows nothing at all.
    press(Qt::Key_F9);
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_FALSE(w.CMDDELETE->isEnabled());
    dlg_->expect(QStringLiteral("Delete operation only available for saved records."),
                 QStringLiteral("DELETE ERROR"), ui::vbOK);
    // Called directly, DeleteRecord still refuses a row that was never saved.
    w.DeleteRecord();
    EXPECT_TRUE(dlg_->showed(QStringLiteral("Delete operation only available for saved records."),
                             QStringLiteral("DELETE ERROR"), ui::vbCritical));
}

// ---- Exit and unload -----------------------------------------------------------------------

TEST_F(ProtocolTest, ExitAsksOnlyWhenTheRowChanged)
{
    const QString question = QStringLiteral(
        "The current record has not yet been saved.  Do you still wish to exit the form?");
    FRMTESTDATA &w = open(families());
    type(w.TXT2, QStringLiteral("q"));
    dlg_->expect(question, QStringLiteral("ABANDON RECORD?"), ui::vbNo);
    // F11 on a changed row asks first. Answering No keeps the window and keeps the change marked.
    press(Qt::Key_F11);
    EXPECT_FALSE(w.left);
    EXPECT_TRUE(RECORD_CHANGED);

    dlg_->expect(question, ui::vbYes);
    press(Qt::Key_F11);
    EXPECT_TRUE(w.left);

    dlg_->forget();
    // This replaces and destroys the first window, so w is not used after this line.
    FRMTESTDATA &again = open(families());
    // An unchanged row exits without any question.
    again.CMDEXIT->click();
    EXPECT_TRUE(again.left);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(ProtocolTest, UnloadNeverSaves)
{
    FRMTESTDATA &w = open(families());
    const QString id = w.TXT1->text();
    const QString name = w.TXT2->text();
    type(w.TXT2, QStringLiteral("Changed"));
    // Closing never asks and never saves. The changed name stays as stored, and the recordset is
    // released.
    w.close();
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(family_name(id), name);
    EXPECT_FALSE(w.DTATEST->HasRecordset());

    // The same holds for a fully typed new row: closing writes no COUNTRY row.
    FRMTESTDATA &added = open(countries());
    type(added.TXT1, QStringLiteral("NOR"));
    type(added.TXT2, QStringLiteral("Norway"));
    added.CBOPARENT->setCurrentIndex(1);
    added.close();
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(count(QStringLiteral("COUNTRY")), 0);
}

TEST_F(ProtocolTest, AnErrorOfTheBarsOwnMoveGoesToTheWindowsErrorRoutine)
{
    FRMTESTDATA &w = open(families());
    const QString firstId = w.TXT1->text();
    // setText counts as a change, so the bar's move asks to save, and the save breaks the unique
    // index on the code.
    w.TXT1->setText(QStringLiteral("ANAT")); // another family's code
    dlg_->expect(SaveChanges, ui::vbYes);
    dlg_->expect(QStringLiteral("Duplicate Key in Index.  Please correct value."),
                 QStringLiteral("DUPLICATE KEY ERROR"), ui::vbOK);

    QTest::mouseClick(w.DTATEST->findChild<QToolButton *>(QStringLiteral("next")), Qt::LeftButton);

    // Only the window's message: Response 0 silences the data control's own.
    EXPECT_EQ(dlg_->shown().size(), 2u);
    EXPECT_EQ(w.TXT1->text(), QStringLiteral("ANAT")); // the row stays as typed
    // The first family keeps its code, because the failed save wrote nothing.
    EXPECT_EQ(count(QStringLiteral("FAMILY"), QStringLiteral("FAMILY_ID = '%1'").arg(firstId)), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.TXT1);
    // Abandon then brings back the stored code.
    press(Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(w.TXT1->text(), firstId);
}

TEST_F(ProtocolTest, FindStaysOnTheRowWhenNothingMatches)
{
    FRMTESTDATA &w = open(families());
    const QString firstId = w.TXT1->text();
    // The window's own Find searches by exact name. An unmatched name keeps the row and the
    // browsing mode.
    dlg_->answer_input(QStringLiteral("No such family"));
    dlg_->expect(QStringLiteral("No matching records found."), QStringLiteral("SEARCH FAILED"), ui::vbOK);
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w.TXT1->text(), firstId);
    EXPECT_TRUE(w.browsing());

    // An exact name moves to that family's row.
    dlg_->answer_input(QStringLiteral("Anatidae"));
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w.TXT1->text(), QStringLiteral("ANAT"));
}

TEST_F(ProtocolTest, AnotherWindowIsRefusedWhileTheRowIsChangedOrNew)
{
    const QString denied = QStringLiteral(
        "The current record has been changed.  Changes should be saved before accessing other forms.");
    FRMTESTDATA &w = open(families());
    type(w.TXT2, QStringLiteral("x"));
    dlg_->expect(denied, QStringLiteral("ACCESS DENIED"), ui::vbOK);
    // A typed change refuses F4 with the access-denied box.
    press(Qt::Key_F4);
    EXPECT_FALSE(w.nextWindowShown);

    // Abandon clears the change. The untouched new row that F2 then starts is still refused.
    press(Qt::Key_F2, Qt::ShiftModifier);
    dlg_->expect(denied, ui::vbOK);
    press(Qt::Key_F2); // an untouched new row still counts
    press(Qt::Key_F4);
    EXPECT_FALSE(w.nextWindowShown);
    EXPECT_TRUE(dlg_->showed(denied, QStringLiteral("ACCESS DENIED"), ui::vbCritical));

    // Abandoning the new row returns to browsing an unchanged row, and only then does F4 go
    // through.
    press(Qt::Key_F2, Qt::ShiftModifier);
    press(Qt::Key_F4);
    EXPECT_TRUE(w.nextWindowShown);
}

// ---- Keys inside the boxes -----------------------------------------------------------------

TEST_F(ProtocolTest, EnterMovesOnAndAFullBoxBeeps)
{
    FRMTESTDATA &w = open(countries());
    // The COUNTRY code box takes three characters. The fourth is refused with one beep, and the
    // box keeps ABC.
    type(w.TXT1, QStringLiteral("ABCD"));
    EXPECT_EQ(w.TXT1->text(), QStringLiteral("ABC"));
    EXPECT_EQ(dlg_->beeps(), 1);
    QTest::keyClick(w.TXT1, Qt::Key_Backspace);
    EXPECT_EQ(w.TXT1->text(), QStringLiteral("AB"));

    QTest::keyClick(w.TXT1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.TXT2);
    QTest::keyClick(w.TXT2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.TXT1);
    // Enter only moves the focus; it types nothing into the name box.
    EXPECT_EQ(w.TXT2->text(), QString());
}

} // namespace

// ---- The RECORDS menu ----------------------------------------------------------------------

namespace {

// The menu as a person reads it: caption, then the shortcut; "----" for a separator.
QStringList menu_lines(const QMenu *menu)
{
    // Trimming drops the two blanks when an item has no shortcut, so "Import ...  " reads "Import
    // ...".
    QStringList lines;
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator())
            lines << QStringLiteral("----");
        else
            lines << (a->text() + QStringLiteral("  ") + a->shortcut().toString()).trimmed();
    }
    return lines;
}

struct MenuCase
{
    const char *name;
    std::function<data::RecordsMenu(int &ownRuns)> menu;
    QStringList lines;
};

class RecordsMenuCases : public ProtocolTest, public ::testing::WithParamInterface<MenuCase>
{
};

// Every trigger of the item adds one to the counter passed in, and into receives the item's
// QAction.
ui::MenuItem own_item(QAction **into, const char *caption, const char *name, QKeySequence key, int &runs)
{
    return {into, QString::fromLatin1(caption), name, key, [&runs] { ++runs; }};
}

// These are filled through own_item's into pointer when the menu is built.
QAction *repeat = nullptr;
QAction *print = nullptr;
QAction *import = nullptr;
QAction *start = nullptr;

} // namespace

TEST_P(RecordsMenuCases, ShowsTheCommonItemsWithTheWindowsOwnInTheirPlaces)
{
    const MenuCase &c = GetParam();
    int ownRuns = 0;
    FRMTESTDATA &w = open(families(), c.menu(ownRuns));
    // build_records_menu sets MNURECORDS and the item members.
    ASSERT_NE(w.MNURECORDS, nullptr);
    EXPECT_EQ(w.MNURECORDS->title(), QStringLiteral("&RECORDS"));
    EXPECT_EQ(menu_lines(w.MNURECORDS), c.lines);
    // Every item keeps its control name, and the members point at the items in the menu.
    for (QAction *item :
         {w.MNUABANDON, w.MNUADDNEW, w.MNUDELETE, w.MNUSAVE, w.MNUNEXT[0], w.MNUNEXT[1], w.MNUEXIT})
        EXPECT_TRUE(w.MNURECORDS->actions().contains(item));
    // Items of a two-member array keep their index in parentheses in the control name.
    EXPECT_EQ(w.MNUNEXT[1]->objectName(), QStringLiteral("MNUNEXT(1)"));
    EXPECT_EQ(w.MNUEXIT->objectName(), QStringLiteral("MNUEXIT"));
}

INSTANTIATE_TEST_SUITE_P(
    Menus, RecordsMenuCases,
    ::testing::Values(
        MenuCase{"Common", [](int &) { return data::RecordsMenu{}; },
                 {"A&bandon Edits  Shift+F2", "&Add New Records  F2", "&Delete Record  F9",
                  "&Find Record ...  Ctrl+F", "&Save Record  F3", "----", "&Next Record  F7",
                  "&Previous Record  Shift+F7", "----", "E&xit Form  F11"}},
        // The census window's and the documentation window's kind of differences.
        MenuCase{"OwnItemsAfterAddNewAndSave",
                 [](int &runs) {
                     // Expected lines show afterAddNew items right after Add New and afterSave
                     // items right after Save.
                     data::RecordsMenu m;
                     m.afterAddNew = {own_item(&repeat, "Add Ne&w (Repeat Record)", "MNUREPEAT",
                                               QKeySequence(Qt::CTRL | Qt::Key_Z), runs)};
                     m.afterSave = {own_item(&print, "Print This Record", "MNUPRINT",
                                             QKeySequence(Qt::CTRL | Qt::Key_P), runs)};
                     return m;
                 },
                 {"A&bandon Edits  Shift+F2", "&Add New Records  F2", "Add Ne&w (Repeat Record)  Ctrl+Z",
                  "&Delete Record  F9", "&Find Record ...  Ctrl+F", "&Save Record  F3",
                  "Print This Record  Ctrl+P", "----", "&Next Record  F7", "&Previous Record  Shift+F7",
                  "----", "E&xit Form  F11"}},
        // The reference editor's: its own Find and a group of its own.
        MenuCase{"OwnFindAndGroup",
                 [](int &runs) {
                     data::RecordsMenu m;
                     m.ownFind = [&runs] { ++runs; };
                     // The empty entry between the two items is a separator. The group sits
                     // between separators before Next Record.
                     m.group = {own_item(&import, "Import ...", "MNUIMPORT", {}, runs), {},
                                own_item(&start, "First Record", "MNUGOTOSTART", {}, runs)};
                     return m;
                 },
                 {"A&bandon Edits  Shift+F2", "&Add New Records  F2", "&Delete Record  F9",
                  "&Find Record ...  Ctrl+F", "&Save Record  F3", "----", "Import ...", "----",
                  "First Record", "----", "&Next Record  F7", "&Previous Record  Shift+F7", "----", "E&xit Form  F11"}},
        // The site-areas window's: no Find, its own Exit caption.
        MenuCase{"NoFindAndItsOwnExit",
                 [](int &) {
                     data::RecordsMenu m;
                     // With find false the Find item is gone, and the Exit item keeps F11 under
                     // its own caption.
                     m.find = false;
                     m.exitCaption = QStringLiteral("E&xit");
                     return m;
                 },
                 {"A&bandon Edits  Shift+F2", "&Add New Records  F2", "&Delete Record  F9",
                  "&Save Record  F3", "----", "&Next Record  F7", "&Previous Record  Shift+F7", "----", "E&xit  F11"}}),
    [](const ::testing::TestParamInfo<MenuCase> &info) { return std::string(info.param.name); });

TEST_F(ProtocolTest, RecordsMenuKeysWorkWithTheMenuClosedAndFindCanBeTheWindowsOwn)
{
    int ownRuns = 0;
    data::RecordsMenu m;
    m.afterSave = {
        own_item(&repeat, "&Repeat Remarks", "MNUREPEAT", QKeySequence(Qt::CTRL | Qt::Key_R), ownRuns)};
    // Ten per call keeps Find runs apart from the own item's single runs. Ctrl+R gives 1, then
    // Ctrl+F and the Find item add 10 each, which makes 21.
    m.ownFind = [&ownRuns] { ownRuns += 10; };
    FRMTESTDATA &w = open(families(), m);
    w.TXT2->setFocus();

    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(ownRuns, 1);
    EXPECT_EQ(repeat->objectName(), QStringLiteral("MNUREPEAT"));
    // Ctrl+F and the menu's Find run the window's own Find, never the protocol's.
    press(Qt::Key_F, Qt::ControlModifier);
    w.MNUFIND->trigger();
    EXPECT_EQ(ownRuns, 21);
    // The window's Find never ran, because ownFind takes its place for both the key and the item.
    EXPECT_EQ(w.finds, 0);
    EXPECT_EQ(w.MNUFIND->objectName(), QStringLiteral("MNUFIND"));
    EXPECT_TRUE(dlg_->showed_nothing());

    // A command's item runs the command: Next Record moves on.
    const QString first = w.TXT2->text();
    // MNUNEXT[0] is Next Record, so triggering it shows a different family.
    w.MNUNEXT[0]->trigger();
    EXPECT_NE(w.TXT2->text(), first);
}

TEST_F(ProtocolTest, RecordsMenuWithoutFindIgnoresCtrlF)
{
    data::RecordsMenu m;
    m.find = false;
    FRMTESTDATA &w = open(families(), m);
    // With no Find item there is no member for it, and Ctrl+F does nothing.
    EXPECT_EQ(w.MNUFIND, nullptr);
    w.TXT2->setFocus();
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w.finds, 0);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(ProtocolTest, RecordsMenuDeleteFollowsTheModeAndTheOthersStayEnabled)
{
    FRMTESTDATA &w = open(countries());
    ASSERT_TRUE(w.adding());
    // Only Delete follows the mode: it is disabled while adding and enabled while browsing.
    EXPECT_FALSE(w.MNUDELETE->isEnabled());
    for (QAction *item :
         {w.MNUABANDON, w.MNUADDNEW, w.MNUFIND, w.MNUSAVE, w.MNUNEXT[0], w.MNUNEXT[1], w.MNUEXIT})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();

    type(w.TXT1, QStringLiteral("FRA"));
    type(w.TXT2, QStringLiteral("France"));
    w.CBOPARENT->setCurrentIndex(1);
    // The menu's Save saves the typed row, which moves to browsing and enables Delete.
    w.MNUSAVE->trigger();
    ASSERT_TRUE(w.browsing());
    EXPECT_TRUE(w.MNUDELETE->isEnabled());

    w.MNUADDNEW->trigger();
    ASSERT_TRUE(w.adding());
    EXPECT_FALSE(w.MNUDELETE->isEnabled());
    w.MNUABANDON->trigger();
    EXPECT_TRUE(w.browsing());
    EXPECT_TRUE(w.MNUDELETE->isEnabled());
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(ProtocolTest, EachCommandButtonRunsItsCommand)
{
    FRMTESTDATA &w = open(countries());
    type(w.TXT1, QStringLiteral("FRA"));
    type(w.TXT2, QStringLiteral("France"));
    w.CBOPARENT->setCurrentIndex(1);
    // Each button runs the same command as its key: Save, Add New, Delete with its confirmation,
    // and Exit.
    w.CMDSAVE->click();
    EXPECT_EQ(count(QStringLiteral("COUNTRY"), QStringLiteral("COUNTRY_ID = 'FRA'")), 1);
    ASSERT_TRUE(w.browsing());

    w.CMDADDNEW->click();
    EXPECT_TRUE(w.adding());
    w.MNUABANDON->trigger();
    ASSERT_TRUE(w.browsing());

    dlg_->expect(QStringLiteral("Are you sure you want to delete this record?"), ui::vbYes);
    w.CMDDELETE->click();
    EXPECT_EQ(count(QStringLiteral("COUNTRY")), 0);
    EXPECT_TRUE(dlg_->showed_exactly({QStringLiteral("Are you sure you want to delete this record?")}));

    w.CMDEXIT->click();
    EXPECT_TRUE(w.left);
}
