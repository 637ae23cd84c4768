// One-line boxes take no control characters: whatever brings them in (a paste, a drop, the
// input box), each shows as a blank. The long-field boxes keep their line breaks and blank
// the rest.
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"
#include "ui/dialogs.h"
#include "ui/one_line.h"
#include "ui/two_column_combo.h"

#include "qstring_print.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Bell, escape, delete, carriage return and line feed, tab, a C1 control, as pasted from a
// terminal or another program.
const QString kPasted = QStringLiteral("Rain\a\x1b[0m, wind\x7f\r\nlater\tclear\u0085!");
const QString kBlanked = QStringLiteral("Rain  [0m, wind   later clear !");

struct Box
{
    const char *name;
    // Makes the box in the window and hands back the line edit that holds its text.
    std::function<QLineEdit *(QWidget *)> make;
};

const Box kBoxes[] = {
    {"bound text box", [](QWidget *parent) -> QLineEdit * { return new ui::BoundTextBox(parent); }},
    {"chooser's edit", [](QWidget *parent) { return (new ui::TwoColumnCombo(parent))->lineEdit(); }},
    {"plain box kept to one line",
     [](QWidget *parent) {
         auto *box = new QLineEdit(parent);
         ui::keep_to_one_line(box);
         return box;
     }},
};

// The box alone in a shown, active window, with the focus.
QLineEdit *shown_in(QWidget &window, const Box &b)
{
    auto *layout = new QVBoxLayout(&window);
    QLineEdit *edit = b.make(&window);
    layout->addWidget(edit->parentWidget() == &window ? edit : edit->parentWidget());
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    return edit;
}

TEST(OneLineText, ControlCharactersBecomeBlanksOneForOne)
{
    EXPECT_EQ(ui::blank_control_characters(kPasted), kBlanked);
    EXPECT_EQ(ui::blank_control_characters(kPasted).size(), kPasted.size());
    // Letters of other scripts, accents and format characters are text, not controls.
    const QString text = QStringLiteral("Gr\u00fcnspecht \u00e9t\u00e9 \u4e8c\u200d");
    EXPECT_EQ(ui::blank_control_characters(text), text);
}

TEST(OneLine, APastedControlCharacterBecomesABlankInEveryOneLineBox)
{
    for (const Box &b : kBoxes) {
        SCOPED_TRACE(b.name);
        QWidget window;
        QLineEdit *edit = shown_in(window, b);
        QApplication::clipboard()->setText(kPasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), kBlanked);
    }
}

// Text dragged in from another program arrives as a drop.
struct DropTarget : ui::BoundTextBox
{
    using ui::BoundTextBox::dropEvent;
};

TEST(OneLine, DroppedTextAndTextSetByTheProgramAreBlankedToo)
{
    DropTarget box;
    QMimeData dragged;
    dragged.setText(kPasted);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    box.dropEvent(&drop);
    EXPECT_EQ(box.text(), kBlanked);

    box.setText(QStringLiteral("Cape\r\nMay"));
    EXPECT_EQ(box.text(), "Cape  May");
}

TEST(OneLineText, LongFieldTextKeepsOnlyItsLineBreaks)
{
    EXPECT_EQ(ui::blank_control_characters(kPasted, ui::LineBreaks::Keep),
              QStringLiteral("Rain  [0m, wind \r\nlater clear !"));
}

// Drops reach the box through the same door as pastes.
struct MemoDropTarget : ui::BoundMemoBox
{
    using ui::BoundMemoBox::insertFromMimeData;
};

TEST(OneLine, TheLongFieldBoxesKeepTheirLineBreaksAndBlankTheRest)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *memo = new MemoDropTarget;
    layout->addWidget(memo);
    window.show();
    memo->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("Seen at dawn.\r\nCalling."));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->text(), "Seen at dawn.\r\nCalling.");

    memo->setText({});
    QApplication::clipboard()->setText(kPasted);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->text(), "Rain  [0m, wind \r\nlater clear !");

    memo->setText({});
    QMimeData dragged;
    dragged.setText(QStringLiteral("Gulls\a\r\n\tterns"));
    memo->insertFromMimeData(&dragged);
    EXPECT_EQ(memo->text(), "Gulls \r\n terns");
}

// The input box of the program's own dialogs: the user pastes into it and presses OK.
TEST(OneLineInputBox, APasteIntoTheInputBoxComesBackBlanked)
{
    QApplication::clipboard()->setText(kPasted);
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *box = qobject_cast<QInputDialog *>(modal);
        if (!box) {
            if (modal)
                modal->close(); // not the box this test waits for
            return;
        }
        poll.stop();
        auto *edit = box->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        answered = true;
        box->accept();
    });
    poll.start(5);
    ui::QtDialogs qt;
    EXPECT_EQ(
        qt.inputBox(QStringLiteral("Enter the weather:"), QStringLiteral("WEATHER"), QStringLiteral("Fair")),
        kBlanked);
    EXPECT_TRUE(answered);
}

} // namespace
