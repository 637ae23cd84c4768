#include "output/text_layout.h"

#include "db/dao.h"
#include "case_name.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace output;

namespace {

TEST(PlaceItems, PadsToEachColumnAndStartsANewLineWhenTheColumnIsPassed)
{
    struct Case
    {
        Line line;
        QString expected;
    };
    const Case cases[] = {
        {{{1, "Mallard"}, {37, "Anas"}}, QString("Mallard") + QString(29, ' ') + "Anas"},
        {{{5, "ab"}}, "    ab"},
        {{{1, "abc"}, {4, "d"}}, "abcd"},                    // exactly at the column
        {{{1, "abcde"}, {3, "x"}}, "abcde\r\n  x"},           // passed: column 3 of a new line
        {{{1, "a"}, {0, "   "}, {0, "b"}}, "a   b"},          // blanks and continuing items
    };
    for (const Case &c : cases) {
        EXPECT_EQ(place_items(c.line), c.expected);
        // Placed after text already written: the columns count from where the line begins.
        QString out = QStringLiteral("held\r\n");
        append_items(out, c.line);
        EXPECT_EQ(out, "held\r\n" + c.expected);
    }
}

TEST(FileTitle, IsCentredOn80ColumnsAndUnderlined)
{
    const QString t36 = QStringLiteral("TORVEL Brelmonde: My Lifelist Report");
    ASSERT_EQ(t36.size(), 36);
    EXPECT_EQ(file_title_lines(t36),
              QStringList({QString(22, ' ') + t36, QString(22, ' ') + QString(36, '_')}));
    EXPECT_EQ(title_indent(t36 + "x"), 22);
    EXPECT_EQ(title_indent(QString(81, 'T')), 0);
    // Longer than 81: no negative indent, the title starts at column 1.
    EXPECT_EQ(file_title_lines(QString(90, 'T')), QStringList({QString(90, 'T'), QString(90, '_')}));
}

struct WrapCase
{
    int width;
    QString text;
    QStringList lines;
};

class Wrap : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P(Wrap, BreaksAtTheLastBlankWithinTheWidth)
{
    EXPECT_EQ(wrap_lines(GetParam().text, GetParam().width), GetParam().lines);
}

const QString k10 = QStringLiteral("abcdefghij");
const QString k24 = QStringLiteral("abcdefghijklmnopqrstuvwx");
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrap,
    ::testing::Values(
        WrapCase{10, k10 + " xyz", {k10, "xyz"}},
        WrapCase{10, "abcdefghijk xy", {"abcdefghi-", "jk xy"}},
        WrapCase{10, "abc " + k24, {"abc", k24.left(10), k24.mid(10, 10), k24.mid(20)}},
        WrapCase{10, k24 + "yz", {k10, "klmnopqrst", "uvwxyz"}},
        WrapCase{5, "abcde", {"abcde"}},
        WrapCase{5, "abcdef", {"abcde", "f"}},
        WrapCase{5, "abcde fghij", {"abcde", "fghij"}},
        WrapCase{5, "  abcd efgh", {"abcd", "efgh"}},
        WrapCase{7, "abc  def ghi jkl", {"abc ", "def ghi", "jkl"}},
        WrapCase{20, "  short text  ", {"short text"}}));

TEST(WrapWidth, UnderTwoIsRefusedInsteadOfLoopingForEver)
{
    for (int w : {1, 0, -3}) {
        try {
            wrap_lines(QStringLiteral("some words here"), w);
            ADD_FAILURE() << "width " << w << " accepted";
        } catch (const dao::DbError &e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
    EXPECT_EQ(wrap_lines(QStringLiteral("ab cd"), 2), QStringList({"ab", "cd"}));
}

// A paragraph of a long text in lines of at most 72: the same cut, but the paragraph kept as
// typed, and whether its last line is the closing remainder (printed without a page test).
struct ParagraphCase
{
    const char *what;
    QString text;
    QStringList lines;
    bool closing;
};

class Paragraph : public ::testing::TestWithParam<ParagraphCase>
{
};

TEST_P(Paragraph, IsCutInLinesOfAtMost72)
{
    const WrappedParagraph cut = wrap_paragraph(GetParam().text, 72);
    EXPECT_EQ(cut.lines, GetParam().lines);
    EXPECT_EQ(cut.closing, GetParam().closing);
    for (const QString &line : cut.lines)
        EXPECT_LE(line.size(), 72) << line.toStdString();
}

const QString k72 = QString(72, 'a');
const QString k80 = QString(40, 'b') + QString(40, 'c');
const QString k100 = QString(50, 'd') + QString(50, 'e');
const QString kWords = QStringLiteral("The bird sat on the post for a long time and then it flew off to the dunes "
                                      "and was not seen again.");
INSTANTIATE_TEST_SUITE_P(
    Cases, Paragraph,
    ::testing::Values(
        ParagraphCase{"exactly 72", k72, {k72}, true},
        ParagraphCase{"73 without blanks", k72 + "z", {k72, "z"}, false},
        ParagraphCase{"72, a blank at 73, more", k72 + " tail", {k72, "tail"}, true},
        ParagraphCase{"a word of 80 then a short one", k80 + " abc", {k80.left(71) + "-", k80.mid(71) + " abc"}, true},
        ParagraphCase{"100 without blanks", k100, {k100.left(72), k100.mid(72)}, false},
        ParagraphCase{"words", kWords,
                      {"The bird sat on the post for a long time and then it flew off to the",
                       "dunes and was not seen again."},
                      true},
        // The next line starts at the second blank; its own break is looked for after it.
        ParagraphCase{"two blanks at the break", QString(72, 'f') + "  " + QString(75, 'g') + " h",
                      {QString(72, 'f'), " " + QString(70, 'g') + "-", QString(5, 'g') + " h"}, true},
        // A pair of blanks within the width: the line keeps the first of them.
        ParagraphCase{"two blanks within the width", QString(70, 'f') + "  " + QString(75, 'g') + " h",
                      {QString(70, 'f') + " ", QString(71, 'g') + "-", QString(4, 'g') + " h"}, true},
        ParagraphCase{"trailing blanks", "short text   ", {"short text"}, true},
        ParagraphCase{"blanks alone", "     ", {""}, true},
        // Leading blanks stay on the first line and nothing is lost at the end.
        ParagraphCase{"leading blanks", "   " + kWords,
                      {"   The bird sat on the post for a long time and then it flew off to the",
                       "dunes and was not seen again."},
                      true},
        ParagraphCase{"leading blanks on a short paragraph", "  indented", {"  indented"}, true},
        // The blank that ends an over-long last word may be a trailing one.
        ParagraphCase{"a long last word before trailing blanks", "x " + k80 + " ",
                      {"x", k80.left(71) + "-", k80.mid(71)}, true}),
    [](const ::testing::TestParamInfo<ParagraphCase> &info) { return case_name(info.param.what); });

TEST(WrapLines, TrimsTheTextWhereAParagraphKeepsItsLeadingBlanks)
{
    EXPECT_EQ(wrap_lines("   " + kWords, 72),
              QStringList({"The bird sat on the post for a long time and then it flew off to the",
                           "dunes and was not seen again."}));
}

} // namespace
