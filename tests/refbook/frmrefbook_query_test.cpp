// Record sets through the SEARCH menu and the pick list, and find with Find Next.
#include "refbook_fixture.h"

#include "data/brelmond.h"
#include "ui/data_control.h"
#include "ui/keys.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace BRELMOND;

namespace {

const QString kQueryFailed = QStringLiteral("No records match search criteria--restoring original record set.");

QStringList pick_names(refbook::FRMREFBOOK &b)
{
    QStringList names;
    for (int i = 0; i < b.CBOLIST->ListCount(); ++i)
        names << b.CBOLIST->List(i);
    return names;
}

} // namespace

TEST_F(RefBookTest, AFamilySetHoldsItsSpeciesInTaxonomicOrder)
{
    refbook::FRMREFBOOK &b = open_book();
    choose_set(3, "Accipitridae - Hawks and Eagles");
    EXPECT_EQ(set_names(), (QStringList{"Northern Harrier", "Cooper's Hawk", "Sharp-shinned Hawk",
                                        "Bald Eagle", "Red-tailed Hawk"}));
    EXPECT_EQ(shown_name(), "Northern Harrier");
    EXPECT_EQ(b.LBLRECORD[5]->text(), "Records for Family Accipitridae - Hawks and Eagles");
    EXPECT_TRUE(b.MNUQUERY[3]->isChecked());
    EXPECT_FALSE(b.MNUQUERY[1]->isChecked());
    EXPECT_FALSE(b.pick_list_open());
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(RefBookTest, TheFamilyListShowsDescriptionsAndAFamilyWithoutOne)
{
    refbook::FRMREFBOOK &b = open_book();
    b.MNUQUERY_Click(3);
    const QStringList names = pick_names(b);
    EXPECT_TRUE(names.contains("Troglodytidae - "));
    EXPECT_TRUE(names.contains("Gaviidae - Loons"));
    EXPECT_EQ(names.first(), "Accipitridae - Hawks and Eagles");
    EXPECT_EQ(b.CBOLIST->lineEdit()->placeholderText(), "Select Family Name, Then Press [Enter]");
    EXPECT_EQ(b.LBLRECORD[5]->text(), "Records for Common or Widespread Species"); // not yet applied
}

TEST_F(RefBookTest, AStateSetAndAStateListWithoutHawaii)
{
    refbook::FRMREFBOOK &b = open_book();
    choose_set(0);
    b.MNUQUERY_Click(4);
    const QStringList states = pick_names(b);
    EXPECT_FALSE(states.contains("Hawaii"));
    EXPECT_EQ(states.first(), "Alaska");
    EXPECT_TRUE(states.contains("Nunavut"));

    int key = ui::vbKeyEscape;
    b.CBOLIST_KeyDown(key, 0);
    EXPECT_FALSE(b.pick_list_open());
    choose_set(4, "Ontario");
    EXPECT_EQ(b.LBLRECORD[5]->text(), "Records for Ontario");
    EXPECT_TRUE(b.MNUQUERY[4]->isChecked());
    const QStringList names = set_names();
    EXPECT_TRUE(names.contains("Canada Goose"));
    EXPECT_FALSE(names.contains("Clapper Rail"));
}

TEST_F(RefBookTest, EmptyFamilyAndStateSetsRestoreThePreviousSet)
{
    struct Case
    {
        int mode;
        const char *pick;
    };
    const Case cases[] = {{3, "Gaviidae - Loons"}, {4, "Nunavut"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pick);
        refbook::FRMREFBOOK &b = open_book();
        choose_set(2, "Osprey");
        ASSERT_EQ(set_names(), QStringList{"Osprey"});
        dlg_->expect(kQueryFailed, "QUERY FAILED", ui::vbOK);
        choose_set(c.mode, c.pick);
        EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
        EXPECT_EQ(set_names(), QStringList{"Osprey"});
        EXPECT_EQ(shown_name(), "Osprey");
        EXPECT_EQ(b.LBLRECORD[5]->text(), "Record for Osprey");
        EXPECT_TRUE(b.MNUQUERY[2]->isChecked());
        EXPECT_FALSE(b.MNUQUERY[c.mode]->isChecked());
        EXPECT_FALSE(b.pick_list_open());
        b.Unload();
    }
}

TEST_F(RefBookTest, ThePickListAsksForARowAndEscLeavesTheSet)
{
    refbook::FRMREFBOOK &b = open_book();
    b.MNUQUERY_Click(2);
    ASSERT_TRUE(b.pick_list_open());
    dlg_->expect("An item must first be selected from the list!", "MISSING KEY VALUE", ui::vbOK);
    int key = ui::vbKeyReturn;
    b.CBOLIST_KeyDown(key, 0);
    EXPECT_TRUE(b.pick_list_open());
    EXPECT_EQ(b.LBLRECORD[5]->text(), "Records for Common or Widespread Species");

    // F7 hides the list first, then moves.
    b.MNUNEXT_Click(0);
    EXPECT_FALSE(b.pick_list_open());
    EXPECT_EQ(b.CBOLIST->ListCount(), 0);
    EXPECT_TRUE(b.MNUQUERY[1]->isChecked());
    EXPECT_FALSE(b.MNUQUERY[2]->isChecked());
}

// The open list holds the keyboard; F7 and Shift+F7 pressed in it still close it and move.
TEST_F(RefBookTest, F7AndShiftF7InTheOpenPickListHideItAndMove)
{
    refbook::FRMREFBOOK &b = open_book();
    b.show();
    b.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    const QStringList names = set_names();
    const QString first = shown_name();
    const qsizetype at = names.indexOf(first);
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, names.size());

    const struct
    {
        Qt::KeyboardModifiers modifiers;
        QString after;
    } cases[] = {{Qt::NoModifier, names.at(at + 1)}, {Qt::ShiftModifier, first}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.after.toStdString());
        b.MNUQUERY_Click(2);
        ASSERT_TRUE(b.pick_list_open());
        EXPECT_TRUE(QTest::qWaitFor([&] { return b.CBOLIST->isDroppedDown(); }));
        QTest::keyClick(b.CBOLIST->listView(), Qt::Key_F7, c.modifiers);
        EXPECT_FALSE(b.CBOLIST->isDroppedDown());
        EXPECT_FALSE(b.pick_list_open());
        EXPECT_EQ(b.CBOLIST->ListCount(), 0);
        EXPECT_EQ(shown_name(), c.after);
        EXPECT_TRUE(b.MNUQUERY[1]->isChecked()); // the set is the one before the list
    }
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(RefBookTest, ChoosingTheSameSetIsHarmlessAndAllSpeciesShowsEveryAccount)
{
    refbook::FRMREFBOOK &b = open_book();
    choose_set(0);
    EXPECT_EQ(set_names().size(), 33);
    EXPECT_TRUE(b.MNUQUERY[0]->isChecked());
    choose_set(1);
    EXPECT_EQ(b.LBLRECORD[5]->text(), "Records for Common or Widespread Species");
    EXPECT_TRUE(set_names().size() < 33);
}

// ---- Find ----------------------------------------------------------------------------------

struct FindStep
{
    enum Kind { Button, Menu } kind;
    QStringList inputs;   // answers to the find prompt, in order ("" = Cancel)
    QStringList messages; // message boxes shown, in order
    const char *shown;    // the account on display afterwards
    const char *caption;  // button 1 afterwards
};

struct FindCase
{
    const char *name;
    std::vector<FindStep> steps;
};

class FindTest : public RefBookTest, public ::testing::WithParamInterface<FindCase>
{
};

const QString kNoMatch = QStringLiteral("No matching records found in this set of records.");
const QString kNoMore = QStringLiteral("No additional matching records found.");
const char *const kFind = "FIND RECORD ...";
const char *const kNext = "FIND NEXT ...";

TEST_P(FindTest, StateMachine)
{
    refbook::FRMREFBOOK &b = open_book();
    choose_set(0);
    for (const FindStep &step : GetParam().steps) {
        dlg_->forget();
        // The boxes come as: the prompt, the messages, the prompt again.
        if (!step.inputs.isEmpty())
            dlg_->answer_input(step.inputs.first());
        for (qsizetype i = 0; i < step.messages.size(); ++i)
            dlg_->answer(ui::vbOK);
        for (const QString &input : step.inputs.mid(1))
            dlg_->answer_input(input);
        if (step.kind == FindStep::Button)
            b.CMDMAINMENU_Click(1);
        else
            b.MNUFIND_Click();
        EXPECT_EQ(dlg_->texts(), step.messages);
        EXPECT_EQ(shown_name(), step.shown);
        EXPECT_EQ(b.CMDMAINMENU[1]->text(), step.caption);
        EXPECT_EQ(b.FIND_NEXT_MODE, QString(step.caption) == kNext);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RefBook, FindTest,
    ::testing::Values(
        FindCase{"ExactName", {{FindStep::Button, {"Osprey"}, {}, "Osprey", kFind}}},
        FindCase{"ExactNameWithApostropheAndBlanks",
                 {{FindStep::Button, {"  Cooper's Hawk "}, {}, "Cooper's Hawk", kFind}}},
        // Partial: the first in taxonomic order, then the further ones, then back to the last found.
        FindCase{"PartialWalksInSetOrder",
                 {{FindStep::Button, {"hawk"}, {}, "Cooper's Hawk", kNext},
                  {FindStep::Button, {}, {}, "Sharp-shinned Hawk", kNext},
                  {FindStep::Button, {}, {}, "Red-tailed Hawk", kNext},
                  {FindStep::Button, {}, {kNoMore}, "Red-tailed Hawk", kFind}}},
        FindCase{"PartialWithApostrophe",
                 {{FindStep::Button, {"'s"}, {}, "Ross's Goose", kNext},
                  {FindStep::Button, {}, {}, "Chuck-will's-widow", kNext}}},
        // No match: the account stays and the prompt comes back with the name typed.
        FindCase{"NoMatchAsksAgain",
                 {{FindStep::Button, {"Dodo", ""}, {kNoMatch}, "Snow Goose", kFind}}},
        FindCase{"TypedWildcardsAreLiteral",
                 {{FindStep::Button, {"*", ""}, {kNoMatch}, "Snow Goose", kFind}}},
        FindCase{"CancelChangesNothing", {{FindStep::Button, {""}, {}, "Snow Goose", kFind}}},
        // Ctrl+F during Find Next asks for a new name instead of going on.
        FindCase{"MenuFindStartsAfresh",
                 {{FindStep::Button, {"gull"}, {}, "Laughing Gull", kNext},
                  {FindStep::Menu, {"Killdeer"}, {}, "Killdeer", kFind}}},
        FindCase{"MenuFindDuringFindNextCanLeadToFindNextAgain",
                 {{FindStep::Button, {"gull"}, {}, "Laughing Gull", kNext},
                  {FindStep::Button, {}, {}, "Ring-billed Gull", kNext},
                  {FindStep::Menu, {"Gull"}, {}, "Laughing Gull", kNext}}}),
    [](const ::testing::TestParamInfo<FindCase> &info) { return std::string(info.param.name); });

TEST_F(RefBookTest, FindOffersTheLastNameTyped)
{
    refbook::FRMREFBOOK &b = open_book();
    dlg_->answer_input("Osprey");
    b.CMDMAINMENU_Click(1);
    dlg_->answer_input("");
    b.CMDMAINMENU_Click(1);
    EXPECT_EQ(dlg_->last().defaultText, "Osprey");
    EXPECT_EQ(dlg_->last().title, "FIND A RECORD");
}

TEST_F(RefBookTest, ChoosingASetLeavesFindNext)
{
    refbook::FRMREFBOOK &b = open_book();
    dlg_->answer_input("gull");
    b.CMDMAINMENU_Click(1);
    ASSERT_TRUE(b.FIND_NEXT_MODE);
    choose_set(0);
    EXPECT_FALSE(b.FIND_NEXT_MODE);
    EXPECT_EQ(b.CMDMAINMENU[1]->text(), kFind);
}
