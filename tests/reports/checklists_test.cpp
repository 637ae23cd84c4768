// The species check-lists (of the default list, of a state from the reference book, to a
// file and on landscape pages in three columns) and the life-list total.
#include "reports/lists/checklists.h"

#include "chosen_report.h"
#include "pdf_on_full_disk.h"
#include "reports_window_fixture.h"

#include "data/brelmond.h"
#include "print/printer.h"
#include "raw_database.h"
#include "sys/files.h"
#include "sys/program_folder.h"

#include <QDir>
#include <QFile>
#include <QMap>

using namespace BRELMOND;
using output::Dest;
using output::RunResult;
using print::RecordedDocument;

namespace {

// This is the text shown under the title "MISSING KEY VALUE" whenever the default list, or the
// life list, has no species.
const QString kEmptyDefaultList = QStringLiteral("Note: your default list currently contains no species.");

// Every line, the last one included, gets CR LF, so the result can match a whole file or its tail.
// An empty list gives an empty array.
QByteArray crlf_lines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines)
        out += line.toLatin1() + "\r\n";
    return out;
}

// The fixture runs the menu-level check-list and life-list commands directly on SIGHTING_DB,
// without the reports window.
class Checklists : public ReportFixture
{
protected:
    // The default list id picks which list is written. The save answer is queued first, and the
    // run must end Done with no message shown. If a message was shown, its text is printed, joined
    // by "|".
    QByteArray checklist_file(const QString &listId)
    {
        DEFAULT_LIST_ID = listId;
        dialogs().answer_file(report_path("CHECK.REP"));
        EXPECT_EQ(reports::MNUCHECK_Click(*SIGHTING_DB), RunResult::Done);
        EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join("|").toStdString();
        return read_file(report_path("CHECK.REP"));
    }
};

TEST_F(Checklists, TheLifeListCheckListIsTheFormAndOneLinePerSpeciesInCloOrder)
{
    // Wood Duck is on the NA list but not on the life list; SPECIES_LIST is not read for "LF".
    exec("DELETE FROM SPECIES_LIST");
    // The whole file must equal the stored expected file.
    EXPECT_EQ(checklist_file("LF"), expected_file("checklist_lf.rep"));
}

TEST_F(Checklists, AnyOtherDefaultListIsReadFromItsMembers)
{
    // Species 3 (Wood Duck, as the third line shows) gets CLO 25. The lines below still put it
    // third, between Mallard and Carolina Chickadee.
    exec("UPDATE SPECIES SET CLO = 25 WHERE SPECIES_ID = 3");
    const QByteArray file = checklist_file("NA");
    // Each line is the id padded to 7 columns, the name, two blanks and six underscores.
    EXPECT_TRUE(file.endsWith(crlf_lines({"1      Snow Goose  ______", "2      Mallard  ______",
                                          "3      Wood Duck  ______", "5      Carolina Chickadee  ______"})));
    // Three lines come before the species, then one line for each of the four members.
    EXPECT_EQ(file.count("\r\n"), 3 + 4);
}

TEST_F(Checklists, AnEmptyDefaultListIsTheMissingKeyMessageAndNoFile)
{
    // "lf" is not the life list: it is looked up among the lists like any other id. An id
    // with an apostrophe is a value, not query text.
    for (const char *id : {"lf", "ZZ", "O'B"}) {
        SCOPED_TRACE(id);
        DEFAULT_LIST_ID = QString::fromLatin1(id);
        dialogs().expect(kEmptyDefaultList, "MISSING KEY VALUE", ui::vbOK);
        EXPECT_EQ(reports::MNUCHECK_Click(*SIGHTING_DB), RunResult::NoRows);
        EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbCritical);
    }
    // With LIFER 'N' everywhere, the life list is empty and gets the same message as an empty
    // default list.
    exec("UPDATE SPECIES SET LIFER = 'N'");
    DEFAULT_LIST_ID = "LF";
    dialogs().expect(kEmptyDefaultList, "MISSING KEY VALUE", ui::vbOK);
    EXPECT_EQ(reports::MNUCHECK_Click(*SIGHTING_DB), RunResult::NoRows);
    // Four messages were shown: three from the loop and one for "LF".
    EXPECT_EQ(dialogs().shown().size(), 4u);
    // No empty-list run creates a file.
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
}

TEST_F(Checklists, SeveralHundredSpeciesMakeNoPagesAndFourDigitIdsLeaveThreeBlanks)
{
    exec("UPDATE SPECIES SET LIFER = 'N'");
    // Four hundred species are put on the life list after every fixture species has been taken off
    // it, so the file holds exactly these.
    add_life_species(400);
    const QByteArray file = checklist_file("LF");
    // Without a form feed, the whole list is one page.
    EXPECT_FALSE(file.contains('\f'));
    // The form's DATE line appears once, at the top, and is not repeated.
    EXPECT_EQ(file.count("DATE: "), 1);
    EXPECT_EQ(file.count("\r\n"), 3 + 400);
    // Id 1001 has four digits, and padding it to 7 columns leaves three blanks before the name.
    EXPECT_TRUE(file.contains("\r\n1001   Bird 1001  ______\r\n"));
}

TEST_F(Checklists, ACancelledSaveDialogWritesNothing)
{
    DEFAULT_LIST_ID = "LF";
    // An empty path is the answer of a cancelled save dialog.
    dialogs().answer_file(QString());
    EXPECT_EQ(reports::MNUCHECK_Click(*SIGHTING_DB), RunResult::Cancelled);
    EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join("|").toStdString();
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
    // No report recordset is left open after the cancel.
    EXPECT_TRUE(!REPORT_RS || !REPORT_RS->IsOpen());
}

TEST_F(Checklists, TheLifeListTotalCountsAfreshAndLeavesTheShownTotalAlone)
{
    // The shown total is preset to 999 so the message can be checked against a count read afresh
    // from the database.
    LIFE_LIST_TOTAL = 999;
    dialogs().expect("You have seen 4 species!", "LIFE LIST TOTAL", ui::vbOK);
    // The count comes from the fixture's four life species, not from LIFE_LIST_TOTAL, and the box
    // is OK-only with an exclamation.
    EXPECT_EQ(reports::MNULIFELIST_Click(*SIGHTING_DB), RunResult::Done);
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbExclamation);
    exec("UPDATE SPECIES SET LIFER = 'N'");
    dialogs().expect("You have seen 0 species!", "LIFE LIST TOTAL", ui::vbOK);
    reports::MNULIFELIST_Click(*SIGHTING_DB);
    // Neither run changes the global total.
    EXPECT_EQ(LIFE_LIST_TOTAL, 999);
    EXPECT_TRUE(!REPORT_RS || !REPORT_RS->IsOpen());
}

// ---- The state check-list -----------------------------------------------------------------

struct RefSpecies
{
    // KEY_ID is shared between the SPECIES row and its SPECIES_STATE rows.
    qint64 key;
    // The id is written into the SQL without quotes, so the text "NULL" stores a null SPECIES_ID.
    const char *id; // "NULL" for an account that points nowhere
    const char *name;
    // CLO sets the order of the check-list lines.
    double clo;
    // Space-separated state codes. Each code gets one SPECIES_STATE row for the species.
    const char *states;
};

// A reference book of the shipped shape at path, holding the given species.
void make_reference_book(const QString &path, const std::vector<RefSpecies> &species)
{
    // The schema script is read from the source tree's assets. The ASSERT returns from this void
    // function if the script cannot be opened, and then no book is made.
    QFile schema(QStringLiteral(BRELMONDE_SOURCE_DIR "/assets/sql/bmref_schema.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    // Schema, one family, three states and the species rows run as one transaction, ended by the
    // COMMIT below.
    QString sql = QStringLiteral("BEGIN;") + QString::fromUtf8(schema.readAll())
                  + QStringLiteral("INSERT INTO FAMILY VALUES ('ANAT', 'Ducks', NULL);"
                                   "INSERT INTO STATE VALUES ('NJ', 'New Jersey');"
                                   "INSERT INTO STATE VALUES ('PA', 'Pennsylvania');"
                                   "INSERT INTO STATE VALUES ('ON', 'Ontario');");
    // Every species row uses family ANAT, so a species' states and CLO are the only things that
    // set where it is listed.
    for (const RefSpecies &s : species) {
        sql += QStringLiteral("INSERT INTO SPECIES (KEY_ID, SPECIES_ID, SPEC_NAME, FAMILY_ID, CLO) "
                              "VALUES (%1, %2, '%3', 'ANAT', %4);")
                   .arg(s.key)
                   .arg(QString::fromLatin1(s.id), QString::fromLatin1(s.name))
                   .arg(s.clo);
        for (const QString &state : QString::fromLatin1(s.states).split(QLatin1Char(' ')))
            sql += QStringLiteral("INSERT INTO SPECIES_STATE VALUES (%1, '%2');").arg(s.key).arg(state);
    }
    // A new database file is created at the path and the whole script runs on it.
    RawDatabase(path, RawDatabase::Create).exec(sql + QStringLiteral("COMMIT;"));
}

QString ref_path()
{
    // The runs read BMREF.MDB from the program folder, so the books the tests make are placed
    // there.
    return sys::program_file(QStringLiteral("BMREF.MDB"));
}

// The rows of a query on a database file, the columns of each joined by a tab.
QStringList query_rows(const QString &path, const char *sql)
{
    QStringList rows;
    // Each row's columns are joined by a tab, so callers can take them apart again with section().
    for (const QStringList &columns : RawDatabase(path).rows(QString::fromLatin1(sql)))
        rows << columns.join(QLatin1Char('\t'));
    return rows;
}

// The fixture runs the state check-list without the window and builds its reference books.
class StateChecklist : public ReportFixture
{
protected:
    void make_reference_book(const std::vector<RefSpecies> &species)
    {
        ::make_reference_book(ref_path(), species);
    }
    // n species listed for New Jersey, ids from 100001, names "Species n" with padding.
    void make_big_book(int n)
    {
        // RefSpecies holds only pointers. The ids and names are therefore kept in these vectors
        // until the book is written.
        std::vector<RefSpecies> species;
        std::vector<QByteArray> ids, names;
        // Reserving room for n stops the vectors from reallocating while pointers to their
        // elements are stored.
        ids.reserve(size_t(n));
        names.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            ids.push_back(QByteArray::number(100001 + i));
            // The names carry three trailing blanks. The run drops them, as "Species 1  ______"
            // below shows.
            names.push_back("Species " + QByteArray::number(i + 1) + "   ");
            // Keys and CLOs both count from 1, so the check-list order is the order of creation
            // and every species is listed for New Jersey.
            species.push_back({i + 1, ids.back().constData(), names.back().constData(), double(i + 1), "NJ"});
        }
        make_reference_book(species);
    }
    QByteArray to_file(const QString &id, const QString &name)
    {
        dialogs().answer_file(report_path("STATE.REP"));
        // The state's id and the name the chooser shows are passed. The run must end Done.
        EXPECT_EQ(reports::run_state_checklist(id, name, Dest::File), RunResult::Done);
        return read_file(report_path("STATE.REP"));
    }
    // Everything printed on one page, in order.
    std::vector<print::PrintedText> page_texts(int page)
    {
        std::vector<print::PrintedText> texts;
        for (const print::PrintedText &t : printed().printed())
            if (t.page == page)
                texts.push_back(t);
        return texts;
    }
    void expect_closed_and_upright()
    {
        // After every run, whatever its end, the reference book is closed, no report recordset
        // stays open and the printer is upright again.
        EXPECT_FALSE(REF_DB);
        EXPECT_TRUE(!REPORT_RS || !REPORT_RS->IsOpen());
        EXPECT_EQ(print::printer().orientation(), print::vbPRORPortrait);
    }
};

TEST_F(StateChecklist, TheFileIsTheTitleTheFormAndTheStatesSpeciesWithIdsOfSixSevenAndEightDigits)
{
    // Snow Goose is listed for two states. Wood Duck is only in PA and so is absent, and Tundra
    // Swan's id is null.
    make_reference_book({{1, "123456", "Snow Goose   ", 10, "NJ PA"},
                         {2, "1234567", "Brant", 30, "NJ"},
                         {3, "12345678", "Mute Swan", 20, "NJ"},
                         {4, "7", "Wood Duck", 40, "PA"},
                         {5, "NULL", "Tundra Swan", 50, "NJ"}});
    // The book's bytes are kept to show that the run leaves the file unchanged.
    const QByteArray original = read_file(ref_path());
    // The title names the state in capitals, whatever the chooser shows.
    EXPECT_EQ(to_file("NJ", "New Jersey"),
              crlf_lines({"Species List for NEW JERSEY",
                          "DATE: ________________ WEATHER: _________________________________________",
                          "OBSERVERS: _______________________________ STATE: ___ COUNTY: _________",
                          "LOCALITY: _________________________________________________________________",
                          "123456 Snow Goose  ______", "12345678", "       Mute Swan  ______",
                          "1234567Brant  ______", "?      Tundra Swan  ______"}));
    EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join("|").toStdString();
    EXPECT_EQ(read_file(ref_path()), original);
    expect_closed_and_upright();
    // No file handle is left open by the run.
    EXPECT_EQ(sys::OpenFileCount(), 0);
}

TEST_F(StateChecklist, TheCatalogueGeneratorNeedsOnlyTheSelectionNoWindow)
{
    // The state's code and its name as the chooser showed it are all the run reads: no window,
    // no screen lists; the destination is OUTPUT_DEST.
    make_reference_book({{1, "1", "Snow Goose", 10, "NJ PA"}, {2, "2", "Brant", 20, "NJ"}});
    reports::Selection selection;
    selection.SEL_KEY = "PA";
    selection.SEL_STATE_NAME = "Pennsylvania";
    // The same selection runs to a file and then to the printer. Only the file run needs a save
    // answer.
    for (const QString dest : {"F", "P"}) {
        SCOPED_TRACE(dest.toStdString());
        OUTPUT_DEST = dest;
        if (dest == "F")
            dialogs().answer_file(report_path("PA.REP"));
        // The catalogue's CHECKL generator reads the destination from OUTPUT_DEST and gets no
        // screen lists.
        generate("CHECKL", selection, nullptr);
        expect_closed_and_upright();
    }
    EXPECT_EQ(read_file(report_path("PA.REP")),
              crlf_lines({"Species List for PENNSYLVANIA",
                          "DATE: ________________ WEATHER: _________________________________________",
                          "OBSERVERS: _______________________________ STATE: ___ COUNTY: _________",
                          "LOCALITY: _________________________________________________________________",
                          "1      Snow Goose  ______"}));
    ASSERT_EQ(printed().documents().size(), 1u);
    // Printed lines use a single blank after the id, not the file's padding. The title comes last,
    // as the footer.
    EXPECT_EQ(printed().texts(0, 1), QStringList({"1 Snow Goose  ______", "Species List for PENNSYLVANIA"}));
    EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join("|").toStdString();
}

TEST_F(StateChecklist, ThePrinterFillsThreeColumnsOfLandscapePagesWithTheTitleAsFooter)
{
    // 8-point lines are 192 twips high; a column is full once the position passes 0.9 of the
    // 11,520-twip landscape height: after 55 lines. A page holds 165 species.
    make_big_book(200);
    EXPECT_EQ(reports::run_state_checklist("NJ", "New Jersey", Dest::Printer), RunResult::Done);
    ASSERT_EQ(printed().documents().size(), 1u);
    const RecordedDocument &doc = printed().documents()[0];
    EXPECT_EQ(doc.orientation, print::vbPRORLandscape);
    EXPECT_EQ(doc.end, RecordedDocument::End::Ended);
    // 200 species at 165 a page need two pages.
    ASSERT_EQ(doc.pages, 2);

    const QString title = "Species List for NEW JERSEY";
    // The 27-character title is centred across the 15120-twip landscape width at 96 twips a
    // character: (15120 - 2592) / 2 = 6264.
    const double titleX = (15120 - 27 * 96) / 2;
    const std::vector<print::PrintedText> one = page_texts(1);
    ASSERT_EQ(one.size(), 165u + 1);
    // The columns' left edges lie at 0, 0.34 and 0.67 of the width, that is 0, 5140.8 and 10130.4.
    const double edges[] = {0, 0.34 * 15120, 0.67 * 15120};
    for (int i = 0; i < 165; ++i) {
        SCOPED_TRACE(i);
        // i / 55 gives the column and i % 55 the line within it. Example: i = 55 is the first line
        // of column 2, at x 5140.8 and y 0.
        EXPECT_DOUBLE_EQ(one[size_t(i)].x, edges[i / 55]);
        EXPECT_DOUBLE_EQ(one[size_t(i)].y, (i % 55) * 192.0);
        EXPECT_EQ(one[size_t(i)].font.size, 8);
        EXPECT_FALSE(one[size_t(i)].font.underline);
    }
    EXPECT_EQ(one[0].text, "100001 Species 1  ______");
    EXPECT_EQ(one[55].text, "100056 Species 56  ______");
    // The footer follows the third column's last line.
    EXPECT_EQ(one[165].text, title);
    EXPECT_DOUBLE_EQ(one[165].x, titleX);
    // 55 * 192 = 10560, one line below the last line of the third column.
    EXPECT_DOUBLE_EQ(one[165].y, 55 * 192.0);

    // The last page: column 1 only, and the title at 0.92 of the page height.
    const std::vector<print::PrintedText> two = page_texts(2);
    // 200 - 165 = 35 species remain, fewer than 55, so they all fit in column 1.
    ASSERT_EQ(two.size(), 35u + 1);
    EXPECT_EQ(two[0].text, "100166 Species 166  ______");
    EXPECT_DOUBLE_EQ(two[0].x, 0);
    EXPECT_DOUBLE_EQ(two[0].y, 0);
    EXPECT_EQ(two[35].text, title);
    // 0.92 * 11520 = 10598.4. On a page that is not full, the footer has a fixed place rather than
    // following the last line.
    EXPECT_DOUBLE_EQ(two[35].y, 0.92 * 11520);
    EXPECT_DOUBLE_EQ(two[35].x, titleX);
    // A following report prints upright in its own size.
    expect_closed_and_upright();
    // The check-list's 8-point size is not left on the printer. The next report starts at 10.
    EXPECT_EQ(print::printer().FontSize(), 10);
}

TEST_F(StateChecklist, AMissingReferenceBookIsFileNotFoundAndNothingIsWritten)
{
    // Neither destination opens a save dialog or a document before finding that the book is
    // missing.
    for (Dest dest : {Dest::File, Dest::Printer}) {
        dialogs().expect("The required file could not be found.", "FILE NOT FOUND", ui::vbOK);
        EXPECT_EQ(reports::run_state_checklist("NJ", "New Jersey", dest), RunResult::GaveUp);
        EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbCritical);
        expect_closed_and_upright();
    }
    EXPECT_EQ(dialogs().shown().size(), 2u); // no save dialog
    EXPECT_TRUE(printed().documents().empty());
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
    // The run does not create the missing book.
    EXPECT_FALSE(QFile::exists(ref_path()));
}

TEST_F(StateChecklist, AStateWithoutSpeciesIsNoMatchingRecordsAndRunThenResets)
{
    make_reference_book({{1, "1", "Snow Goose", 10, "NJ"}});
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    // Ontario is in the STATE table but no species is listed for it.
    EXPECT_EQ(reports::run_state_checklist("ON", "Ontario", Dest::File), RunResult::NoRows);
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbInformation);
    // This path leaves NO_RECORDS_FOUND false, and the box uses the information icon.
    EXPECT_FALSE(NO_RECORDS_FOUND);
    expect_closed_and_upright();
}

TEST_F(StateChecklist, AReferenceBookOfTheWrongShapeGivesUpWithAMessage)
{
    // An empty file at the book's path.
    QFile f(ref_path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An empty file: no SPECIES table.
    dialogs().answer(ui::vbOK);
    EXPECT_EQ(reports::run_state_checklist("NJ", "New Jersey", Dest::Printer), RunResult::GaveUp);
    EXPECT_EQ(dialogs().shown().size(), 1u);
    expect_closed_and_upright();
    EXPECT_TRUE(printed().documents().empty());
}

TEST_F(StateChecklist, APrinterGiveUpCancelsTheDocumentAndTurnsThePrinterUpright)
{
    make_big_book(20);
    // The recorded printer fails at the fifth print. Cancel on the printer-error box gives up the
    // run.
    printed().failAtPrint(5);
    dialogs().expect("Printer is not ready.  Please correct the problem and then press \"OK\" to continue.",
                     ui::vbCancel);
    EXPECT_EQ(reports::run_state_checklist("NJ", "New Jersey", Dest::Printer), RunResult::GaveUp);
    // The document that was started is killed, not ended.
    EXPECT_EQ(printed().documents().at(0).end, RecordedDocument::End::Killed);
    expect_closed_and_upright();
}

// Without a printer the check-list is a PDF in PRINTS: a disk that refuses it is the printer
// error, and Cancel leaves no file.
TEST_F(StateChecklist, ACheckListWhosePdfTheDiskRefusesIsThePrinterErrorAndLeavesNoFile)
{
    make_big_book(20);
    PdfOnFullDisk pdf;
    // The test is skipped where no refusing disk can be set up, with the reason given.
    if (!pdf.ok())
        GTEST_SKIP() << "no PDF on a full disk here: " << pdf.why();
    dialogs().expect("Printer is not ready.  Please correct the problem and then press \"OK\" to continue.",
                     "PRINTER ERROR", ui::vbCancel);
    EXPECT_EQ(reports::run_state_checklist("NJ", "New Jersey", Dest::Printer), RunResult::GaveUp);
    EXPECT_EQ(dialogs().texts().size(), 1);
    // No PDF, not even a partial one, is left in PRINTS.
    EXPECT_EQ(pdf.prints(), QStringList());
    EXPECT_FALSE(print::printer().documentOpen());
    expect_closed_and_upright();
}

// ---- From the reports window ----------------------------------------------------------------

class StateChecklistWindow : public ReportsWindow
{
protected:
    void choose_state(const QString &id)
    {
        choose_code("CHECKL");
        // The state is found by its code in the chooser's key column, not by its shown name.
        w->CBOSTATE->setListIndex(w->CBOSTATE->SearchText(id, ui::TwoColumnCombo::KeyColumn));
    }
};

TEST_F(StateChecklistWindow, TheChosenStateIsWrittenToTheFileOrPrintedAndTheWindowResets)
{
    make_reference_book(ref_path(), {{1, "1", "Snow Goose", 10, "NJ PA"}, {2, "2", "Brant", 20, "NJ"}});
    open();
    choose_state("PA");
    // Choosing CHECKL leaves the output set to a file.
    EXPECT_EQ(OUTPUT_DEST, "F");
    dialogs().answer_file(report_path("PA.REP"));
    w->CMDRUN_Click();
    EXPECT_TRUE(read_file(report_path("PA.REP")).startsWith("Species List for PENNSYLVANIA\r\n"));
    EXPECT_TRUE(read_file(report_path("PA.REP")).endsWith("\r\n1      Snow Goose  ______\r\n"));
    EXPECT_TRUE(idle());

    choose_state("NJ");
    // Output option 2 sends the next run to the printer.
    w->OPTOUTPUT[2]->click();
    w->CMDRUN_Click();
    ASSERT_EQ(printed().documents().size(), 1u);
    EXPECT_EQ(printed().texts(0, 1),
              QStringList({"1 Snow Goose  ______", "2 Brant  ______", "Species List for NEW JERSEY"}));
    EXPECT_TRUE(idle());
    EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join("|").toStdString();
    // The reference book is closed again after the window's runs.
    EXPECT_FALSE(REF_DB);
}

TEST_F(StateChecklistWindow, TheShippedBookKeysItsStatesAsTheChooserDoesSoQuebecListsItsSpecies)
{
    // The copy of the book shipped with the program replaces any made one.
    ASSERT_TRUE(QFile::copy(TestProgramFolder::shipped(QStringLiteral("BMREF.MDB")), ref_path()));
    open();
    QMap<QString, QString> chooser; // name, code
    // The map goes from the shown state name to the code in the chooser's key column.
    for (int i = 0; i < w->CBOSTATE->ListCount(); ++i)
        chooser.insert(w->CBOSTATE->List(i), w->CBOSTATE->List(i, ui::TwoColumnCombo::KeyColumn));

    // Every state of the book the chooser offers has the chooser's code; the chooser offers
    // no Hawaii and no Nunavut.
    QStringList notOffered;
    QStringList codes;
    for (const QString &row :
         query_rows(ref_path(), "SELECT STATE_NAME, STATE_ID FROM STATE ORDER BY STATE_NAME")) {
        // The name and the code are taken back apart from the tab-joined row.
        const QString name = row.section(QLatin1Char('\t'), 0, 0);
        const QString code = row.section(QLatin1Char('\t'), 1);
        codes << code;
        if (chooser.contains(name))
            EXPECT_EQ(code, chooser.value(name)) << name.toStdString();
        else
            notOffered << name;
    }
    EXPECT_EQ(notOffered, (QStringList{"Hawaii", "Nunavut"}));
    // And every species is listed under one of those states.
    for (const QString &code : query_rows(ref_path(), "SELECT DISTINCT STATE_ID FROM SPECIES_STATE"))
        EXPECT_TRUE(codes.contains(code)) << code.toStdString();

    // Quebec's check-list holds the species the book lists for Quebec, in its order.
    const QStringList quebec = query_rows(ref_path(),
                                          "SELECT SPECIES.SPECIES_ID, SPEC_NAME FROM SPECIES, SPECIES_STATE "
                                          "WHERE SPECIES.KEY_ID = SPECIES_STATE.KEY_ID AND "
                                          "STATE_ID = 'QU' ORDER BY CLO");
    // The book lists 14 species for QU, read in CLO order.
    ASSERT_EQ(quebec.size(), 14);
    QStringList lines;
    for (const QString &row : quebec)
        lines << QStringLiteral("%1%2  ______")
                     .arg(row.section(QLatin1Char('\t'), 0, 0), -7)
                     .arg(row.section(QLatin1Char('\t'), 1));
    choose_state("QU");
    dialogs().answer_file(report_path("QU.REP"));
    w->CMDRUN_Click();
    EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join("|").toStdString();
    const QByteArray file = read_file(report_path("QU.REP"));
    EXPECT_TRUE(file.startsWith("Species List for QUEBEC\r\n"));
    // The file ends with exactly these lines, so Quebec's list is neither cut short nor extended.
    EXPECT_TRUE(file.endsWith("\r\n" + crlf_lines(lines))) << file.toStdString();
    EXPECT_TRUE(idle());
}

TEST_F(StateChecklistWindow, AMissingReferenceBookIsFileNotFoundAndTheWindowResets)
{
    open();
    choose_state("NJ");
    dialogs().expect("The required file could not be found.", "FILE NOT FOUND", ui::vbOK);
    // With no book in the program folder, the window's Run shows only the file-not-found box and
    // writes nothing.
    w->CMDRUN_Click();
    EXPECT_TRUE(idle());
    EXPECT_EQ(dialogs().shown().size(), 1u);
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
}

} // namespace
