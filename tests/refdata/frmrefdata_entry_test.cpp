// What the editor's boxes accept while typing, where Enter takes the caret, and the same
// rules applied at save time to text that arrived by pasting.

#include "refdata_fixture.h"

#include "typed_over.h"

#include "data/brelmond.h"
#include "ui/bound_label.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/keys.h"
#include "ui/two_column_combo.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using refdata::FRMREFDATA;

namespace {

// Types each character of text into the box, as keys.
void type(ui::BoundTextBox *box, const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(box, c.toLatin1());
}

} // namespace

TEST_F(RefDataTest, CodeBoxesTypeUpperCaseAndRefusePastTheirLength)
{
    FRMREFDATA &w = open_editor();
    const struct
    {
        const char *word;
        const char *expected;
    } cases[] = {
        {"FAMILY", "ABCD"}, {"MINORT", "ABC"}, {"MAJORT", "ABC"},
        {"NLIST", "ABCD"},  {"SITE", "ABCDE"}, {"COUNTRY", "ABC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        w.open_table(c.word);
        start_new_row();
        dlg_->forget();
        type(w.TXT1, "abcdefgh");
        EXPECT_EQ(w.TXT1->text(), c.expected);
        EXPECT_EQ(dlg_->beeps(), 8 - int(strlen(c.expected)));
        // A full box refuses a key even with its whole text selected; Backspace still works.
        w.TXT1->selectAll();
        QTest::keyClick(w.TXT1, 'z');
        EXPECT_EQ(w.TXT1->text(), c.expected);
        QTest::keyClick(w.TXT1, Qt::Key_Backspace);
        EXPECT_EQ(w.TXT1->text(), "");
        w.MNUABANDON_Click();
    }
}

// The boxes of a species count their whole text, selected or not: full, they take no
// character over a selection until Backspace makes room; a character short, what the box's
// rules let through replaces the selection.
TEST_F(RefDataTest, AFullSpeciesBoxRefusesACharacterTypedOverASelection)
{
    FRMREFDATA &w = open_editor();
    w.open_table("SPECIES");
    start_new_row();
    const QString name(35, QLatin1Char('n'));
    const QString latin(36, QLatin1Char('l'));
    const TypedOver cases[] = {
        {w.TXT1, "1234.567", Selected::All, "315", "1234.567", 3},
        {w.TXT1, "1234.567", Selected::Last, "8.", "1234.567", 2},
        {w.TXT1, "1234.567", Selected::Last, "\b8", "1234.568", 0},
        {w.TXT1, "1234567", Selected::None, ".55", "1234567.", 2},
        {w.TXT3, name, Selected::All, "Mute", name, 4},
        {w.TXT3, name.chopped(1), Selected::First, "Mute", "Mu" + name.chopped(2), 2},
        {w.TXT4, latin, Selected::None, "x", latin, 1},
        {w.TXT4, latin, Selected::Last, "us", latin, 2},
        {w.TXT4, latin.chopped(1), Selected::All, "Cygnus", "Cygnus", 0},
    };
    for (const TypedOver &c : cases)
        expect_typed_over(c, *dlg_);
    w.MNUABANDON_Click();
}

TEST_F(RefDataTest, AnAsteriskIsRefusedInEveryBox)
{
    FRMREFDATA &w = open_editor();
    for (const char *word : {"FAMILY", "SPECIES", "NLIST", "SLIST", "MAJOR", "MAJORT", "MINOR",
                             "MINORT", "SITE", "COUNTRY"}) {
        w.open_table(word);
        start_new_row();
        for (ui::BoundTextBox *box : {w.TXT1, w.TXT2, w.TXT3, w.TXT4}) {
            if (box->isHidden())
                continue;
            SCOPED_TRACE(std::string(word) + " " + box->objectName().toStdString());
            dlg_->forget();
            QTest::keyClick(box, '*');
            EXPECT_EQ(box->text(), "");
            EXPECT_EQ(dlg_->beeps(), 1);
        }
        w.open_table(QString(word) == "FAMILY" ? "SITE" : "FAMILY");
    }
}

TEST_F(RefDataTest, SpeciesBoxesTakeTheirOwnCharacters)
{
    FRMREFDATA &w = open_editor();
    w.MNUSPECIES_Click();
    start_new_row();

    // Sequence number: digits and one point, eight characters.
    dlg_->forget();
    type(w.TXT1, "12a.3.4");
    EXPECT_EQ(w.TXT1->text(), "12.34");
    EXPECT_EQ(dlg_->beeps(), 2);
    type(w.TXT1, "56789");
    EXPECT_EQ(w.TXT1->text(), "12.34567");
    EXPECT_EQ(dlg_->beeps(), 4);

    // Life list: one letter, Y or N, whatever the box held.
    const struct
    {
        const char *before;
        char key;
        const char *after;
        int beeps;
    } lifer[] = {
        {"N", 'y', "Y", 0}, {"Y", 'n', "N", 0}, {"", 'Y', "Y", 0},
        {"N", 'x', "N", 1}, {"N", '5', "N", 1}, {"N", ' ', "N", 1},
    };
    for (const auto &c : lifer) {
        w.TXT2->setText(c.before);
        dlg_->forget();
        QTest::keyClick(w.TXT2, c.key);
        EXPECT_EQ(w.TXT2->text(), c.after) << c.before << " " << c.key;
        EXPECT_EQ(dlg_->beeps(), c.beeps) << c.before << " " << c.key;
    }

    // Names are typed as they are, up to their lengths.
    type(w.TXT3, QString(40, 'a'));
    EXPECT_EQ(w.TXT3->text().size(), 35);
    type(w.TXT4, QString(40, 'b'));
    EXPECT_EQ(w.TXT4->text().size(), 36);

    // A list member's code: digits only.
    w.MNUABANDON_Click();
    w.MNUCREATELIST_Click();
    start_new_row();
    dlg_->forget();
    type(w.TXT1, "1.a2");
    EXPECT_EQ(w.TXT1->text(), "12");
    EXPECT_EQ(dlg_->beeps(), 2);
}

TEST_F(RefDataTest, LeavingTheMemberCodeShowsTheSpeciesName)
{
    FRMREFDATA &w = open_editor();
    w.MNUCREATELIST_Click();
    w.TXT1->setText("5");
    w.TXT1_LostFocus();
    EXPECT_EQ(w.LBLLOOKUP1->text(), value("SELECT SPEC_NAME FROM SPECIES WHERE SPECIES_ID = 5").toString());
    w.TXT1->setText("9999");
    w.TXT1_LostFocus();
    EXPECT_EQ(w.LBLLOOKUP1->text(), "");
}

TEST_F(RefDataTest, EnterMovesThroughTheRow)
{
    FRMREFDATA &w = open_editor();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Species: the boxes in order, then the family list while adding, the first box while not.
    w.MNUSPECIES_Click();
    w.TXT1->setFocus();
    for (ui::BoundTextBox *next : {w.TXT2, w.TXT3, w.TXT4}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    QTest::keyClick(w.TXT4, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.TXT1);
    start_new_row();
    w.TXT4->setFocus();
    QTest::keyClick(w.TXT4, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.CBOCOMBO);
    w.CBOCOMBO->hidePopup();

    // A two-field table while browsing: the code box is locked, the caret stays on the name.
    w.MNUFAMILY_Click();
    EXPECT_EQ(QApplication::focusWidget(), w.TXT2);
    QTest::keyClick(w.TXT2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.TXT2);
    // ... and while adding, code, name and back.
    start_new_row();
    EXPECT_EQ(QApplication::focusWidget(), w.TXT1);
    QTest::keyClick(w.TXT1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.TXT2);
    QTest::keyClick(w.TXT2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.TXT1);

    // Major areas while adding: name, country list, type list.
    w.MNUMAJOR_Click();
    start_new_row();
    QTest::keyClick(w.TXT1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->parentWidget() == w.CBOCOMBO
                  || QApplication::focusWidget() == w.CBOCOMBO,
              true);
    int enter = ui::vbKeyReturn;
    w.CBOCOMBO_KeyDown(enter, 0);
    EXPECT_TRUE(w.CBOCOMBO1->hasFocus() || w.CBOCOMBO1->isAncestorOf(QApplication::focusWidget()));
    w.CBOCOMBO->hidePopup();
    w.CBOCOMBO1->hidePopup();
    // Esc in a list takes its choice back.
    w.CBOCOMBO->setListIndex(1);
    int esc = ui::vbKeyEscape;
    w.CBOCOMBO_KeyDown(esc, 0);
    EXPECT_EQ(w.CBOCOMBO->ListIndex(), -1);
    w.hide();
}

TEST_F(RefDataTest, PastedTextMeetsTheTypingRulesAtSave)
{
    FRMREFDATA &w = open_editor();
    const auto invalid = [](const char *box, const char *rule) {
        return QStringLiteral("The entry for %1 is not valid (%2).  Please correct it before this record "
                              "can be saved.")
            .arg(box, rule);
    };
    const struct
    {
        const char *word;
        const char *txt1;
        const char *txt2;
        QString message; // empty: saved
    } cases[] = {
        {"FAMILY", "ab*", "Pasted Family", invalid("Family Code", "no asterisks")},
        {"FAMILY", "abcdef", "Pasted Family", invalid("Family Code", "at most 4 characters")},
        {"FAMILY", "Zz", "Pasted Family", {}}, // upper-cased as typing would
        {"SITE", "abc", "A name far longer than thirty-five characters",
         invalid("Name of Site", "at most 35 characters")},
        {"NLIST", "zq", "Pasted * List", invalid("Name of List", "no asterisks")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.txt1);
        w.open_table(c.word);
        start_new_row();
        w.TXT1->setText(c.txt1);
        w.TXT2->setText(c.txt2);
        const bool saved = c.message.isEmpty();
        if (!saved)
            dlg_->expect(c.message, "INVALID ENTRY", ui::vbOK);
        w.CMDSAVE_Click();
        dlg_->forget();
        if (saved) {
            EXPECT_EQ(w.edit_mode(), dao::dbEditNone);
            EXPECT_EQ(field("FAMILY_ID").toString(), "ZZ");
        } else {
            EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);
            EXPECT_EQ(w.TXT2->text(), c.txt2); // the row keeps what was there
            if (BRELMOND::NEW_SITE_MODE)
                w.CMDEXIT_Click(); // the wizard's first step is left through Exit
            else
                w.MNUABANDON_Click();
        }
    }
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM FAMILY WHERE FAMILY_NAME = 'Pasted Family'"), 1);

    // The species boxes: the sequence number and the life-list letter.
    w.MNUSPECIES_Click();
    const QString sequence = invalid("Sequence Number", "digits and one decimal point only");
    const struct
    {
        const char *clo;
        const char *lifer;
        QString message;
    } species[] = {{"1.2.3", "N", sequence},
                   {"12x", "N", sequence},
                   {"700.5", "maybe", invalid("On Life List? (Y/N)", "at most 1 characters")},
                   {"700.5", "x", invalid("On Life List? (Y/N)", "Y or N only")},
                   {"700.5", "y", {}}};
    for (const auto &c : species) {
        SCOPED_TRACE(std::string(c.clo) + " " + c.lifer);
        start_new_row();
        w.TXT1->setText(c.clo);
        w.TXT2->setText(c.lifer);
        w.TXT3->setText("Pasted Bird");
        w.TXT4->setText("Pastus birdus");
        w.CBOCOMBO->setListIndex(0);
        if (!c.message.isEmpty())
            dlg_->expect(c.message, "INVALID ENTRY", ui::vbOK);
        w.CMDSAVE_Click();
        dlg_->forget();
        if (!c.message.isEmpty())
            w.MNUABANDON_Click();
    }
    EXPECT_EQ(value("SELECT LIFER FROM SPECIES WHERE SPEC_NAME = 'Pasted Bird'").toString(), "Y");
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM SPECIES WHERE SPEC_NAME = 'Pasted Bird'"), 1);
}
