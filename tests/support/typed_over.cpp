#include "typed_over.h"

#include "qstring_print.h"
#include "ui/bound_memo_box.h"
#include "ui/two_column_combo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <string>

namespace {

const char *selected_name(Selected selected)
{
    switch (selected) {
    case Selected::None:
        return "nothing selected";
    case Selected::All:
        return "all selected";
    case Selected::First:
        return "the first character selected";
    case Selected::Last:
        return "the last character selected";
    }
    return "";
}

void select_in(QLineEdit *line, Selected selected)
{
    switch (selected) {
    case Selected::None:
        line->end(false);
        break;
    case Selected::All:
        line->selectAll();
        break;
    case Selected::First:
        line->setSelection(0, 1);
        break;
    case Selected::Last:
        line->setSelection(int(line->text().size()) - 1, 1);
        break;
    }
}

void select_in(QPlainTextEdit *memo, Selected selected)
{
    QTextCursor cursor = memo->textCursor();
    switch (selected) {
    case Selected::None:
        cursor.movePosition(QTextCursor::End);
        break;
    case Selected::All:
        cursor.select(QTextCursor::Document);
        break;
    case Selected::First:
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        break;
    case Selected::Last:
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        break;
    }
    memo->setTextCursor(cursor);
}

// Line breaks and Backspace written out, so that a failing case reads on one line.
std::string shown(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\b'), QLatin1String("\\b"));
    return '"' + text.toStdString() + '"';
}

} // namespace

void expect_typed_over(const TypedOver &c, ScriptedDialogs &dlg)
{
    const QString name = c.box->objectName();
    SCOPED_TRACE((name.isEmpty() ? std::string(c.box->metaObject()->className()) : name.toStdString())
                 + " holding " + shown(c.text) + ", " + selected_name(c.selected) + ", typed "
                 + shown(c.typed));
    c.box->setFocus();
    // What the box does as it gains the focus (selecting its text) comes before the test's
    // own selection.
    QApplication::processEvents();
    auto *memo = qobject_cast<ui::BoundMemoBox *>(c.box);
    auto *list = qobject_cast<ui::TwoColumnCombo *>(c.box);
    QLineEdit *line = list ? list->lineEdit() : qobject_cast<QLineEdit *>(c.box);
    ASSERT_TRUE(memo || line) << "no box to type in";
    const auto text = [&] { return memo ? memo->text() : line->text(); };
    if (memo) {
        memo->setText(c.text);
        select_in(memo, c.selected);
    } else {
        if (list)
            list->setText(c.text);
        else
            line->setText(c.text);
        select_in(line, c.selected);
    }
    ASSERT_EQ(text(), c.text);
    const int before = dlg.beeps();
    for (const QChar key : c.typed) {
        if (key == QLatin1Char('\n'))
            QTest::keyClick(c.box, Qt::Key_Return, Qt::ControlModifier);
        else if (key == QLatin1Char('\b'))
            QTest::keyClick(c.box, Qt::Key_Backspace);
        else
            QTest::keyClick(c.box, key.toLatin1());
    }
    EXPECT_EQ(text(), c.expected);
    EXPECT_EQ(dlg.beeps() - before, c.beeps);
}
