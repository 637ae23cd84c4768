// Species lists in the editor: the import of a species-code file, adding members by code,
// going to a list's first member, and the species view switch.

#include "refdata_fixture.h"

#include "data/brelmond.h"
#include "raw_database.h"
#include "refdata/ref_tables.h"
#include "refdata/species_lists.h"
#include "sys/program_folder.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/list_box.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <utility>
#include <QMenu>
#include <QPushButton>

using refdata::FRMREFDATA;

namespace {

// Index of the "Other ..." entry in LSTIMPORT. The first import test checks that the list holds
// eight entries, which makes this the last one, after the regional lists.
const int kOther = 7; // "Other ..." in the import's list
// Title of the box shown for each line the import skips, whether the line is a duplicate or an
// unknown code.
const QString kSkipped = QStringLiteral("RECORD SKIPPED");

// Builds the skip text for a code not found in SPECIES. The code is given as the test expects it
// shown: a blank line in the file is shown as "0", and "12.5" or "-3" as written.
QString unknown(const char *code)
{
    return QStringLiteral("ERROR: Species record for code %1 can not be found in Species Table.").arg(code);
}

// The count is substituted before the name, so added(2, "Test Import") gives "2 records added to
// SPECIES_LIST table for Test Import list."
QString added(int n, const QString &name)
{
    return QStringLiteral("%1 records added to SPECIES_LIST table for %2 list.").arg(n).arg(name);
}

} // namespace

// Queue dlg_'s answers and expected boxes before run_import, because the import's questions and
// reports all come out of the one CMDOK_Click.
class ImportTest : public RefDataTest
{
protected:
    // Reuses an open editor, so several imports in one test share a window. It then shows the
    // list-name table and enters import mode; the EXPECT fails the test but still returns the
    // editor.
    FRMREFDATA &start_import()
    {
        FRMREFDATA &w = editor_open() ? ed() : open_editor();
        w.MNULISTNAME_Click();
        w.MNUIMPORT_Click();
        EXPECT_TRUE(w.import_mode());
        return w;
    }
    // Picks an entry of the import's list and presses OK.
    void run_import(int entry)
    {
        // The entry index is set before OK. With none chosen, OK only shows the "must first be
        // selected" box and import mode goes on.
        ed().LSTIMPORT->setListIndex(entry);
        ed().CMDOK_Click();
    }
    // The answers "Other ..." asks for, queued before the messages that follow them.
    void other_answers(const QString &path, const QString &name, const QString &code)
    {
        // Queued in the order the import asks: the file dialog, then the list name, then the list
        // code. The refusal cases show that a blank answer at any of these steps ends the import.
        dlg_->answer_file(path).answer_input(name).answer_input(code);
    }
    // The list code is pasted into the SQL as it stands, so these helpers suit only codes without
    // quotes, such as the ones used here.
    int members(const QString &list)
    {
        return count_of("SELECT COUNT(*) FROM SPECIES_LIST WHERE LIST_ID = '" + list + "'");
    }
    int lists(const QString &id)
    {
        return count_of("SELECT COUNT(*) FROM LIST_NAME WHERE LIST_ID = '" + id + "'");
    }
};

TEST_F(ImportTest, AFileWithBlanksDuplicatesAndUnknownCodes)
{
    FRMREFDATA &w = start_import();
    EXPECT_FALSE(w.LSTIMPORT->isHidden());
    EXPECT_FALSE(w.CMDOK->isHidden());
    EXPECT_FALSE(w.CMDSAVE->isEnabled());
    EXPECT_FALSE(w.MNUADDNEW->isEnabled()); // F2 does nothing meanwhile
    EXPECT_FALSE(w.MNUTABLES->menuAction()->isEnabled());
    EXPECT_FALSE(w.DTAREF->isEnabled());
    // Eight entries in all. The tests use entry 0 for Africa, 2 for the file TBAUSTRALIA.TXT and 6
    // for Hawaii, with "Other ..." at 7.
    EXPECT_EQ(w.LSTIMPORT->ListCount(), 8);
    EXPECT_EQ(w.LSTIMPORT->List(kOther), "Other ...");

    // Trace of the file: " 12 " is added after trimming, and "12" is then a duplicate. " 9999 ",
    // "12.5" and "-3" are unknown. " 30 " is added, and the blank line is skipped as code 0. That
    // gives two added and five skipped, in the order the boxes are expected.
    const QString path = write_file("MYLIST.TXT", " 12 \r\n12\r\n 9999 \r\n12.5\r\n-3\r\n 30 \r\n\r\n");
    // The name is trimmed and the code is upper-cased, giving a list TI named "Test Import", as
    // checked below.
    other_answers(path, "  Test Import ", "ti");
    for (const QString &skipped :
         {QStringLiteral("ERROR: Duplicate record found when importing species number 12."), unknown("9999"),
          unknown("12.5"), unknown("-3"), unknown("0")})
        dlg_->expect(skipped, kSkipped, ui::vbOK);
    dlg_->expect(added(2, "Test Import"), "IMPORT FUNCTION COMPLETED!", ui::vbOK);
    run_import(kOther);

    // The first box recorded is the file dialog. Its filter is in pipe-separated pairs, and it
    // starts in the fixture's program folder.
    const ShownBox &file = dlg_->shown().front();
    EXPECT_EQ(file.title, "Select Import File ...");
    EXPECT_EQ(file.file.filter, "Text (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(QDir(file.file.initialDir), QDir(folder_.path()));
    EXPECT_EQ(value("SELECT LIST_NAME FROM LIST_NAME WHERE LIST_ID = 'TI'").toString(), "Test Import");
    EXPECT_EQ(members("TI"), 2);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM SPECIES_LIST WHERE LIST_ID = 'TI' AND SPECIES_ID IN (12, 30)"),
              2);

    // Import mode is over and the list names are read again.
    EXPECT_FALSE(w.import_mode());
    EXPECT_TRUE(w.LSTIMPORT->isHidden());
    EXPECT_TRUE(w.CMDSAVE->isEnabled());
    EXPECT_TRUE(w.MNUADDNEW->isEnabled());
    EXPECT_TRUE(w.MNUTABLES->menuAction()->isEnabled());
    EXPECT_FALSE(w.MNULISTNAME->isEnabled());
    EXPECT_TRUE(w.DTAREF->isEnabled());
    // No SPECIES_LIST recordset and no transaction are left open once the import ends.
    EXPECT_FALSE(BRELMOND::SPECIES_LIST_RS);
    EXPECT_FALSE(BRELMOND::DB_WORKSPACE->InTransaction());
}

TEST_F(ImportTest, RegionalListsComeFromTheProgramFolderWhateverTheCurrentFolder)
{
    // The current folder is moved away, so the regional file is found only if it is looked up in
    // the program folder. The old folder is put back after the import.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    start_import();
    dlg_->expect(added(39, "Hawaii"), "IMPORT FUNCTION COMPLETED!", ui::vbOK);
    run_import(6);
    QDir::setCurrent(before);
    EXPECT_EQ(value("SELECT LIST_NAME FROM LIST_NAME WHERE LIST_ID = 'HI'").toString(), "Hawaii");
    EXPECT_EQ(members("HI"), 39);
}

TEST_F(ImportTest, ARegionImportedAgainTakesASecondCodeAndNeverAThird)
{
    start_import();
    // The first import of a region takes the plain code AF.
    dlg_->expect(added(71, "Africa"), ui::vbOK);
    run_import(0);

    const QString question = "A list may already be identified for Africa.  Do you still wish to continue?";
    start_import();
    // Answering No ends the import. The question's default is its second button, No, so a stray
    // Enter does not duplicate the list.
    dlg_->expect(question, "POSSIBLE DUPLICATE RECORD FOUND", ui::vbNo);
    run_import(0);
    EXPECT_TRUE(dlg_->last().second_button_default());
    EXPECT_EQ(lists("AF1"), 0);

    start_import();
    // Answering Yes imports under the code with 1 appended: AF1, with all 71 members.
    dlg_->expect(question, ui::vbYes);
    dlg_->expect(added(71, "Africa"), ui::vbOK);
    run_import(0);
    EXPECT_EQ(lists("AF1"), 1);
    EXPECT_EQ(members("AF1"), 71);

    // The second code is taken as well: refused before anything is written.
    start_import();
    // With both AF and AF1 taken, the import refuses instead of trying AF2. The asterisk in the
    // LIKE pattern is the wildcard of this database's SQL, and the totals stay at 2 lists and 142
    // = 2 × 71 members.
    dlg_->expect(question, ui::vbYes);
    dlg_->expect("The ID Code AF1 is also in use by another list; unable to continue.",
                 "POSSIBLE DUPLICATE RECORD FOUND", ui::vbOK);
    run_import(0);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM LIST_NAME WHERE LIST_ID LIKE 'AF*'"), 2);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM SPECIES_LIST WHERE LIST_ID LIKE 'AF*'"), 142);
    EXPECT_FALSE(ed().import_mode());
}

TEST_F(ImportTest, AnErrorPartWayLeavesNothingBehind)
{
    start_import();
    // The third line is a number too large to convert, so the import fails after two members were
    // read. The checks show that neither the list row nor those members remain.
    const QString path = write_file("BROKEN.TXT", " 12 \r\n 30 \r\n 1e999 \r\n 40 \r\n");
    other_answers(path, "Broken", "BRK");
    // Only the error box's answer is queued; its title and text are read afterwards through
    // last().
    dlg_->answer(ui::vbOK);
    run_import(kOther);
    EXPECT_EQ(dlg_->last().title, "IMPORT ERROR");
    EXPECT_EQ(dlg_->last().text, "ERROR:  6 Overflow");
    EXPECT_EQ(lists("BRK"), 0);
    EXPECT_EQ(members("BRK"), 0);
    EXPECT_FALSE(ed().import_mode());

    // A missing regional file is an error of the same kind.
    QFile::remove(folder_.file("TBAUSTRALIA.TXT"));
    // With TBAUSTRALIA.TXT removed from the program folder, entry 2 fails when its file is opened,
    // and no AU list is written.
    start_import();
    dlg_->answer(ui::vbOK);
    run_import(2);
    EXPECT_EQ(dlg_->last().title, "IMPORT ERROR");
    EXPECT_TRUE(dlg_->last().text.startsWith("ERROR:  53 ")) << qPrintable(dlg_->last().text);
    EXPECT_EQ(lists("AU"), 0);
}

// A reader elsewhere holds the file when the import commits: the commit fails, and the
// import says so and leaves neither the list nor any member behind.
TEST_F(ImportTest, ACommitThatFailsIsReportedAsAFailedImport)
{
    start_import();
    const QString path = write_file("LOCKED.TXT", " 12 \r\n 30 \r\n");
    other_answers(path, "Locked", "LCK");

    // A second connection holds a read lock on the database file through run_import, so the
    // import's commit fails. The lock is released straight after.
    RawDatabase reader(dbPath_);
    reader.hold_read_lock();
    dlg_->answer(ui::vbOK);
    run_import(kOther);
    reader.release_read_lock();

    EXPECT_EQ(dlg_->last().title, "IMPORT ERROR");
    EXPECT_TRUE(dlg_->last().text.startsWith("ERROR:  3050 ")) << qPrintable(dlg_->last().text);
    // No completion box may appear, even though every line of the file was read.
    for (const ShownBox &box : dlg_->shown())
        EXPECT_NE(box.title, "IMPORT FUNCTION COMPLETED!");
    EXPECT_FALSE(BRELMOND::DB_WORKSPACE->InTransaction());
    EXPECT_FALSE(ed().import_mode());
    EXPECT_EQ(lists("LCK"), 0);
    EXPECT_EQ(members("LCK"), 0);
}

TEST_F(ImportTest, EmptyFilesAndRefusalsBeforeAnythingIsWritten)
{
    // An empty file is refused before any list row is written.
    const QString empty = write_file("EMPTY.TXT", "");
    start_import();
    other_answers(empty, "Empty", "EMP");
    dlg_->expect("No data currently exists in file: " + empty + "; unable to continue.", "FILE IS EMPTY",
                 ui::vbOK);
    run_import(kOther);
    EXPECT_EQ(lists("EMP"), 0);

    // A file of one line end: the list row, and its one line skipped as code 0.
    const QString lineEnd = write_file("LINEEND.TXT", "\r\n");
    // Unlike an empty file, a single CRLF gives one blank line. That line is skipped as code 0,
    // yet the list row LE is still written, with zero members.
    start_import();
    other_answers(lineEnd, "Line End", "LE");
    dlg_->expect(unknown("0"), kSkipped, ui::vbOK);
    dlg_->expect(added(0, "Line End"), ui::vbOK);
    run_import(kOther);
    EXPECT_EQ(lists("LE"), 1);

    // A code typed in lower case and too long, a name too long.
    const QString one = write_file("ONE.TXT", " 5 \r\n");
    start_import();
    // The code "abcde" is upper-cased and cut to three characters, giving ABC. The name is cut to
    // 25 characters, giving "An Overly Long Name For A".
    other_answers(one, "An Overly Long Name For A List", "abcde");
    dlg_->expect(added(1, "An Overly Long Name For A"), ui::vbOK);
    run_import(kOther);
    EXPECT_EQ(value("SELECT LIST_NAME FROM LIST_NAME WHERE LIST_ID = 'ABC'").toString(),
              "An Overly Long Name For A");

    // No entry chosen: import mode goes on.
    FRMREFDATA &w = start_import();
    dlg_->expect(
        "A Default List Name must first be selected from the list (Press [ESC] to Cancel Operation).",
        "REQUEST CANCELLED", ui::vbOK);
    w.CMDOK_Click();
    EXPECT_TRUE(w.import_mode());
    // Esc in the list leaves it.
    int esc = 27;
    // Escape, character 27, pressed in the import list ends import mode without importing.
    w.LSTIMPORT_KeyPress(esc);
    EXPECT_FALSE(w.import_mode());

    // Each row stops at a different step: an empty path at the file dialog, a blank name at the
    // name, a blank code at the code. A null pointer marks a question never reached, so no answer
    // is queued for it.
    const struct
    {
        const char *file;
        const char *name;
        const char *code;
        const char *message;
    } refusals[] = {
        {"", nullptr, nullptr, "Error: no file name specified; unable to continue."},
        {"x", "  ", nullptr, "Error: No name was assigned to this default list; unable to continue."},
        {"x", "Named", " ", "Error: no ID Code specified; unable to continue."},
    };
    // Counted before the refusals so the check after the loop shows that none of them wrote a list
    // row.
    const int listRows = count_of("SELECT COUNT(*) FROM LIST_NAME");
    for (const auto &r : refusals) {
        start_import();
        dlg_->answer_file(*r.file ? one : QString());
        if (r.name)
            dlg_->answer_input(r.name);
        if (r.code)
            dlg_->answer_input(r.code);
        dlg_->expect(r.message, "REQUEST CANCELLED", ui::vbOK);
        run_import(kOther);
        EXPECT_FALSE(w.import_mode()) << r.message;
    }
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM LIST_NAME"), listRows);

    // Not while the row on screen is changed.
    w.TXT2->setText("Changed");
    // A changed row on screen makes Import refuse with this box, before any file is asked for.
    dlg_->expect(
        "This record has been modified. Changes must be saved or abandoned before you can use this function.",
        "REQUEST CANCELLED", ui::vbOK);
    w.MNUIMPORT_Click();
    EXPECT_FALSE(w.import_mode());
}

TEST_F(RefDataTest, AddingMembersByCode)
{
    insert_row("LIST_NAME", {{"LIST_ID", "TS"}, {"LIST_NAME", "Test List"}});
    FRMREFDATA &w = open_editor();
    w.MNULISTNAME_Click();
    // The find is answered with the list's name, and the row reached is then checked by its
    // LIST_ID.
    dlg_->answer_input("Test List");
    w.CMDFIND_Click();
    ASSERT_EQ(field("LIST_ID").toString(), "TS");
    EXPECT_TRUE(w.MNUSPECLIST->isEnabled());
    dlg_->forget();

    // Trace of the answers: "5" is added. " 5 " is trimmed to the same code and hits the duplicate
    // key. "9999" and "12.5" each raise an integrity box, answered OK. "40" is added. The empty
    // answer ends the loop with the cancelled box. The result is members 5 and 40.
    const QString prompt = "Enter the Species ID Code for the species you wish to add to this list:";
    dlg_->expect(
        "To use this function, you must enter a Species ID code, when prompted, for each species you "
        "wish to add to the Test List list. Press \"Cancel\" when you are finished adding species to the "
        "list.",
        "PRESS \"OK\" TO ACKNOWLEDGE MESSAGE", ui::vbOK);
    dlg_->expect_input(prompt, "5");
    dlg_->expect_input(prompt, " 5 ");
    dlg_->expect("Duplicate Key in Index.  Please enter another value.", "DUPLICATE KEY ERROR", ui::vbOK);
    dlg_->expect_input(prompt, "9999");
    dlg_->answer(ui::vbOK);
    dlg_->expect_input(prompt, "12.5");
    dlg_->answer(ui::vbOK);
    dlg_->expect_input(prompt, "40");
    dlg_->expect_input(prompt, "");
    dlg_->expect("Invalid Code or Request Cancelled.", "REQUEST CANCELLED", ui::vbOK);
    w.MNUSPECLIST->trigger();

    // The second box shown, the first prompt for a code, names the list in upper case in its
    // title.
    EXPECT_EQ(dlg_->shown()[1].title, "ADDING TO TEST LIST LIST.");
    // Integrity boxes are counted by title, and only the end of their text is checked. The two
    // come from 9999 and 12.5.
    int integrity = 0;
    for (const ShownBox &b : dlg_->shown()) {
        if (b.title == "DATABASE INTEGRITY ERROR") {
            ++integrity;
            EXPECT_TRUE(b.text.endsWith(".  Please enter a correct value.")) << qPrintable(b.text);
        }
    }
    EXPECT_EQ(integrity, 2);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM SPECIES_LIST WHERE LIST_ID = 'TS'"), 2);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM SPECIES_LIST WHERE LIST_ID = 'TS' AND SPECIES_ID IN (5, 40)"),
              2);
    EXPECT_FALSE(BRELMOND::SPECIES_LIST_RS);

    // The life list is kept by its flags, not by hand.
    dlg_->forget();
    dlg_->answer_input("My Life List");
    w.CMDFIND_Click();
    // For the life list the menu shows only this notice, and no prompt loop or SPECIES_LIST
    // recordset follows.
    dlg_->expect(
        "Your Life List is automatically maintained by TORVEL Brelmonde. There is no need to manually "
        "add species to the list.",
        "PRESS \"OK\" TO CONTINUE", ui::vbOK);
    w.MNUSPECLIST_Click();
    EXPECT_FALSE(BRELMOND::SPECIES_LIST_RS);
    // Not on a new row.
    start_new_row();
    // On a new row the menu item is disabled. The direct handler call expects no box, since none
    // is queued.
    EXPECT_FALSE(w.MNUSPECLIST->isEnabled());
    w.MNUSPECLIST_Click();
}

TEST_F(RefDataTest, GoingToTheFirstMemberOfAList)
{
    insert_row("LIST_NAME", {{"LIST_ID", "TS"}, {"LIST_NAME", "Test List"}});
    for (int species : {40, 7, 12})
        insert_row("SPECIES_LIST", {{"LIST_ID", "TS"}, {"SPECIES_ID", species}});
    FRMREFDATA &w = open_editor();
    w.MNUCREATELIST_Click();
    const QString prompt = "Please enter the List Name ID code for the record you want to find:";
    // " ts " still finds TS, so the code is trimmed and upper-cased. The member reached is 7, not
    // 40, the first one inserted.
    dlg_->expect_input(prompt, " ts ");
    w.MNUGOTOSTART->trigger();
    EXPECT_EQ(field("LIST_ID").toString(), "TS");
    EXPECT_EQ(field("SPECIES_ID").toInt(), 7);
    EXPECT_EQ(w.LBLLOOKUP->text(), "Test List");

    // An unknown code and one holding a quote both give the no-match box and leave the current row
    // on species 7.
    for (const char *code : {"QQ", "O'K"}) {
        dlg_->answer_input(code);
        dlg_->expect(texts::NoMatch, "SEARCH FAILED", ui::vbOK);
        w.MNUGOTOSTART_Click();
        EXPECT_EQ(field("SPECIES_ID").toInt(), 7);
    }
    dlg_->answer_input("");
    dlg_->expect("Null value specified; request cancelled.", "FIND CANCELLED", ui::vbOK);
    w.MNUGOTOSTART_Click();
}

TEST_F(RefDataTest, TheSpeciesViewSwitchesBetweenAllSpeciesAndTheDefaultList)
{
    // A default-list code holding a quote exercises the filtered species query. NONE is a list
    // with no members, used at the end of the test.
    insert_row("LIST_NAME", {{"LIST_ID", "O'K"}, {"LIST_NAME", "Quoted List"}});
    for (int species : {40, 7, 12})
        insert_row("SPECIES_LIST", {{"LIST_ID", "O'K"}, {"SPECIES_ID", species}});
    insert_row("LIST_NAME", {{"LIST_ID", "NONE"}, {"LIST_NAME", "Nothing Yet"}});
    BRELMOND::DEFAULT_LIST_ID = "O'K";
    const int all = count_of("SELECT COUNT(*) FROM SPECIES");
    FRMREFDATA &w = open_editor();
    // Moves to the last row before reading RecordCount so that every row is counted, then returns
    // to the first row.
    const auto rows = [&w] {
        w.DTAREF->Recordset().engine().MoveLast();
        const long n = w.DTAREF->Recordset().RecordCount();
        w.DTAREF->Recordset().MoveFirst();
        return int(n);
    };

    w.MNUSPECIES_Click();
    EXPECT_EQ(rows(), all);
    EXPECT_EQ(w.MNUINVOKE->text(), "Invoke Default List");
    // Invoking the default list narrows the view to its three members, starting at species 7. The
    // caption then offers the world list, and WORLD_LIST_SHOWN turns false.
    w.MNUINVOKE->trigger();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(field("SPECIES_ID").toInt(), 7); // in sequence order
    EXPECT_EQ(w.MNUINVOKE->text(), "Invoke World List");
    EXPECT_FALSE(w.WORLD_LIST_SHOWN);

    // The chosen view is still there after another table.
    w.MNUFAMILY_Click();
    w.MNUSPECIES_Click();
    EXPECT_EQ(rows(), 3);

    // A species of the default list can be edited there.
    w.MNUTOGGLE_Click();
    // After MNUTOGGLE_Click, TXT2 shows the LIFER value stored for species 7.
    EXPECT_EQ(value("SELECT LIFER FROM SPECIES WHERE SPECIES_ID = 7").toString(),
              w.TXT2->text());

    // Refused while the row is changed.
    w.TXT3->setText("Renamed");
    // A changed row blocks the switch with the access-denied box. Only after abandoning does the
    // switch bring back every species.
    dlg_->expect(texts::AccessDenied, "ACCESS DENIED", ui::vbOK);
    w.MNUINVOKE_Click();
    EXPECT_FALSE(w.WORLD_LIST_SHOWN);
    w.MNUABANDON_Click();
    w.MNUINVOKE_Click();
    EXPECT_EQ(rows(), all);

    // The life list as the default list; a default list without members opens a new row.
    BRELMOND::DEFAULT_LIST_ID = "LF";
    // With "LF" as the default the view is the species with LIFER 'Y'. The next click returns to
    // all species, and a memberless default list then opens a new row.
    w.MNUINVOKE_Click();
    EXPECT_EQ(rows(), count_of("SELECT COUNT(*) FROM SPECIES WHERE LIFER = 'Y'"));
    w.MNUINVOKE_Click();
    BRELMOND::DEFAULT_LIST_ID = "NONE";
    w.MNUINVOKE_Click();
    EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);
}

// Species codes of eight digits, past what a single-precision number holds exactly: the
// member found and the name shown are those of the code typed, not of a neighbour.
TEST_F(RefDataTest, AnEightDigitMemberCodeIsFoundAndNamedExactly)
{
    // The codes are one apart. Single precision keeps 24 bits, so at this size the step is 8.
    // 87654321 would round to 87654320, which makes both codes look the same.
    for (const auto &[code, name] :
         {std::pair{87654320, "Neighbour Warbler"}, std::pair{87654321, "Exact Warbler"}}) {
        insert_row("SPECIES", {{"SPECIES_ID", code}, {"CLO", 9000}, {"SPEC_NAME", name},
                            {"LATINNAME", "Setophaga testis"}, {"FAMILY_ID", "PARU"}});
        insert_row("SPECIES_LIST", {{"LIST_ID", "NA"}, {"SPECIES_ID", code}});
    }
    FRMREFDATA &w = open_editor();
    w.MNUCREATELIST_Click();
    // The find prompt for the SLIST table is answered with the exact code, and the row and label
    // must belong to it and not its neighbour.
    dlg_->expect_input(refdata::find_prompt("SLIST"), "87654321");
    w.CMDFIND_Click();
    EXPECT_EQ(field("SPECIES_ID").toInt(), 87654321);
    EXPECT_EQ(w.LBLLOOKUP1->text(), "Exact Warbler");

    // Typed into a new member row, the code names its own species when the box is left.
    start_new_row();
    // A code typed into a new row must name its own species, here the neighbour, when the box is
    // left.
    w.TXT1->setText("87654320");
    w.TXT1_LostFocus();
    EXPECT_EQ(w.LBLLOOKUP1->text(), "Neighbour Warbler");
}
