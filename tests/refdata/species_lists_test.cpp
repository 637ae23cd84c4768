// The species-code list file as the import reads it, and the shipped regional lists.

#include "db/dao.h"
#include "program_folder.h"
#include "refdata/species_lists.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace refdata;

namespace {

QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // The QFile closes when it goes out of scope, so the bytes are on disk before the caller reads
    // the returned path.
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

} // namespace

TEST(SpeciesCodeFile, LinesAsTheImportReadsThem)
{
    QTemporaryDir dir;
    // Each case pairs raw bytes with the lines the reader must return: "\r\n", a lone "\r" and a
    // lone "\n" each end a line, a last line without an ending still counts, an empty file gives
    // no lines, and a lone "\r\n" gives one empty line.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"export.txt", " 123 \r\n 45 \r\n", {" 123 ", " 45 "}},
        {"nolineend.txt", " 123 \r\n 45 ", {" 123 ", " 45 "}},
        {"trailing.txt", "12\r\n\r\n", {"12", ""}},
        {"onlylineend.txt", "\r\n", {""}},
        {"empty.txt", "", {}},
        {"crs.txt", "1\r2\r\n3\n4", {"1", "2", "3", "4"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read_species_code_lines(write(dir, c.name, c.bytes)), c.lines) << c.name;

    // A missing file must raise dao::DbError numbered 53 rather than give an empty list.
    try {
        read_species_code_lines(dir.filePath("missing.txt"));
        FAIL() << "a missing file was read";
    } catch (const dao::DbError &err) {
        EXPECT_EQ(err.number(), 53);
    }
}

TEST(SpeciesCodeFile, ValuesAndTheCodesTheyName)
{
    // Cases show blanks and tabs dropped even inside the number ("\t1 2 3" gives 123), text after
    // the number ignored ("7 birds" gives 7), and fractions, negatives and 99999999999 keeping
    // their value but naming no species.
    const struct
    {
        const char *line;
        double value;
        int code; // 0: names no species
        const char *text;
    } cases[] = {
        {" 123 ", 123, 123, "123"},
        {"123", 123, 123, "123"},
        {"\t1 2 3", 123, 123, "123"},
        {"", 0, 0, "0"},
        {"abc", 0, 0, "0"},
        {"12.5", 12.5, 0, "12.5"},
        {"-3", -3, 0, "-3"},
        {"7 birds", 7, 7, "7"},
        {"1e3", 1000, 1000, "1000"},
        {"99999999999", 99999999999.0, 0, "99999999999"},
    };
    for (const auto &c : cases) {
        const double v = species_code_value(c.line);
        EXPECT_DOUBLE_EQ(v, c.value) << c.line;
        // value_or(0) lets the table write "no species" as 0.
        EXPECT_EQ(species_code(v).value_or(0), c.code) << c.line;
        EXPECT_EQ(code_text(v), QString::fromLatin1(c.text)) << c.line;
    }
    // NaN names no species at all.
    EXPECT_FALSE(species_code(std::nan("")).has_value());
}

// The seven regional lists ship in the program folder under the names the import opens, in
// the export's format, holding codes of the shipped checklist.
TEST(SpeciesCodeFile, ShippedRegionalListsAreWellFormed)
{
    ASSERT_EQ(regional_lists().size(), 7u);
    for (const RegionalList &list : regional_lists()) {
        QFile f(TestProgramFolder::shipped(list.fileName));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(list.fileName);
        const QByteArray bytes = f.readAll();
        // The raw file must end with a blank and "\r\n", as every line of the export does.
        ASSERT_TRUE(bytes.endsWith(" \r\n")) << qPrintable(list.fileName);
        // Starting at 0 means the first code need only be positive; each later code must be
        // strictly greater.
        int previous = 0;
        for (const QString &line : read_species_code_lines(f.fileName())) {
            EXPECT_TRUE(line.startsWith(' ') && line.endsWith(' ')) << qPrintable(line);
            const std::optional<int> code = species_code(species_code_value(line));
            ASSERT_TRUE(code.has_value()) << qPrintable(line);
            EXPECT_GT(*code, previous) << qPrintable(list.fileName); // in checklist order, once each
            EXPECT_LE(*code, 684);
            previous = *code;
        }
    }
}
