// The documentation window reached as the user reaches it: census window, F4 into the
// observations, F4 on a saved sighting. Opening on the record of the sighting or on a new
// one, saving, the return to the same observation, the validation order, Find, Delete,
// Abandon and the moves.

#include "doc_fixture.h"

#include "data/brelmond.h"
#include "documentation/frmdocumentation.h"
#include "entry/frmsightingdata.h"
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

using documentation::FRMDOCUMENTATION;
using entry::FRMSIGHTINGDATA;
using namespace BRELMOND;

namespace {

// The question Exit asks when a new or changed record has not been saved.
const QString kAbandon =
    QStringLiteral("The current record has not yet been saved.  Do you still wish to exit the form?");
// The title of every validation box shown by Save.
const QString kUnable = QStringLiteral("UNABLE TO SAVE RECORD");

// Reads the species of the row the observations window is on; the tests use it to check that the
// window comes back on the same row.
int current_species(FRMSIGHTINGDATA *s)
{
    return s->DTASIGHTING->Recordset().Field(QStringLiteral("SPECIES_ID")).toInt();
}

} // namespace

// ---- Opening and leaving ---------------------------------------------------------------------------

TEST_F(DocumentationTest, F4OnADocumentedSightingShowsItsRecordAndExitReturnsToTheSameRow)
{
    FRMSIGHTINGDATA *s = observations(KiteDate, Kite);
    ASSERT_NE(s, nullptr);
    // The bookmark of the current row is kept to prove the return lands on exactly this row.
    const dao::Bookmark row = s->DTASIGHTING->Recordset().Bookmark();
    // F4 hides the observations window while the documentation window is open.
    FRMDOCUMENTATION *d = f4(s);
    ASSERT_NE(d, nullptr);

    EXPECT_TRUE(s->isHidden());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("TORVEL Brelmonde: DOCUMENTATION FORM"));
    EXPECT_EQ(d->TXTAOU->text(), QStringLiteral("315"));
    // Even a stored date is shown M/D/YYYY with no leading zeros.
    EXPECT_EQ(d->TXTDATE->text(), QStringLiteral("5/11/2024"));
    EXPECT_EQ(d->LBLSNAME->text(), QStringLiteral("Swallow-tailed Kite"));
    // A saved record shows the editing caption with BackColor 255; a new record shows the adding
    // caption with 0.
    EXPECT_EQ(d->DTADOC->Caption(), QStringLiteral("  Editing Documentation Data"));
    EXPECT_EQ(d->DTADOC->BackColor(), 255);
    EXPECT_TRUE(d->CMDDELETE->isEnabled());
    EXPECT_TRUE(d->MNUPRINT->isEnabled());
    // The stored description keeps its CR LF line break.
    EXPECT_TRUE(d->TXTDESCRIPTION->text().contains(QStringLiteral("\r\nSeen against blue sky")));
    EXPECT_EQ(d->TXTNAME->text(), QStringLiteral("Sam Carter"));

    // Nothing changed (the reformatted date does not count): Exit asks nothing.
    press(d, Qt::Key_F11);
    // The window removes itself with a deferred delete, so posted deletes must run before
    // instance() can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FRMDOCUMENTATION::instance(), nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(current_species(s), Kite);
    // The same bookmark means the return reached the same sighting, not only the same species.
    EXPECT_EQ(s->DTASIGHTING->Recordset().Bookmark(), row);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(DocumentationTest, F4OnAnUndocumentedSightingStartsANewRecordFilledFromTheSightingAndTheIdentity)
{
    // A new record copies all four identity fields from the stored identity.
    save_identity(QStringLiteral("Robin Vale"), QStringLiteral("4 Marsh Lane"), QStringLiteral("NONE"),
                  QStringLiteral("robin@example.org"));
    // Gives a species seen on KiteDate that has no documentation record, or 0 when there is none.
    const int species = undocumented_species(KiteDate);
    ASSERT_NE(species, 0);
    FRMDOCUMENTATION *d = document(KiteDate, species);
    ASSERT_NE(d, nullptr);

    EXPECT_TRUE(d->adding());
    EXPECT_EQ(d->TXTAOU->text(), QString::number(species));
    EXPECT_EQ(d->TXTDATE->text(), QStringLiteral("5/11/2024"));
    EXPECT_EQ(d->LBLSNAME->text(),
              value(QStringLiteral("SELECT SPEC_NAME FROM SPECIES WHERE SPECIES_ID = %1").arg(species)).toString());
    EXPECT_EQ(d->TXTNAME->text(), QStringLiteral("Robin Vale"));
    EXPECT_EQ(d->TXTADDRESS->text(), QStringLiteral("4 Marsh Lane"));
    EXPECT_EQ(d->TXTPHONE->text(), QStringLiteral("NONE"));
    EXPECT_EQ(d->TXTE_MAIL->text(), QStringLiteral("robin@example.org"));
    EXPECT_TRUE(d->TXTDESCRIPTION->text().isEmpty());
    EXPECT_EQ(d->DTADOC->Caption(), QStringLiteral("  Adding Documentation Data"));
    EXPECT_EQ(d->DTADOC->BackColor(), 0);
    EXPECT_FALSE(d->CMDDELETE->isEnabled());
    EXPECT_FALSE(d->MNUDELETE->isEnabled());
    // Delete and Print stay off until the record has been saved.
    EXPECT_FALSE(d->MNUPRINT->isEnabled());

    // The species and date put in count as changes: leaving asks first.
    dlg_->expect(kAbandon, QStringLiteral("ABANDON RECORD?"), ui::vbNo);
    // Answering No keeps the window open and puts focus back on the species box.
    press(d, Qt::Key_F11);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->TXTAOU->hasFocus());
    dlg_->expect(kAbandon, QStringLiteral("ABANDON RECORD?"), ui::vbYes);
    d->CMDEXIT_Click();
    // The table still holds its single earlier row, so abandoning wrote nothing.
    EXPECT_EQ(count(QStringLiteral("DOCUMENTATION")), 1);
}

TEST_F(DocumentationTest, ACompletedRecordIsSavedAndF4FindsItAgainAfterExit)
{
    // Phone and e-mail are left empty to show that empty optional fields are saved as null.
    save_identity(QStringLiteral("Robin Vale"), QStringLiteral("4 Marsh Lane"), QString(), QString());
    const int species = undocumented_species(KiteDate);
    FRMSIGHTINGDATA *s = observations(KiteDate, species);
    ASSERT_NE(s, nullptr);
    FRMDOCUMENTATION *d = f4(s);
    ASSERT_NE(d, nullptr);
    // complete() fills the other required boxes with stock text; TXTLOCATION, for example, ends up
    // as "location".
    complete(d);
    d->TXTDESCRIPTION->setText(QStringLiteral("Small, dark.\r\nPale wing bars."));
    press(d, Qt::Key_F3);
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_FALSE(d->adding());
    EXPECT_EQ(d->DTADOC->Caption(), QStringLiteral("  Editing Documentation Data"));
    // A single row with this species and the sighting's date proves the save wrote exactly once.
    EXPECT_EQ(count(QStringLiteral("DOCUMENTATION"),
                    QStringLiteral("SPECIES_ID = %1 AND DATE = #5/11/2024#").arg(species)),
              1);
    EXPECT_EQ(value(QStringLiteral("SELECT DESCRIPTION FROM DOCUMENTATION WHERE SPECIES_ID = %1").arg(species)),
              QStringLiteral("Small, dark.\r\nPale wing bars."));
    EXPECT_EQ(value(QStringLiteral("SELECT NAME FROM DOCUMENTATION WHERE SPECIES_ID = %1").arg(species)),
              QStringLiteral("Robin Vale"));
    // The empty phone box is stored as null, not as an empty string.
    EXPECT_TRUE(value(QStringLiteral("SELECT PHONE FROM DOCUMENTATION WHERE SPECIES_ID = %1").arg(species)).isNull());

    press(d, Qt::Key_F11); // saved: nothing to ask
    // The posted delete must run before the observations window is visible again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(s->isVisible());
    EXPECT_EQ(current_species(s), species);

    // A second F4 on the same sighting now opens the saved record instead of a new one.
    d = f4(s);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->adding());
    EXPECT_EQ(d->TXTAOU->text(), QString::number(species));
    EXPECT_EQ(d->TXTDESCRIPTION->text(), QStringLiteral("Small, dark.\r\nPale wing bars."));
    EXPECT_EQ(d->TXTLOCATION->text(), QStringLiteral("location"));
    EXPECT_TRUE(dlg_->showed_nothing());
}

// The record is looked up while German is the default locale; the locale is restored before the
// checks run, so only the lookup is under test.
TEST_F(DocumentationTest, TheSightingsRecordIsFoundWhateverTheMachinesLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    QLocale::setDefault(before);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->adding());
    EXPECT_EQ(d->TXTDATE->text(), QStringLiteral("5/11/2024"));
}

TEST_F(DocumentationTest, AnEmptyTableOpensOnANewRecord)
{
    // The criterion "1 = 1" removes every row.
    delete_rows(QStringLiteral("DOCUMENTATION"), QStringLiteral("1 = 1"));
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    // With no rows at all, the window still opens on a new record that carries the sighting's
    // species and name.
    EXPECT_TRUE(d->adding());
    EXPECT_EQ(d->TXTAOU->text(), QStringLiteral("315"));
    EXPECT_EQ(d->LBLSNAME->text(), QStringLiteral("Swallow-tailed Kite"));
}

TEST_F(DocumentationTest, F4IsRefusedWhileTheObservationIsChanged)
{
    FRMSIGHTINGDATA *s = observations(KiteDate, Kite);
    ASSERT_NE(s, nullptr);
    // One keystroke in the sighting's count box makes the observation changed.
    type(s->TXTNUMBER, QStringLiteral("2"));
    dlg_->expect(QStringLiteral("The current record has been changed.  Changes should be saved before "
                                "accessing other forms."),
                 QStringLiteral("ACCESS DENIED"), ui::vbOK);
    press(s, Qt::Key_F4);
    // The refusal comes before any documentation window is created.
    EXPECT_EQ(FRMDOCUMENTATION::instance(), nullptr);
    EXPECT_TRUE(s->isVisible());
}

// ---- Validation --------------------------------------------------------------------------------------

struct EmptyCase
{
    // The object name of a required box, looked up with findChild.
    const char *box;
    // The one message Save must show when only that box is empty.
    const char *message;
};

class DocumentationValidation : public DocumentationTest, public ::testing::WithParamInterface<EmptyCase>
{
};

// Each required box left empty alone: its message only, nothing written, the text kept.
TEST_P(DocumentationValidation, OnlyTheFirstFailingCheckSpeaks)
{
    save_identity(QStringLiteral("Robin Vale"), QStringLiteral("4 Marsh Lane"), QString(), QString());
    FRMDOCUMENTATION *d = document(KiteDate, undocumented_species(KiteDate));
    ASSERT_NE(d, nullptr);
    complete(d);
    // findChild matches object names, so each name in the case list must be a real child of the
    // window.
    QWidget *box = d->findChild<QWidget *>(QString::fromLatin1(GetParam().box));
    ASSERT_NE(box, nullptr);
    // Any box that is not a BoundTextBox is taken to be a memo box.
    if (auto *line = qobject_cast<ui::BoundTextBox *>(box))
        line->clear();
    else
        static_cast<ui::BoundMemoBox *>(box)->clear();
    // Blanks alone are trimmed away first, so they count as empty.
    d->TXTREFERENCES->setText(d->TXTREFERENCES->text() + QStringLiteral("   "));

    dlg_->expect(QString::fromLatin1(GetParam().message), kUnable, ui::vbOK);
    d->CMDSAVE_Click();
    // One box only: the first check that fails stops the save.
    EXPECT_EQ(dlg_->shown().size(), 1u);
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
    EXPECT_TRUE(d->adding());
    // The record stays marked as changed, so leaving would still ask first.
    EXPECT_TRUE(RECORD_CHANGED);
    // Focus goes to the species box whatever box failed.
    EXPECT_TRUE(d->TXTAOU->hasFocus());
    // The row count is unchanged, so nothing was written.
    EXPECT_EQ(count(QStringLiteral("DOCUMENTATION")), 1);
    // Save trims the box text in place: "references" plus three blanks becomes "references". When
    // the references box itself was cleared, only the blanks were left, and they count as empty.
    if (qstrcmp(GetParam().box, "TXTREFERENCES") != 0) {
        EXPECT_EQ(d->TXTREFERENCES->text(), QStringLiteral("references"));
    }
}

// Each case is named after its box, for example
// EachRequiredBox/DocumentationValidation.OnlyTheFirstFailingCheckSpeaks/TXTAOU.
INSTANTIATE_TEST_SUITE_P(
    EachRequiredBox, DocumentationValidation,
    ::testing::Values(
        EmptyCase{"TXTAOU", "A non-zero value must be specified for Species ID Number!"},
        EmptyCase{"TXTDATE", "A value must be specified for the Date of the Sighting!"},
        EmptyCase{"TXTDATE_RANGE", "A value must be specified for the Range of Dates!"},
        EmptyCase{"TXTNUMBER_AGE_SEX", "A value must be specified for the Number, Age, and Sex!"},
        EmptyCase{"TXTLOCATION", "A value must be specified for Location!"},
        EmptyCase{"TXTTIME_FOUND", "A value must be specified for Time Found!"},
        EmptyCase{"TXTDURATION", "A value must be specified for the Duration of the Sighting!"},
        EmptyCase{"TXTHABITAT", "A value must be specified for Habitat!"},
        EmptyCase{"TXTDESCRIPTION", "A value must be specified for Description!"},
        EmptyCase{"TXTVOCAL_BEHAVIOR", "A value must be specified for Vocal/Behavior!"},
        EmptyCase{"TXTSIMILAR_SPECIES", "A value must be specified for Similar Species!"},
        EmptyCase{"TXTOTHER_OBS", "A value must be specified for Other Observers!"},
        EmptyCase{"TXTEXPERIENCE", "A value must be specified for Experience!"},
        EmptyCase{"TXTREFERENCES", "A value must be specified for References!"},
        EmptyCase{"TXTNAME", "A value must be specified for Your Name!"},
        EmptyCase{"TXTADDRESS", "A value must be specified for Your Address!"},
        EmptyCase{"TXTOPTICS", "A value must be specified for Optics!"},
        EmptyCase{"TXTDISTANCE", "A value must be specified for Distance!"},
        EmptyCase{"TXTLIGHT_WEATHER", "A value must be specified for Light and Weather!"}),
    [](const ::testing::TestParamInfo<EmptyCase> &info) { return std::string(info.param.box); });

TEST_F(DocumentationTest, TheChecksRunInTheirOwnOrderNotTheEnterOrder)
{
    FRMDOCUMENTATION *d = document(KiteDate, undocumented_species(KiteDate));
    ASSERT_NE(d, nullptr);
    // A zero species and no date: only the species message.
    d->TXTAOU->setText(QStringLiteral("0"));
    d->TXTDATE->clear();
    // The date is empty too, but only the species message may appear.
    dlg_->expect(QStringLiteral("A non-zero value must be specified for Species ID Number!"), kUnable, ui::vbOK);
    d->CMDSAVE_Click();

    // Name and address come before optics although Enter reaches optics first.
    d->TXTAOU->setText(QStringLiteral("315"));
    d->TXTDATE->setText(QStringLiteral("5/11/2024"));
    complete(d);
    d->TXTOPTICS->clear();
    d->TXTNAME->clear();
    dlg_->expect(QStringLiteral("A value must be specified for Your Name!"), kUnable, ui::vbOK);
    d->CMDSAVE_Click();
    // Phone and e-mail may stay empty.
    type(d->TXTNAME, QStringLiteral("Robin Vale"));
    type(d->TXTOPTICS, QStringLiteral("10x42"));
    d->TXTPHONE->clear();
    d->TXTE_MAIL->clear();
    d->CMDSAVE_Click();
    EXPECT_FALSE(d->adding());
    // Two boxes in all: the species message and the name message.
    EXPECT_EQ(dlg_->shown().size(), 2u);
}

TEST_F(DocumentationTest, ANewDateMustBeMdyAStoredDateLeftAloneIsAccepted)
{
    FRMDOCUMENTATION *d = document(KiteDate, undocumented_species(KiteDate));
    ASSERT_NE(d, nullptr);
    complete(d);
    type(d->TXTNAME, QStringLiteral("Robin Vale"));
    type(d->TXTADDRESS, QStringLiteral("4 Marsh Lane"));
    const QString invalid = QStringLiteral("Invalid DATE value, please reenter date in M/D/YYYY format.");
    d->TXTDATE->clear();
    // Typing marks the date as changed, so the format check applies: "05/03/2024" is refused for
    // its leading zeros.
    type(d->TXTDATE, QStringLiteral("05/03/2024"));
    dlg_->expect(invalid, QStringLiteral("INVALID DATE FORMAT"), ui::vbOK);
    d->CMDSAVE_Click();
    d->TXTDATE->clear();
    type(d->TXTDATE, QStringLiteral("5/3/2024"));
    d->CMDSAVE_Click();
    EXPECT_FALSE(d->adding());
    // The stored date is 5/3/2024, written with the same literal form used in the query.
    EXPECT_EQ(count(QStringLiteral("DOCUMENTATION"), QStringLiteral("DATE = #5/3/2024#")), 1);
}

TEST_F(DocumentationTest, AStoredDateLeftUntouchedIsNotCheckedAgain)
{
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    // However the stored date is shown, the user did not type it.
    d->TXTDATE->setText(QStringLiteral("05/11/2024"));
    d->TXTDATE->setDataChanged(false);
    d->TXTHABITAT->setFocus();
    d->TXTHABITAT->moveCursor(QTextCursor::End);
    // Typing into the habitat box gives the save a real change while the date is left untouched.
    QTest::keyClicks(d->TXTHABITAT, QStringLiteral(" Windy."));
    d->CMDSAVE_Click();
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(value(QStringLiteral("SELECT HABITAT FROM DOCUMENTATION WHERE RECORD_NO = 1")),
              QStringLiteral("Coastal dunes and pine-oak scrub beside the bay. Windy."));
    // The date written back is still KiteDate.
    EXPECT_EQ(value(QStringLiteral("SELECT DATE FROM DOCUMENTATION WHERE RECORD_NO = 1")).toDate(), KiteDate);

    // Saving again with nothing changed writes nothing.
    dlg_->expect(QStringLiteral("This record has not been changed.\r\nNo action was taken."),
                 QStringLiteral("NO CHANGES TO COMMIT"), ui::vbOK);
    d->CMDSAVE_Click();
    // After the refusal the record is not left in edit mode.
    EXPECT_EQ(d->edit_mode(), dao::dbEditNone);
}

// ---- Find, moves, delete, abandon ---------------------------------------------------------------

TEST_F(DocumentationTest, FindLandsOnTheEarliestRecordOfTheSpeciesAndStaysPutWhenThereIsNone)
{
    // A second kite record, a year later, and one for a species whose name has an apostrophe.
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    // The LIKE pattern uses "*" as its wildcard and matches a name containing "'s "; ORDER BY
    // gives the smallest such code.
    const int wilsons = value(QStringLiteral("SELECT SPECIES_ID FROM SPECIES WHERE SPEC_NAME LIKE \"*'s *\" "
                                             "ORDER BY SPECIES_ID")).toInt();
    ASSERT_NE(wilsons, 0);
    const QString wilsonsName =
        value(QStringLiteral("SELECT SPEC_NAME FROM SPECIES WHERE SPECIES_ID = %1").arg(wilsons)).toString();
    for (const auto &[species, date] : {std::pair{Kite, QStringLiteral("5/12/2025")},
                                        std::pair{wilsons, QStringLiteral("6/1/2024")}}) {
        // F2 starts a new record; the current record has no changes, so nothing is asked.
        press(d, Qt::Key_F2);
        d->TXTAOU->clear();
        type(d->TXTAOU, QString::number(species));
        d->TXTDATE->clear();
        type(d->TXTDATE, date);
        complete(d);
        d->CMDSAVE_Click();
        ASSERT_TRUE(dlg_->showed_nothing());
    }
    // The fixture's row plus the two added ones.
    EXPECT_EQ(count(QStringLiteral("DOCUMENTATION")), 3);

    // Blanks around the answer are ignored. Of the two kite records, 5/11/2024 and 5/12/2025, Find
    // lands on the earlier one.
    dlg_->answer_input(QStringLiteral("  Swallow-tailed Kite "));
    d->CMDFIND_Click();
    EXPECT_EQ(d->TXTDATE->text(), QStringLiteral("5/11/2024"));
    EXPECT_EQ(d->LBLSNAME->text(), QStringLiteral("Swallow-tailed Kite"));

    // The apostrophe in this name must not break the search.
    dlg_->answer_input(wilsonsName);
    d->CMDFIND_Click();
    EXPECT_EQ(d->TXTAOU->text(), QString::number(wilsons));

    // A species without a record, a name that is no species, a blank answer.
    dlg_->answer_input(QStringLiteral("Mallard"))
        .expect(QStringLiteral("No matching records found."), QStringLiteral("SEARCH FAILED"), ui::vbOK);
    d->CMDFIND_Click();
    // The whole answer is matched as a species name, so this text finds nothing.
    dlg_->answer_input(QStringLiteral("Dodo' OR 'a'='a"))
        .expect(QStringLiteral("No matching records found."), QStringLiteral("SEARCH FAILED"), ui::vbOK);
    d->CMDFIND_Click();
    // An answer of blanks alone counts as no answer.
    dlg_->answer_input(QStringLiteral("   "))
        .expect(QStringLiteral("Null value specified; request cancelled."), QStringLiteral("FIND CANCELLED"),
                ui::vbOK);
    d->CMDFIND_Click();
    // After the failed finds, the window is still on the record the last successful find reached,
    // with focus on the species box.
    EXPECT_EQ(d->TXTAOU->text(), QString::number(wilsons));
    EXPECT_TRUE(d->TXTAOU->hasFocus());
}

TEST_F(DocumentationTest, AnEightDigitSpeciesCodeShowsItsNameAndIsFound)
{
    // The new species takes its FAMILY_ID from species 315.
    add_row(QStringLiteral("SPECIES"),
            {{QStringLiteral("SPECIES_ID"), 98765432},
             {QStringLiteral("SPEC_NAME"), QStringLiteral("Vagrant Test Warbler")},
             {QStringLiteral("LATINNAME"), QStringLiteral("Setophaga probata")},
             {QStringLiteral("LIFER"), QStringLiteral("N")},
             {QStringLiteral("CLO"), 99999},
             {QStringLiteral("FAMILY_ID"),
              value(QStringLiteral("SELECT FAMILY_ID FROM SPECIES WHERE SPECIES_ID = 315"))}});
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    press(d, Qt::Key_F2);
    type(d->TXTAOU, QStringLiteral("98765432"));
    d->TXTDATE->setFocus(); // leaving the code box looks the species up
    EXPECT_EQ(d->LBLSNAME->text(), QStringLiteral("Vagrant Test Warbler"));
    type(d->TXTDATE, QStringLiteral("5/11/2024"));
    complete(d);
    type(d->TXTNAME, QStringLiteral("Robin Vale"));
    type(d->TXTADDRESS, QStringLiteral("4 Marsh Lane"));
    d->CMDSAVE_Click();
    ASSERT_TRUE(dlg_->showed_nothing());
    // The full eight-digit code is stored unchanged.
    EXPECT_EQ(count(QStringLiteral("DOCUMENTATION"), QStringLiteral("SPECIES_ID = 98765432")), 1);

    // Moving to the kite record first makes the next find a real move.
    dlg_->answer_input(QStringLiteral("Swallow-tailed Kite"));
    d->CMDFIND_Click();
    dlg_->answer_input(QStringLiteral("Vagrant Test Warbler"));
    d->CMDFIND_Click();
    EXPECT_EQ(d->TXTAOU->text(), QStringLiteral("98765432"));
}

TEST_F(DocumentationTest, MovesStopAtEitherEnd)
{
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    // The boxes are expected in this order: the last-record box for F7 first, then the
    // first-record box for Shift+F7.
    dlg_->expect(QStringLiteral("At last record in table."), QStringLiteral("LAST RECORD"), ui::vbOK)
        .expect(QStringLiteral("At first record in table."), QStringLiteral("FIRST RECORD"), ui::vbOK);
    press(d, Qt::Key_F7);
    press(d, Qt::Key_F7, Qt::ShiftModifier);
    // With one record, each move stops at once and the window stays on 315.
    EXPECT_EQ(d->TXTAOU->text(), QStringLiteral("315"));
    EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
}

TEST_F(DocumentationTest, DeleteAsksWithNoAsDefaultAndTheLastRowGivesAFilledNewRecord)
{
    save_identity(QStringLiteral("Robin Vale"), QStringLiteral("4 Marsh Lane"), QStringLiteral("555-0100"),
                  QStringLiteral("NONE"));
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    const QString question = QStringLiteral("Are you sure you want to delete this record?");
    dlg_->expect(question, QStringLiteral("Delete Record?"), ui::vbNo);
    press(d, Qt::Key_F9);
    // No is the default button of the delete question.
    EXPECT_TRUE(dlg_->last().second_button_default());
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
    // Answering No deletes nothing.
    EXPECT_EQ(count(QStringLiteral("DOCUMENTATION")), 1);

    dlg_->expect(question, QStringLiteral("Delete Record?"), ui::vbYes);
    d->CMDDELETE_Click();
    // Deleting the only row leaves the table empty, so the window moves to a new record filled
    // from the stored identity, with an empty species box.
    EXPECT_EQ(count(QStringLiteral("DOCUMENTATION")), 0);
    EXPECT_TRUE(d->adding());
    EXPECT_EQ(d->TXTNAME->text(), QStringLiteral("Robin Vale"));
    EXPECT_EQ(d->TXTPHONE->text(), QStringLiteral("555-0100"));
    EXPECT_TRUE(d->TXTAOU->text().isEmpty());
    EXPECT_TRUE(d->TXTAOU->hasFocus());

    // A new record cannot be deleted (the menu item is off; the command says why).
    dlg_->expect(QStringLiteral("Delete operation only available for saved records."),
                 QStringLiteral("DELETE ERROR"), ui::vbOK);
    // The menu item is off for a new record, but the handler, called directly, still refuses with
    // its own box.
    d->CMDDELETE_Click();
}

TEST_F(DocumentationTest, AbandonDropsTheNewRecordOrRestoresTheStoredTexts)
{
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    type(d->TXTDURATION, QStringLiteral(" and more"));
    // Shift+F2 puts back the stored text of the changed box.
    press(d, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(d->TXTDURATION->text(), QStringLiteral("About 6 minutes"));

    // Moving off a new record holding only the observer boxes asks; No drops it.
    save_identity(QStringLiteral("Robin Vale"), QStringLiteral("4 Marsh Lane"), QString(), QString());
    // The identity was saved after the window opened, so the observer boxes are read again before
    // F2 uses them.
    d->GET_OBSERVER_SETTINGS();
    press(d, Qt::Key_F2);
    ASSERT_TRUE(d->adding());
    // No drops the new record. The move then reports the first record and lands on 315.
    dlg_->expect(QStringLiteral("Do you wish to save your\r\nchanges to this record?"),
                 QStringLiteral("SAVE CHANGES?"), ui::vbNo)
        .expect(QStringLiteral("At first record in table."), QStringLiteral("FIRST RECORD"), ui::vbOK);
    press(d, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_FALSE(d->adding());
    EXPECT_EQ(d->TXTAOU->text(), QStringLiteral("315"));

    // Abandon on a new record of an empty table starts a fresh one.
    delete_rows(QStringLiteral("DOCUMENTATION"), QStringLiteral("1 = 1"));
    // The rows were deleted behind the window's back, so its data control is refreshed before the
    // next step.
    d->DTADOC->Refresh();
    press(d, Qt::Key_F2);
    type(d->TXTAOU, QStringLiteral("315"));
    press(d, Qt::Key_F2, Qt::ShiftModifier);
    // On an empty table, abandoning gives a fresh new record again, with the species cleared but
    // the observer boxes kept.
    EXPECT_TRUE(d->adding());
    EXPECT_TRUE(d->TXTAOU->text().isEmpty());
    EXPECT_EQ(d->TXTNAME->text(), QStringLiteral("Robin Vale"));
}

TEST_F(DocumentationTest, AddNewOnThePrefilledRecordSavesItAndOpensOneWithOnlyTheObserver)
{
    save_identity(QStringLiteral("Robin Vale"), QStringLiteral("4 Marsh Lane"), QString(), QString());
    const int species = undocumented_species(KiteDate);
    FRMDOCUMENTATION *d = document(KiteDate, species);
    ASSERT_NE(d, nullptr);
    // F2 first tries to save the prefilled record. The range of dates is still empty, so the save
    // is refused and the window stays put.
    dlg_->expect(QStringLiteral("A value must be specified for the Range of Dates!"), kUnable, ui::vbOK);
    press(d, Qt::Key_F2);
    EXPECT_EQ(d->TXTAOU->text(), QString::number(species)); // still the same, unsaved

    complete(d);
    // Once complete, F2 saves the record and opens a new one without showing another box.
    press(d, Qt::Key_F2);
    EXPECT_EQ(dlg_->shown().size(), 1u);
    EXPECT_EQ(count(QStringLiteral("DOCUMENTATION"), QStringLiteral("SPECIES_ID = %1").arg(species)), 1);
    EXPECT_TRUE(d->adding());
    // The new record carries only the observer boxes; species and date start empty.
    EXPECT_TRUE(d->TXTAOU->text().isEmpty());
    EXPECT_TRUE(d->TXTDATE->text().isEmpty());
    EXPECT_EQ(d->TXTNAME->text(), QStringLiteral("Robin Vale"));
    // An untouched new record: F2 only puts the caret back.
    press(d, Qt::Key_F2);
    // The dialog count is still 1 from the first refusal.
    EXPECT_EQ(dlg_->shown().size(), 1u);
}
