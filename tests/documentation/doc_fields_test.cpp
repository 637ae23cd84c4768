// The boxes of the documentation window as the user types, pastes and moves through them,
// and the long-field editor that F12 opens.

#include "doc_fixture.h"

#include "data/brelmond.h"
#include "documentation/doc_fields.h"
#include "documentation/frmdocfieldeditor.h"
#include "documentation/frmdocumentation.h"
#include "typed_over.h"
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

using documentation::FRMDOCFIELDEDITOR;
using documentation::FRMDOCUMENTATION;
using namespace BRELMOND;

namespace {

QString text_of(QWidget *box)
{
    if (auto *line = qobject_cast<ui::BoundTextBox *>(box))
        return line->text();
    return static_cast<ui::BoundMemoBox *>(box)->text();
}

void set_text_of(QWidget *box, const QString &text)
{
    if (auto *line = qobject_cast<ui::BoundTextBox *>(box))
        line->setText(text);
    else
        static_cast<ui::BoundMemoBox *>(box)->setText(text);
}

FRMDOCFIELDEDITOR *open_editor()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<FRMDOCFIELDEDITOR *>(w);
        if (editor && editor->loaded())
            return editor;
    }
    return nullptr;
}

} // namespace

class DocFieldsTest : public DocumentationTest
{
protected:
    void SetUp() override
    {
        d = document(KiteDate, Kite);
        ASSERT_NE(d, nullptr);
        press(d, Qt::Key_F2); // a new, empty record
        ASSERT_TRUE(d->adding());
    }
    QWidget *box(const char *name) { return d->findChild<QWidget *>(QString::fromLatin1(name)); }

    // Presses a key in the box; while the editor it opens is up, runs inEditor (which must
    // close it), then reports whether an editor was seen.
    bool press_in(QWidget *b, Qt::Key key, Qt::KeyboardModifiers modifiers,
                  const std::function<void(FRMDOCFIELDEDITOR *)> &inEditor)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            FRMDOCFIELDEDITOR *editor = open_editor();
            seen = editor != nullptr;
            if (!editor)
                return;
            inEditor(editor);
            if (editor->loaded()) {
                ADD_FAILURE() << "the editor stayed open";
                editor->CMDOK_Click();
            }
        });
        b->setFocus();
        QTest::keyClick(b, key, modifiers);
        QCoreApplication::processEvents(); // the timer, when no editor ran a loop
        return seen;
    }

    FRMDOCUMENTATION *d = nullptr;
};

// ---- Typing ------------------------------------------------------------------------------------

struct TypingCase
{
    const char *box;
    const char *typed;
    const char *result;
    int beeps;
};

class TypingRules : public DocFieldsTest, public ::testing::WithParamInterface<TypingCase>
{
};

TEST_P(TypingRules, KeysOutsideTheSetOrPastTheLimitBeep)
{
    QWidget *b = box(GetParam().box);
    set_text_of(b, {});
    type(b, QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(text_of(b), QString::fromLatin1(GetParam().result));
    EXPECT_EQ(dlg_->beeps(), GetParam().beeps);
    QTest::keyClick(b, Qt::Key_Backspace); // always accepted
    EXPECT_EQ(text_of(b), QString::fromLatin1(GetParam().result).chopped(1));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TypingRules,
    ::testing::Values(TypingCase{"TXTAOU", "12a-3 456789", "12345678", 4},
                      TypingCase{"TXTDATE", "12/31/2024 10", "12/31/2024", 3},
                      TypingCase{"TXTPHONE", "(555) 123-4567+99", "555123-456799", 4},
                      TypingCase{"TXTTIME_FOUND", "10:15 AM, about", "10:15 AM, ", 5},
                      TypingCase{"TXTNAME", "Robin Vale", "Robin Vale", 0}),
    [](const ::testing::TestParamInfo<TypingCase> &info) { return std::string(info.param.box); });

TEST_F(DocFieldsTest, ALongBoxTakesItsLimitAndBeepsAtOneMore)
{
    for (const auto &[name, limit] : {std::pair{"TXTLOCATION", 255}, std::pair{"TXTDESCRIPTION", 60000}}) {
        auto *memo = static_cast<ui::BoundMemoBox *>(box(name));
        memo->setText(QString(limit - 1, QLatin1Char('x')));
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        const int before = dlg_->beeps();
        QTest::keyClicks(memo, QStringLiteral("ab"));
        EXPECT_EQ(memo->StoredLength(), limit) << name;
        EXPECT_TRUE(memo->text().endsWith(QStringLiteral("xa"))) << name;
        EXPECT_EQ(dlg_->beeps(), before + 1) << name;
    }
}

// A box counts its whole text against its limit, selected or not, a line break of a long
// field as two characters: full, it takes no character over a selection until Backspace makes
// room; a character short, what the box's key set lets through replaces the selection.
TEST_F(DocFieldsTest, AFullBoxRefusesACharacterTypedOverASelection)
{
    const QString full = QString(253, QLatin1Char('x')) + QStringLiteral("\r\n");
    const QString name(50, QLatin1Char('a'));
    const TypedOver cases[] = {
        {d->TXTDATE, "12/25/2025", Selected::All, "5", "12/25/2025", 1},
        {d->TXTDATE, "12/25/2025", Selected::First, "3", "12/25/2025", 1},
        {d->TXTDATE, "1/25/2025", Selected::None, "55", "1/25/20255", 1},
        {d->TXTDATE, "1/25/2025", Selected::First, "12", "12/25/2025", 0},
        {d->TXTAOU, "12345678", Selected::All, "315", "12345678", 3},
        {d->TXTAOU, "12345678", Selected::Last, "90", "12345678", 2},
        {d->TXTAOU, "12345678", Selected::Last, "\b9", "12345679", 0},
        {d->TXTAOU, "1234567", Selected::All, "315", "315", 0},
        {d->TXTPHONE, "555-0100-123456", Selected::All, "555", "555-0100-123456", 3},
        {d->TXTNAME, name, Selected::All, "R", name, 1},
        {d->TXTNAME, name.chopped(1), Selected::All, "Robin", "Robin", 0},
        {d->TXTLOCATION, full, Selected::All, "Cape", full, 4},
        {d->TXTLOCATION, full, Selected::Last, "ab", full, 2},
        {d->TXTLOCATION, full, Selected::Last, "\babc", QString(253, QLatin1Char('x')) + "ab", 1},
        {d->TXTLOCATION, QString(254, QLatin1Char('x')), Selected::First, "abc",
         "ab" + QString(253, QLatin1Char('x')), 1},
    };
    for (const TypedOver &c : cases)
        expect_typed_over(c, *dlg_);
}

// The larger editor counts the whole field too: over a selection, a full field takes neither
// a character nor a line break (Ctrl+Enter, two characters), and a line break wants two free
// characters even where the selection would give one back.
TEST_F(DocFieldsTest, AFullEditorRefusesACharacterOrLineBreakTypedOverASelection)
{
    const QString full(255, QLatin1Char('x'));
    const QString fullWithBreak = QString(253, QLatin1Char('x')) + QStringLiteral("\r\n");
    ASSERT_TRUE(press_in(d->TXTLOCATION, Qt::Key_F12, Qt::NoModifier, [&](FRMDOCFIELDEDITOR *e) {
        const TypedOver cases[] = {
            {e->TXTEDITOR, full, Selected::All, "a\n", full, 2},
            {e->TXTEDITOR, full, Selected::Last, "a", full, 1},
            {e->TXTEDITOR, full, Selected::Last, "\n", full, 1},
            {e->TXTEDITOR, fullWithBreak, Selected::Last, "\n", fullWithBreak, 1},
            {e->TXTEDITOR, full, Selected::Last, "\ba", full.chopped(1) + "a", 0},
            {e->TXTEDITOR, full.chopped(1), Selected::Last, "\n", full.chopped(1), 1},
            {e->TXTEDITOR, full.chopped(1), Selected::Last, "abc", full.chopped(2) + "ab", 1},
            {e->TXTEDITOR, full.chopped(2), Selected::All, "\nab", "\r\nab", 0},
        };
        for (const TypedOver &c : cases)
            expect_typed_over(c, *dlg_);
        e->CMDOK_Click();
    }));
}

TEST_F(DocFieldsTest, EnterMovesDownTheFormAndWrapsFromTheEMailToTheSpecies)
{
    const QStringList order{"TXTDATE", "TXTDATE_RANGE", "TXTNUMBER_AGE_SEX", "TXTLOCATION",
                            "TXTTIME_FOUND", "TXTDURATION", "TXTHABITAT", "TXTDESCRIPTION",
                            "TXTVOCAL_BEHAVIOR", "TXTSIMILAR_SPECIES", "TXTOTHER_OBS", "TXTEXPERIENCE",
                            "TXTREFERENCES", "TXTOPTICS", "TXTDISTANCE", "TXTLIGHT_WEATHER", "TXTNAME",
                            "TXTPHONE", "TXTADDRESS", "TXTE_MAIL", "TXTAOU"};
    d->TXTAOU->setFocus();
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        press(d, Qt::Key_Return);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, order);
    EXPECT_TRUE(d->TXTLOCATION->text().isEmpty()); // Enter in a long box started no new line
}

// ---- Pasting -----------------------------------------------------------------------------------

struct PasteCase
{
    const char *name;
    const char *box;
    int existing; // characters already in the box, all selected when negative
    QString pasted;
    bool accepted;
};

void PrintTo(const PasteCase &c, std::ostream *os) { *os << c.name; }

class PasteRules : public DocFieldsTest, public ::testing::WithParamInterface<PasteCase>
{
};

TEST_P(PasteRules, APasteObeysTheFieldsLimitsOrIsRefusedWhole)
{
    const PasteCase &c = GetParam();
    QWidget *b = box(c.box);
    const bool digits = qstrcmp(c.box, "TXTAOU") == 0;
    const QString before(std::abs(c.existing), digits ? QLatin1Char('1') : QLatin1Char('x'));
    set_text_of(b, before);
    b->setFocus();
    if (auto *line = qobject_cast<ui::BoundTextBox *>(b))
        c.existing < 0 ? line->selectAll() : line->end(false);
    else
        c.existing < 0 ? static_cast<ui::BoundMemoBox *>(b)->selectAll()
                       : static_cast<ui::BoundMemoBox *>(b)->moveCursor(QTextCursor::End);
    paste(b, c.pasted);
    if (c.accepted) {
        EXPECT_EQ(dlg_->beeps(), 0);
        EXPECT_EQ(text_of(b), (c.existing < 0 ? QString() : before)
                                  + QString(c.pasted).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    } else {
        EXPECT_EQ(dlg_->beeps(), 1);
        EXPECT_EQ(text_of(b), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PasteRules,
    ::testing::Values(
        PasteCase{"LongToTheLimit", "TXTLOCATION", 250, QString(5, QLatin1Char('p')), true},
        PasteCase{"LongOneOver", "TXTLOCATION", 250, QString(6, QLatin1Char('p')), false},
        PasteCase{"LineBreakCountsTwo", "TXTLOCATION", 252, QStringLiteral("a\nb"), false},
        PasteCase{"LineBreakToTheLimit", "TXTLOCATION", 251, QStringLiteral("a\nb"), true},
        PasteCase{"OverASelection", "TXTNAME", -50, QString(50, QLatin1Char('p')), true},
        PasteCase{"NameOneOver", "TXTNAME", 0, QString(51, QLatin1Char('p')), false},
        PasteCase{"DigitsIntoTheCode", "TXTAOU", 5, QStringLiteral("123"), true},
        PasteCase{"LettersIntoTheCode", "TXTAOU", 0, QStringLiteral("12a"), false},
        PasteCase{"CodeOneOver", "TXTAOU", 6, QStringLiteral("123"), false},
        PasteCase{"BlankIntoThePhone", "TXTPHONE", 0, QStringLiteral("555 0100"), false}),
    [](const ::testing::TestParamInfo<PasteCase> &info) { return std::string(info.param.name); });

// ---- The long-field editor -----------------------------------------------------------------------

TEST_F(DocFieldsTest, F12RoundTripKeepsTheLineBreaks)
{
    d->TXTDESCRIPTION->setText(QStringLiteral("  Dark cap. "));
    QString caption, handedIn;
    const bool seen = press_in(d->TXTDESCRIPTION, Qt::Key_F12, Qt::NoModifier, [&](FRMDOCFIELDEDITOR *e) {
        caption = e->LBLEDITOR->text();
        handedIn = e->TXTEDITOR->text();
        e->TXTEDITOR->moveCursor(QTextCursor::End);
        QTest::keyClick(e->TXTEDITOR, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(e->TXTEDITOR, QStringLiteral("White throat."));
        QTest::keyClick(e->TXTEDITOR, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(e->TXTEDITOR, QStringLiteral("Buff flanks."));
        QTest::keyClick(e->TXTEDITOR, Qt::Key_Return); // accepts
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(caption, QStringLiteral("Description:"));
    EXPECT_EQ(handedIn, QStringLiteral("Dark cap."));
    EXPECT_EQ(d->TXTDESCRIPTION->text(), QStringLiteral("Dark cap.\r\nWhite throat.\r\nBuff flanks."));
    EXPECT_TRUE(d->TXTDESCRIPTION->hasFocus());

    // Saved and read back, the breaks are still there, and the editor shows them again.
    complete(d);
    type(d->TXTNAME, QStringLiteral("Robin Vale"));
    type(d->TXTADDRESS, QStringLiteral("4 Marsh Lane"));
    d->TXTAOU->setText(QStringLiteral("315"));
    d->TXTDATE->setText(QStringLiteral("5/12/2024"));
    d->CMDSAVE_Click();
    ASSERT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(value(QStringLiteral("SELECT DESCRIPTION FROM DOCUMENTATION WHERE DATE = #5/12/2024#")),
              QStringLiteral("Dark cap.\r\nWhite throat.\r\nBuff flanks."));
    press_in(d->TXTDESCRIPTION, Qt::Key_F12, Qt::NoModifier, [&](FRMDOCFIELDEDITOR *e) {
        handedIn = e->TXTEDITOR->text();
        e->CMDOK_Click();
    });
    EXPECT_EQ(handedIn, QStringLiteral("Dark cap.\r\nWhite throat.\r\nBuff flanks."));
    EXPECT_FALSE(d->TXTDESCRIPTION->DataChanged()); // looking changes nothing
}

// Text pasted from another program into the long fields and their larger editor keeps its
// line breaks; every other control character becomes a blank, so none reaches the record and
// from there the columns of the printed form or a report file.
TEST_F(DocFieldsTest, PastedLongFieldsKeepLineBreaksAndBlankOtherControlCharacters)
{
    const QString pasted = QStringLiteral("Dark cap,\tbuff\aflanks\r\nCall: \x1b[1mkeek\x7f!\u0085end");
    const QString blanked = QStringLiteral("Dark cap, buff flanks\r\nCall:  [1mkeek ! end");
    for (const char *name : {"TXTLOCATION", "TXTADDRESS", "TXTSIMILAR_SPECIES"}) {
        auto *memo = static_cast<ui::BoundMemoBox *>(box(name));
        memo->setText({});
        paste(memo, pasted);
        EXPECT_EQ(memo->text(), blanked) << name;
    }
    d->TXTDESCRIPTION->setText({});
    ASSERT_TRUE(press_in(d->TXTDESCRIPTION, Qt::Key_F12, Qt::NoModifier, [&](FRMDOCFIELDEDITOR *e) {
        paste(e->TXTEDITOR, pasted);
        EXPECT_EQ(e->TXTEDITOR->text(), blanked);
        QTest::keyClick(e->TXTEDITOR, Qt::Key_Return); // accepts
    }));
    EXPECT_EQ(d->TXTDESCRIPTION->text(), blanked);

    complete(d);
    type(d->TXTNAME, QStringLiteral("Robin Vale"));
    d->TXTAOU->setText(QStringLiteral("315"));
    d->TXTDATE->setText(QStringLiteral("5/12/2024"));
    d->CMDSAVE_Click();
    ASSERT_TRUE(dlg_->showed_nothing());
    for (const char *column : {"DESCRIPTION", "LOCATION", "ADDRESS", "SIMILAR_SPECIES"})
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM DOCUMENTATION WHERE DATE = #5/12/2024#").arg(column)), blanked)
            << column;
}

TEST_F(DocFieldsTest, F12OpensTheEditorOnlyForTheDarkBlueBoxesAndOnlyUnshifted)
{
    const auto ignore = [](FRMDOCFIELDEDITOR *e) { e->CMDOK_Click(); };
    EXPECT_FALSE(press_in(d->TXTNAME, Qt::Key_F12, Qt::NoModifier, ignore));
    EXPECT_FALSE(press_in(d->TXTE_MAIL, Qt::Key_F12, Qt::NoModifier, ignore));
    EXPECT_FALSE(press_in(d->TXTLOCATION, Qt::Key_F12, Qt::ShiftModifier, ignore));
    QString caption;
    EXPECT_TRUE(press_in(d->TXTADDRESS, Qt::Key_F12, Qt::NoModifier, [&](FRMDOCFIELDEDITOR *e) {
        caption = e->LBLEDITOR->text();
        e->CMDOK_Click();
    }));
    EXPECT_EQ(caption, QStringLiteral("Address:"));
}

TEST_F(DocFieldsTest, AFullEditorRefusesEveryKeyButBackspaceAndEnterAndALineBreakNeedsTwo)
{
    d->TXTLOCATION->setText(QString(255, QLatin1Char('x')));
    int beeps = 0;
    QString left;
    press_in(d->TXTLOCATION, Qt::Key_F12, Qt::NoModifier, [&](FRMDOCFIELDEDITOR *e) {
        e->TXTEDITOR->moveCursor(QTextCursor::End);
        QTest::keyClick(e->TXTEDITOR, Qt::Key_A);
        QTest::keyClick(e->TXTEDITOR, Qt::Key_Space);
        QTest::keyClick(e->TXTEDITOR, Qt::Key_Return, Qt::ControlModifier);
        beeps = dlg_->beeps();
        QTest::keyClick(e->TXTEDITOR, Qt::Key_Backspace);
        // 254 characters: one more fits, a line break (two) does not.
        QTest::keyClick(e->TXTEDITOR, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(e->TXTEDITOR, Qt::Key_Return);
    });
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(dlg_->beeps(), 4);
    EXPECT_EQ(d->TXTLOCATION->text(), QString(254, QLatin1Char('x')));
}

TEST_F(DocFieldsTest, AFieldTooLongForTheRecordIsRefusedBeforeTheWrite)
{
    // An identity name longer than the field, and a location that code filled past its limit.
    complete(d);
    d->TXTAOU->setText(QStringLiteral("315"));
    d->TXTDATE->setText(QStringLiteral("5/12/2024"));
    d->TXTADDRESS->setText(QStringLiteral("4 Marsh Lane"));
    d->TXTNAME->setText(QString(256, QLatin1Char('n')));
    d->TXTLOCATION->setText(QString(250, QLatin1Char('x')) + QStringLiteral("\r\n\r\n\r\n"));
    d->TXTLOCATION->setText(d->TXTLOCATION->text() + QStringLiteral("end"));
    dlg_->expect(QStringLiteral("Location holds 259 characters (a line break counts as two); at most 255 "
                                "can be saved.  Please shorten it."),
                 QStringLiteral("UNABLE TO SAVE RECORD"), ui::vbOK);
    d->CMDSAVE_Click();
    EXPECT_TRUE(d->adding());
    d->TXTLOCATION->setText(QStringLiteral("Cape May"));
    dlg_->expect(QStringLiteral("Name holds 256 characters (a line break counts as two); at most 255 "
                                "can be saved.  Please shorten it."),
                 QStringLiteral("UNABLE TO SAVE RECORD"), ui::vbOK);
    d->CMDSAVE_Click();
    d->TXTNAME->setText(QString(255, QLatin1Char('n')));
    d->CMDSAVE_Click();
    EXPECT_FALSE(d->adding());
    EXPECT_EQ(count(QStringLiteral("DOCUMENTATION")), 2);
}
