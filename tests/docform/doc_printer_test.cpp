// The documentation printer: the form of one record in a report file (byte for byte) and on
// the printer (page by page), the long texts' paragraphs and 72-column cut, the page tests,
// the optional phone and e-mail, and every way a print gives up.
#include "docform/doc_printer.h"

#include "pdf_on_full_disk.h"
#include "report_fixture.h"

#include "data/brelmond.h"
#include "print/printer.h"
#include "case_name.h"
#include "qstring_print.h"

#include <QDir>
#include <QFile>
#include <QMap>

using namespace BRELMOND;
using docform::PRINT_DOCUMENTATION;
using output::RunResult;
using print::RecordedDocument;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("TORVEL BRELMONDE RARE BIRD DOCUMENTATION FORM");
const QString kNoRecords = QStringLiteral("No records match search criteria.");
const QString kNotReady =
    QStringLiteral("Printer is not ready.  Please correct the problem and then press \"OK\" to continue.");

QByteArray expected(const char *name)
{
    QFile f(QStringLiteral(BRELMONDE_SOURCE_DIR "/tests/docform/expected/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A printer golden: the pages, each its lines, pages apart by a form feed line.
QList<QStringList> expected_pages(const char *name)
{
    QList<QStringList> pages;
    for (const QString &page : QString::fromUtf8(expected(name)).split(QStringLiteral("\f\n"))) {
        QStringList lines = page.split(QLatin1Char('\n'));
        lines.removeLast(); // after the page's last line end
        pages << lines;
    }
    return pages;
}

// A text as an SQL constant; line breaks as CR LF.
QString sql_text(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    quoted.replace(kCrLf, QStringLiteral("' || char(13, 10) || '"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The 80-character word (a web address) and the 150 characters without a blank.
const QString kAddress80 =
    QStringLiteral("https://example.org/sightings/2023-12-02/snowy-owl/higbee-beach/dune-fence/photo");
const QString kRun150 = QStringLiteral("N38.9637/W74.9574/").repeated(9).left(150);

// Record 7: every field, a three-paragraph description with the long word, the run as its
// location, a two-line address, phone and e-mail.
QMap<QString, QString> full_record()
{
    return {
        {"DATE_RANGE", "12/2/2023 - 12/4/2023"},
        {"TIME_FOUND", "7:45 AM"},
        {"DURATION", "40 minutes"},
        {"DISTANCE", "60 yards"},
        {"NUMBER_AGE_SEX", "1, first winter, probably female"},
        {"NAME", "Robin Vale"},
        {"OTHER_OBS", "J. Doe and K. Lark"},
        {"LOCATION", kRun150},
        {"HABITAT", "Open beach and low dunes with beach grass"},
        {"DESCRIPTION", "A large white owl perched on a snow fence in the dunes. Crown, back and flanks were "
                        "heavily barred with dark brown, the face clean white."
                            + kCrLf + "Photos: " + kAddress80 + " (posted the same evening)." + kCrLf + kCrLf
                            + "Flew north at 8:25 AM."},
        {"VOCAL_BEHAVIOR", "Silent; turned its head toward passing gulls."},
        {"SIMILAR_SPECIES", "Barn Owl is smaller, buff above and unbarred below."},
        {"REFERENCES", "Field guide; local checklist"},
        {"EXPERIENCE", "Seen twice before, in 2014 and 2018."},
        {"LIGHT_WEATHER", "Overcast, bright, light north wind"},
        {"OPTICS", "10x42 binoculars, 20-60x scope"},
        {"ADDRESS", "4 Marsh Lane" + kCrLf + "Cape May, NJ 08204"},
        {"PHONE", "609-555-0142"},
        {"E_MAIL", "robin@example.org"},
    };
}

// The same record with a description of 45 paragraphs of two printed lines each.
QMap<QString, QString> long_record()
{
    QMap<QString, QString> r = full_record();
    QStringList notes;
    for (int i = 1; i <= 45; ++i)
        notes << QStringLiteral("Note %1: the owl shifted on its post and watched the beach, turning its "
                                "head slowly toward the")
                     .arg(i, 2, 10, QLatin1Char('0'));
    r["DESCRIPTION"] = notes.join(kCrLf);
    return r;
}

class DocPrinter : public ReportFixture
{
protected:
    // A DOCUMENTATION row of Snowy Owl (species 4) holding the fields given; the others Null.
    void insert(int recordNo, const QMap<QString, QString> &fields, int species = 4)
    {
        QString columns = QStringLiteral("RECORD_NO, SPECIES_ID, DATE");
        QString values = QStringLiteral("%1, %2, '2023-12-02'").arg(recordNo).arg(species);
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            columns += QStringLiteral(", \"") + it.key() + QLatin1Char('"');
            values += QStringLiteral(", ") + sql_text(it.value());
        }
        exec(QStringLiteral("INSERT INTO DOCUMENTATION (%1) VALUES (%2)").arg(columns, values));
    }
    RunResult print(int recordNo, const QString &dest)
    {
        OUTPUT_ABORTED = false;
        OUTPUT_DEST = dest;
        return PRINT_DOCUMENTATION(recordNo);
    }
    QByteArray to_file(int recordNo, const QString &name = QStringLiteral("FORM.REP"))
    {
        dialogs().answer_file(report_path(name));
        EXPECT_EQ(print(recordNo, "F"), RunResult::Done);
        return read_file(report_path(name));
    }
    QList<QStringList> sheets(int document = 0)
    {
        QList<QStringList> pages;
        for (int page = 1; page <= printed().documents().at(document).pages; ++page)
            pages << printed().sheet(document, page);
        return pages;
    }
    static bool doc_print_rs_closed() { return !DOC_PRINT_RS || !DOC_PRINT_RS->IsOpen(); }
};

// ---- The two layouts ---------------------------------------------------------------------------

TEST_F(DocPrinter, TheFileHoldsTheFormAsStoredByteForByte)
{
    insert(7, full_record());
    // The description's three paragraphs on lines of their own at column 1, the 150
    // characters and the long word on one line each, the e-mail at column 25 after the phone.
    EXPECT_EQ(to_file(7), expected("doc_full.rep"));
    EXPECT_TRUE(doc_print_rs_closed());
    // The save dialog and no message.
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().last().kind, ShownBox::Kind::SaveFile);
    EXPECT_EQ(dialogs().last().file.title, "Save Report As ...");
    EXPECT_TRUE(printed().documents().empty());
}

TEST_F(DocPrinter, ThePrinterCutsTheLongTextsAt72ColumnsUnderATitleInBoldAndUnderlined)
{
    insert(7, full_record());
    EXPECT_EQ(print(7, "P"), RunResult::Done);
    ASSERT_EQ(printed().documents().size(), 1u);
    EXPECT_EQ(printed().documents()[0].end, RecordedDocument::End::Ended);
    EXPECT_EQ(sheets(), expected_pages("doc_full.prn"));
    const QStringList page = printed().sheet(0, 1);
    // The run of 150 is cut every 72 without a hyphen after its label's own line; the
    // 80-character word is cut after 71 with one.
    EXPECT_EQ(page.indexOf("    Location:") + 1, page.indexOf("    " + kRun150.left(72)));
    EXPECT_TRUE(page.contains("    " + kRun150.mid(144)));
    EXPECT_TRUE(page.contains("    " + kAddress80.left(71) + "-"));
    EXPECT_TRUE(page.contains("    " + kAddress80.mid(71) + " (posted the same evening)."));

    const std::vector<print::PrintedText> &texts = printed().printed();
    EXPECT_EQ(texts.front().text, kTitle);
    EXPECT_TRUE(texts.front().font.bold && texts.front().font.underline);
    EXPECT_EQ(texts.front().x, (11520 - 45 * 120) / 2);
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_FALSE(texts[i].font.bold || texts[i].font.underline) << texts[i].text.toStdString();
        EXPECT_EQ(texts[i].font.name, "COURIER NEW");
        EXPECT_EQ(texts[i].font.size, 10);
    }
    EXPECT_TRUE(doc_print_rs_closed());
}

TEST_F(DocPrinter, ALongRecordBreaksPagesOnlyWhereThePageTestsAre)
{
    insert(7, long_record());
    EXPECT_EQ(print(7, "P"), RunResult::Done);
    const QList<QStringList> pages = sheets();
    EXPECT_EQ(pages, expected_pages("doc_long.prn"));
    ASSERT_EQ(pages.size(), 3);
    // A paragraph's closing line is printed without a test, so note 19 ends on page 1 below
    // 85% of the page; the test before note 20's first line starts page 2.
    EXPECT_EQ(pages[0].size(), 55);
    EXPECT_TRUE(pages[0].last().startsWith("    head slowly"));
    EXPECT_TRUE(pages[1].first().startsWith("    Note 20:"));
    // Short lines are never tested: page 2 runs on to its bottom (62 lines and the blank
    // after the light); the fixed test before "Optics: " starts page 3.
    EXPECT_EQ(pages[1].size(), 62);
    EXPECT_EQ(pages[2].first(), "    Optics: 10x42 binoculars, 20-60x scope");
    // The file has no pages.
    const QByteArray file = to_file(7);
    EXPECT_FALSE(file.contains('\f'));
    EXPECT_EQ(file.count(kTitle.toLatin1()), 1);
}

// ---- Fields without a value ----------------------------------------------------------------------

TEST_F(DocPrinter, AFieldWithoutAValuePrintsItsLabelAloneAndAMissingPhoneAndEmailEndTheFormAtTheAddress)
{
    // The fixture's record 1 has only a location, a description and a name.
    const QString file = QString::fromLatin1(to_file(1));
    const QString head =
        QString(18, ' ') + kTitle + kCrLf + QString(18, ' ') + QString(45, '_') + kCrLf + kCrLf;
    EXPECT_EQ(file, head + "Species: Snowy Owl\r\n"
                           "Date(s) of Sighting:      Time Found: \r\n"
                           "Length of Time Observed: \r\n"
                           "Distance to Bird: \r\n"
                           "Number, Age, Sex: \r\n"
                           "Observers -- Your Name: J. Doe\r\n"
                           "Other Observers: \r\n\r\n"
                           "Location: Dunes north of the jetty\r\n\r\n"
                           "Habitat: \r\n\r\n"
                           "Description: Large white owl with dark barring.\r\n\r\n"
                           "Vocalization/Behavior: \r\n\r\n"
                           "Similar Species: \r\n\r\n"
                           "References: \r\n\r\n"
                           "Experience: \r\n\r\n"
                           "Light/Weather: \r\n\r\n"
                           "Optics: \r\n"
                           "Address: \r\n");

    EXPECT_EQ(print(1, "P"), RunResult::Done);
    const QStringList page = printed().sheet(0, 1);
    EXPECT_EQ(page.mid(2, 8),
              QStringList({"    Species: Snowy Owl", "    Date(s) of Sighting:      Time Found: ",
                           "    Length of Time Observed: ", "    Distance to Bird: ",
                           "    Number, Age, Sex: ", "    Observers -- Your Name: J. Doe",
                           "    Other Observers:", ""}));
    // A long text loses its trailing blanks on paper, its label's own included.
    EXPECT_EQ(page.last(), "    Address:");
    EXPECT_EQ(printed().documents()[0].end, RecordedDocument::End::Ended);
}

struct ContactCase
{
    const char *what;
    const char *phone; // nullptr: Null
    const char *email;
    QString fileEnd;   // the file after "Address: 4 Marsh Lane\r\nCape May, NJ 08204\r\n"
    QStringList paperEnd; // the printed lines after the address
};

class Contact : public DocPrinter, public ::testing::WithParamInterface<ContactCase>
{
};

TEST_P(Contact, PhoneAndEmailArePrintedOnlyWhenStored)
{
    QMap<QString, QString> r = full_record();
    r.remove("PHONE");
    r.remove("E_MAIL");
    if (GetParam().phone)
        r["PHONE"] = GetParam().phone;
    if (GetParam().email)
        r["E_MAIL"] = GetParam().email;
    insert(7, r);
    const QString file = QString::fromLatin1(to_file(7));
    const QString address = QStringLiteral("Address: 4 Marsh Lane\r\nCape May, NJ 08204\r\n");
    ASSERT_TRUE(file.contains(address));
    EXPECT_EQ(file.mid(file.indexOf(address) + address.size()), GetParam().fileEnd);

    EXPECT_EQ(print(7, "P"), RunResult::Done);
    const QStringList page = printed().sheet(0, 1);
    const qsizetype at = page.indexOf("    Cape May, NJ 08204");
    ASSERT_GT(at, 0);
    EXPECT_EQ(page.mid(at + 1), GetParam().paperEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Contact,
    ::testing::Values(
        ContactCase{"both", "609-555-0142", "robin@example.org",
                    "Phone: 609-555-0142     E_Mail: robin@example.org\r\n",
                    {"    Phone: 609-555-0142    E_Mail: robin@example.org"}},
        // The phone line is the file's last line and has no line end.
        ContactCase{"phone alone", "609-555-0142", nullptr, "Phone: 609-555-0142",
                    {"    Phone: 609-555-0142"}},
        ContactCase{"e-mail alone", nullptr, "robin@example.org",
                    QString(24, ' ') + "E_Mail: robin@example.org\r\n",
                    {QString(27, ' ') + "E_Mail: robin@example.org"}},
        ContactCase{"neither", nullptr, nullptr, "", {}},
        // The longest phone the window takes ends before the e-mail's column.
        ContactCase{"a phone of 15", "(609) 555-01422", "r@example.org",
                    "Phone: (609) 555-01422  E_Mail: r@example.org\r\n",
                    {"    Phone: (609) 555-01422 E_Mail: r@example.org"}}),
    [](const ::testing::TestParamInfo<ContactCase> &info) { return case_name(info.param.what); });

// ---- Paragraphs of a long text on the printer ------------------------------------------------------

TEST_F(DocPrinter, EmptyLinesBetweenParagraphsPrintAsOneBlankLineAndAtEitherEndAsNothing)
{
    struct Case
    {
        QString description;
        QStringList lines; // from "Description: " to the blank line after the field
    };
    const Case cases[] = {
        {"Perched." + kCrLf + "Flew off.", {"    Description: Perched.", "    Flew off.", ""}},
        {"Perched." + kCrLf + kCrLf + kCrLf + "Flew off.",
         {"    Description: Perched.", "", "    Flew off.", ""}},
        {"Perched." + kCrLf + kCrLf + "Flew off." + kCrLf + kCrLf,
         {"    Description: Perched.", "", "    Flew off.", ""}},
        // The field's own label starts the first paragraph, so breaks in front of the text
        // end that paragraph at the label.
        {kCrLf + "Perched.", {"    Description:", "    Perched.", ""}},
    };
    int record = 10;
    for (const Case &c : cases) {
        QMap<QString, QString> r = full_record();
        r["DESCRIPTION"] = c.description;
        insert(record, r);
        print(record, "P");
        const QStringList page = printed().sheet(record - 10, 1);
        const qsizetype from = page.indexOf(c.lines.first());
        ASSERT_GE(from, 0) << c.description.toStdString();
        EXPECT_EQ(page.mid(from, c.lines.size()), c.lines) << c.description.toStdString();
        EXPECT_TRUE(page.at(from + c.lines.size()).startsWith("    Vocalization/Behavior: "));
        ++record;
    }
}

// ---- No record, no destination ----------------------------------------------------------------------

TEST_F(DocPrinter, ARecordWhoseSpeciesIsGoneIsReportedAndNothingIsPrinted)
{
    exec("PRAGMA foreign_keys = OFF; "
         "INSERT INTO DOCUMENTATION (RECORD_NO, SPECIES_ID, DATE) VALUES (9, 999, '2023-01-01')");
    for (const char *dest : {"P", "F"}) {
        dialogs().expect(kNoRecords, "NO MATCHING RECORDS", ui::vbOK);
        EXPECT_EQ(print(9, dest), RunResult::NoRows);
        EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbInformation);
        EXPECT_FALSE(NO_RECORDS_FOUND);
        EXPECT_TRUE(doc_print_rs_closed());
    }
    EXPECT_TRUE(printed().printed().empty());
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
}

TEST_F(DocPrinter, TheScreenIsNoDestinationOfTheForm)
{
    EXPECT_EQ(print(1, "S"), RunResult::Cancelled);
    EXPECT_TRUE(printed().documents().empty());
    EXPECT_TRUE(dialogs().showed_nothing());
    EXPECT_TRUE(doc_print_rs_closed());
}

// ---- Giving up ----------------------------------------------------------------------------------------

TEST_F(DocPrinter, APrinterNotReadyInALongParagraphRepeatsOnlyTheFailedLineOnOk)
{
    insert(7, long_record());
    // The 30th print is a line in the middle of the description.
    printed().failAtPrint(30);
    dialogs().expect(kNotReady, "PRINTER ERROR", ui::vbOK);
    EXPECT_EQ(print(7, "P"), RunResult::Done);
    EXPECT_EQ(sheets(), expected_pages("doc_long.prn"));
    EXPECT_EQ(printed().documents()[0].end, RecordedDocument::End::Ended);
}

TEST_F(DocPrinter, CancelOfAPrinterErrorCancelsTheDocumentAndPrintsNothingMore)
{
    insert(7, long_record());
    printed().failAtPrint(30);
    dialogs().expect(kNotReady, "PRINTER ERROR", ui::vbCancel);
    EXPECT_EQ(print(7, "P"), RunResult::GaveUp);
    ASSERT_EQ(printed().documents().size(), 1u);
    EXPECT_EQ(printed().documents()[0].end, RecordedDocument::End::Killed);
    EXPECT_EQ(printed().printed().size(), 29u);
    EXPECT_TRUE(OUTPUT_ABORTED);
    EXPECT_TRUE(doc_print_rs_closed());
    EXPECT_FALSE(print::printer().documentOpen());

    // The next print starts afresh and prints the whole form.
    EXPECT_EQ(print(7, "P"), RunResult::Done);
    EXPECT_EQ(sheets(1), expected_pages("doc_long.prn"));
}

// Without a printer the form is a PDF in PRINTS: a disk that refuses it is the printer error,
// and Cancel leaves no file.
TEST_F(DocPrinter, AFormWhosePdfTheDiskRefusesIsThePrinterErrorAndLeavesNoFile)
{
    insert(7, long_record());
    PdfOnFullDisk pdf;
    if (!pdf.ok())
        GTEST_SKIP() << "no PDF on a full disk here: " << pdf.why();
    dialogs().expect(kNotReady, "PRINTER ERROR", ui::vbCancel);
    EXPECT_EQ(print(7, "P"), RunResult::GaveUp);
    EXPECT_TRUE(dialogs().showed_exactly({kNotReady}));
    EXPECT_EQ(pdf.prints(), QStringList());
    EXPECT_FALSE(print::printer().documentOpen());
    EXPECT_TRUE(doc_print_rs_closed());
}

TEST_F(DocPrinter, WithoutAPrinterNothingIsQueriedOrPrinted)
{
    printed().setAvailable(false);
    dialogs().expect("Error formatting the printer driver.  Ensure that at least one printer driver is "
                     "installed on your system.",
                     "UNABLE TO COMPLETE REPORT", ui::vbOK);
    EXPECT_EQ(print(1, "P"), RunResult::GaveUp);
    EXPECT_TRUE(printed().documents().empty());
    EXPECT_TRUE(doc_print_rs_closed());
}

TEST_F(DocPrinter, ACancelledSaveDialogWritesNothingAndSaysNothing)
{
    dialogs().answer_file(QString());
    EXPECT_EQ(print(1, "F"), RunResult::Cancelled);
    EXPECT_TRUE(dialogs().texts().isEmpty());
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
    EXPECT_TRUE(doc_print_rs_closed());
}

TEST_F(DocPrinter, AFileNameThatCannotBeOpenedGivesUpWithAMessageAndLeavesNoFile)
{
    // A folder by the chosen name: the file cannot be made.
    ASSERT_TRUE(QDir().mkpath(report_path("TAKEN.REP")));
    dialogs().answer_file(report_path("TAKEN.REP")).answer(ui::vbOK);
    EXPECT_EQ(print(1, "F"), RunResult::GaveUp);
    EXPECT_EQ(dialogs().texts().size(), 1);
    EXPECT_TRUE(QFileInfo(report_path("TAKEN.REP")).isDir());
    EXPECT_TRUE(doc_print_rs_closed());
    EXPECT_FALSE(print::printer().documentOpen());
}

} // namespace
