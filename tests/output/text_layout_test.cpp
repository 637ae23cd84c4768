#include "output/text_layout.h"

#include "db/dao.h"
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
    for (const Case &c : cases)
        EXPECT_EQ(place_items(c.line), c.expected);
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

} // namespace
