// The life list to a report file, the printer and the screen, byte for byte and page by page.
#include "reports/species/life_list.h"

#include "expected_file.h"
#include "report_fixture.h"

#include "data/brelmond.h"
#include "print/printer.h"

#include <QDir>
#include <QFile>

using namespace BRELMOND;
using print::RecordedDocument;

namespace {

// Total message shown after a run that lists at least one species; %1 takes the count of species
// listed.
const QString kTotal = QStringLiteral("The number of species on your Life List is %1.");

class LifeList : public ReportFixture
{
protected:
    // Sets the global destination before each run, so the letter passed here ("S" screen, "F"
    // file, "P" printer in these tests) applies to that run only.
    output::RunResult run(const QString &dest)
    {
        OUTPUT_DEST = dest;
        return output::run_report(reports::life_list_report(), nullptr);
    }
    // Scripts the save dialog to answer with REPORTS/<name> and expects the total with this count.
    // The count must equal the rows written or the scripted message will not match. Returns the
    // written file's bytes.
    QByteArray to_file(const QString &name, int count)
    {
        dialogs().answer_file(report_path(name)).expect(kTotal.arg(count), "REPORT TOTAL", ui::vbOK);
        EXPECT_EQ(run("F"), output::RunResult::Done);
        return read_file(report_path(name));
    }
};

TEST_F(LifeList, AnEmptyLifeListSaysSoAndAsksForNoFile)
{
    exec("UPDATE SPECIES SET LIFER = 'N'");
    // Each destination shows only the no-records message, so three dialogs in all: the file run
    // never reaches its save dialog and no run shows a total.
    for (const char *dest : {"S", "F", "P"}) {
        dialogs().expect("There are no species on your Life List.", "NO MATCHING RECORDS", ui::vbOK);
        EXPECT_EQ(run(dest), output::RunResult::NoRows);
        EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbInformation);
        // Run then resets the window rather than keeping the panel.
        EXPECT_FALSE(NO_RECORDS_FOUND);
    }
    EXPECT_EQ(dialogs().shown().size(), 3u);
    EXPECT_TRUE(printed().documents().empty());
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
}

TEST_F(LifeList, OneSpeciesIsOneLineUnderTheTitle)
{
    // Leaves SPECIES_ID 4 as the only life species.
    exec("UPDATE SPECIES SET LIFER = 'N' WHERE SPECIES_ID <> 4");
    EXPECT_EQ(to_file("ONE.REP", 1), expected_file("lifelist_1.rep"));
}

TEST_F(LifeList, FileListsTheLifeListInClooOrderWithLatinNamesAtColumn37)
{
    // Wood Duck (LIFER "N") is left out; Mallard's Latin name is stored with trailing blanks.
    EXPECT_EQ(to_file("FIXTURE.REP", 4), expected_file("lifelist_fixture.rep"));
}

TEST_F(LifeList, ThreeHundredSpeciesMakeOneTitleAndNoFormFeed)
{
    exec("UPDATE SPECIES SET LIFER = 'N'");
    add_life_species(300);
    const QByteArray file = to_file("BIG.REP", 300);
    EXPECT_FALSE(file.contains('\f'));
    const QList<QByteArray> lines = file.split('\n');
    ASSERT_EQ(lines.size(), 2 + 300 + 1); // the last line end leaves an empty piece
    EXPECT_EQ(file.count("TORVEL Brelmonde: My Lifelist Report"), 1);
    // Every line ends CR LF; every Latin name starts at column 37, the longest names included.
    for (int i = 2; i < 302; ++i) {
        const QByteArray &line = lines[i];
        ASSERT_TRUE(line.endsWith('\r')) << i;
        // Index 36 is column 37 when columns count from one.
        EXPECT_EQ(line.indexOf("Avis "), 36) << line.constData();
        EXPECT_EQ(line.left(5), "Bird ");
    }
    // The first and last rows show the names keep the order add_life_species gave them, 1001
    // through 1300.
    EXPECT_EQ(lines[2].left(10), "Bird 1001 ");
    EXPECT_EQ(lines[301].left(10), "Bird 1300 ");
}

TEST_F(LifeList, PrinterPagesStartWithTheUnderlinedTitleAndHoldNamesAt5AndLatinNamesAt44)
{
    dialogs().expect(kTotal.arg(4), ui::vbOK);
    EXPECT_EQ(run("P"), output::RunResult::Done);
    ASSERT_EQ(printed().documents().size(), 1u);
    EXPECT_EQ(printed().documents()[0].end, RecordedDocument::End::Ended);
    EXPECT_EQ(printed().lines(0, 1),
              QStringList({QString(30, ' ') + "TORVEL Brelmonde: My Lifelist Report", // (11520 - 36 * 120) / 2 twips
                           "    Snow Goose                             Anser caerulescens",
                           "    Mallard                                Anas platyrhynchos",
                           "    Snowy Owl                              Bubo scandiacus",
                           "    Carolina Chickadee                     Poecile carolinensis"}));
    // Only the title carries the underline; the last name printed is in a plain font.
    EXPECT_TRUE(printed().printed().front().font.underline);
    EXPECT_FALSE(printed().printed().back().font.underline);
}

TEST_F(LifeList, ThreeHundredSpeciesOnThePrinterRepeatTheTitleOnEveryPage)
{
    exec("UPDATE SPECIES SET LIFER = 'N'");
    add_life_species(300);
    dialogs().expect(kTotal.arg(300), ui::vbOK);
    run("P");
    const RecordedDocument &doc = printed().documents().at(0);
    // 53 names fit under the title before the position passes 85% of the page.
    EXPECT_EQ(doc.pages, 6);
    int names = 0;
    for (int page = 1; page <= doc.pages; ++page) {
        const QStringList texts = printed().texts(0, page);
        EXPECT_EQ(texts.front(), "TORVEL Brelmonde: My Lifelist Report") << page;
        // Each name is two printed texts, the name and its Latin name, after the page's one title
        // text.
        names += (texts.size() - 1) / 2;
        if (page < doc.pages) {
            EXPECT_EQ(texts.size(), 1 + 2 * 53) << page;
        }
    }
    EXPECT_EQ(names, 300);
}

TEST_F(LifeList, APrinterGiveUpCancelsTheDocumentAndShowsNoTotal)
{
    // The second print call fails; answering Cancel to the not-ready message ends the run as
    // GaveUp, kills the document and leaves that message as the only dialog.
    printed().failAtPrint(2);
    dialogs().expect("Printer is not ready.  Please correct the problem and then press \"OK\" to continue.",
                     ui::vbCancel);
    EXPECT_EQ(run("P"), output::RunResult::GaveUp);
    EXPECT_EQ(printed().documents()[0].end, RecordedDocument::End::Killed);
    EXPECT_EQ(dialogs().shown().size(), 1u);
}

} // namespace
