// The input checks: the date and year ranges, the single date, the chooser checks, what they
// store and what a refusal leaves; and how Run uses them (focus, order, input boxes).
#include "reports_window_fixture.h"

#include <functional>

using namespace BRELMOND;
using reports::FRMREPORTSMENU;

namespace {

const QString kRangeFormat = "Invalid DATE format or DATE range.  Date must be entered in M/D/YYYY format.";
const QString kSingleFormat = "Invalid DATE format or DATE range. Date must be entered in M/D/YYYY format.";

class SelectionChecks : public ReportsWindow
{
protected:
    // Runs CHECK_DATE_RANGE for code with the two boxes; the refusal's text, or "" when it passed.
    QString range(const QString &code, const QString &from, const QString &to)
    {
        if (w->REPORT_CODE != code) {
            if (!w->REPORT_CODE.isEmpty())
                w->CMDCANCEL_Click();
            choose_code(code);
        }
        w->TXTDATE1->setText(from);
        w->TXTDATE2->setText(to);
        dialogs().forget();
        w->CHECK_DATE_RANGE();
        if (w->SELECTION_OK)
            return dialogs().shown().empty() ? QString() : QStringLiteral("a message although accepted");
        EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbExclamation);
        return dialogs().last().title + ": " + dialogs().last().text;
    }
};

struct RangeCase
{
    const char *code;
    const char *from;
    const char *to;
    QString refusal; // title: text, or "" when accepted
    QDate begin;
    QDate end;
};

TEST_F(SelectionChecks, YearAndDateRanges)
{
    const QString missingYear = "MISSING KEY VALUE: A valid 4-digit Beginning Year value must be entered!";
    const QString endYear =
        "INVALID DATE VALUE: Ending Year value must be greater than Beginning Year value!";
    const QString badYear =
        "INVALID DATE FORMAT: Invalid DATE format or DATE range.  Enter a value for Year in YYYY format.";
    const QString format = "INVALID DATE FORMAT: " + kRangeFormat;
    const QString reversed = "INVALID DATE VALUE: Ending Date value must be greater than Beginning Date.";
    const RangeCase cases[] = {
        {"NUMSPECYR", "1800", "1800", "", {1800, 1, 1}, {1800, 12, 31}},
        {"NUMSPECYR", "1799", "1800", missingYear, {}, {}},
        {"NUMSPECYR", "2078", "2080", missingYear, {}, {}},
        {"DAYS", "2077", "3000", "", {2077, 1, 1}, {3000, 12, 31}},
        {"DAYS", "", "2000", missingYear, {}, {}},
        {"NUMRECSYR", "2000", "", endYear, {}, {}},
        {"NUMRECSYR", "2001", "2000", endYear, {}, {}},
        {"MONTH", "1999", "1999", "", {1999, 1, 1}, {1999, 12, 31}},
        {"FLIGHT1", "2000", "10000", badYear, {}, {}},
        {"FLIGHT2", "abcd", "2000", missingYear, {}, {}},
        {"PERIOD1", "3/5/2000", "3/5/2000", "", {2000, 3, 5}, {2000, 3, 5}},
        {"PERIOD1", "3/6/2000", "3/5/2000", reversed, {}, {}},
        {"PERIOD1", "03/05/2000", "3/5/2000", format, {}, {}},
        {"CENSUS2", "3/5/2000", "3/05/2000", format, {}, {}},
        {"CENSUS2", "3/5/00", "3/5/2000", format, {}, {}},
        {"ALLSPECIES", "1/1/2000", "", format, {}, {}},
        {"FAMILY", "2/30/2000", "3/1/2000", format, {}, {}},
        {"QREMARKS", "12/31/1999", "1/1/2000", "", {1999, 12, 31}, {2000, 1, 1}},
        {"PERIOD2", "2000", "2001", format, {}, {}}, // years are no dates here
    };
    open();
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.from + " to " + c.to);
        // Earlier values that a refusal must leave in place.
        w->selection.BEGIN_DATE = QDate(1111, 1, 1);
        w->selection.END_DATE = QDate(1111, 2, 2);
        const bool accepted = c.refusal.isEmpty();
        if (!accepted)
            dialogs().answer(ui::vbOK);
        EXPECT_EQ(range(c.code, c.from, c.to), c.refusal);
        EXPECT_EQ(w->SELECTION_OK, accepted);
        EXPECT_EQ(w->selection.BEGIN_DATE, accepted ? c.begin : QDate(1111, 1, 1));
        EXPECT_EQ(w->selection.END_DATE, accepted ? c.end : QDate(1111, 2, 2));
    }
}

TEST_F(SelectionChecks, ASingleDateIsTypedOrChosenInMDYForm)
{
    open();
    choose("MNUCENSUS1");
    const struct
    {
        const char *text;
        QDate date; // null when refused
    } cases[] = {
        {"3/5/2000", {2000, 3, 5}},    {"03/05/2000", {}}, {"3/5/00", {}}, {"", {}}, {"2/29/2001", {}},
        {"12/31/1999", {1999, 12, 31}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        w->selection.SINGLE_DATE = QDate(1111, 1, 1);
        w->CBODATE->setText(c.text);
        if (c.date.isNull())
            dialogs().expect(kSingleFormat, "INVALID DATE FORMAT", ui::vbOK);
        w->CHECK_DATE();
        EXPECT_EQ(w->SELECTION_OK, !c.date.isNull());
        EXPECT_EQ(w->selection.SINGLE_DATE, c.date.isNull() ? QDate(1111, 1, 1) : c.date);
    }
    // A census date chosen from the list.
    w->CBODATE->setListIndex(w->CBODATE->ListCount() - 1);
    w->CHECK_DATE();
    EXPECT_EQ(w->selection.SINGLE_DATE, QDate(2024, 11, 30));
}

TEST_F(SelectionChecks, EachChooserCheckRefusesNothingChosenAndStoresTheRowsKey)
{
    exec("INSERT INTO DOCUMENTATION (RECORD_NO, SPECIES_ID, DATE) VALUES (17, 4, '1999-01-05')");
    open();
    using Check = void (FRMREPORTSMENU::*)();
    const struct
    {
        const char *code;
        Check check;
        ui::TwoColumnCombo *FRMREPORTSMENU::*chooser;
        const char *message;
        const char *pick; // the row's shown name
        std::function<QString(const reports::Selection &)> stored;
        const char *expected;
    } cases[] = {
        {"CHECKL", &FRMREPORTSMENU::CHECK_STATE, &FRMREPORTSMENU::CBOSTATE,
         "A State or Province must first be selected.", "Quebec",
         [](const auto &s) { return s.SEL_KEY + '|' + s.SEL_STATE_NAME; }, "QU|Quebec"},
        {"DOC", &FRMREPORTSMENU::CHECK_DOC_RECORD, &FRMREPORTSMENU::CBODOC,
         "A DOCUMENTED RECORD must first be selected.", "Snowy Owl--1/5/1999",
         [](const auto &s) { return QString::number(s.SEL_RECORD_NO); }, "17"},
        {"FAMILY", &FRMREPORTSMENU::CHECK_FAMILY, &FRMREPORTSMENU::CBOFAMILY,
         "A Family must first be selected.", "Owls", [](const auto &s) { return s.SEL_KEY; }, "STRI"},
        {"COUNTRY", &FRMREPORTSMENU::CHECK_COUNTRY, &FRMREPORTSMENU::CBOCOUNTRY,
         "A Country must first be selected.", "United States of America",
         [](const auto &s) { return s.SEL_KEY; }, "USA"},
        {"CONTINENT", &FRMREPORTSMENU::CHECK_COUNTRY, &FRMREPORTSMENU::CBOCOUNTRY,
         "A Continent must first be selected.", "Europe", [](const auto &s) { return s.SEL_KEY; }, "EU"},
        {"SPECMAJ", &FRMREPORTSMENU::CHECK_MAJOR_AREA, &FRMREPORTSMENU::CBOMAJOR,
         "A Major Area must first be selected.", "Pennsylvania",
         [](const auto &s) { return QString::number(s.SEL_MAJOR_AREA_ID); }, "2"},
        {"SITELIST1", &FRMREPORTSMENU::CHECK_SITE, &FRMREPORTSMENU::CBOSITE_NAME,
         "A SITE must first be selected.", "Higbee Beach",
         [](const auto &s) { return s.SEL_SITE_ID + "|" + s.SEL_SITE_NAME; }, "HIGBE|Higbee Beach"},
        {"MAX", &FRMREPORTSMENU::CHECK_SPECIES, &FRMREPORTSMENU::CBOSPECIES, "A Speces must first be selected.",
         "Wood Duck", [](const auto &s) { return QString::number(s.SEL_SPECIES_ID); }, "3"},
        {"MONTH", &FRMREPORTSMENU::CHECK_MONTH, &FRMREPORTSMENU::CBOMONTH, "A MONTH must first be selected.",
         "SEP", [](const auto &s) { return s.SEL_KEY; }, "SEP"},
    };
    // Called with std::invoke, not (w->*c.check)(): built with -fsanitize=undefined, GCC 12 reads
    // the fixture's w through a pointer it sets only when the member called is virtual.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        choose_code(c.code);
        ui::TwoColumnCombo *chooser = w->*c.chooser;
        const QString before = c.stored(w->selection);
        dialogs().expect(c.message, "QUERY FAILED", ui::vbOK);
        std::invoke(c.check, *w);
        EXPECT_FALSE(w->SELECTION_OK);
        EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbExclamation);
        EXPECT_EQ(c.stored(w->selection), before); // the refusal stores nothing

        ASSERT_GE(chooser->SearchAndSelect(c.pick), 0);
        std::invoke(c.check, *w);
        EXPECT_TRUE(w->SELECTION_OK);
        EXPECT_EQ(c.stored(w->selection), c.expected);
        w->CMDCANCEL_Click();
    }

    // The minor area of the chosen major area.
    choose("MNUSPECMIN");
    dialogs().expect("A Minor Area must first be selected.", "QUERY FAILED", ui::vbOK);
    w->CHECK_MINOR_AREA();
    w->CBOMAJOR->SearchAndSelect("New Jersey");
    w->FILL_MINOR_AREAS();
    w->CBOMINOR->SearchAndSelect("Forsythe");
    w->CHECK_MINOR_AREA();
    EXPECT_EQ(w->selection.SEL_MINOR_AREA_ID, 3);
}

TEST_F(SelectionChecks, AMonthFoundByTypingStoresTheMonthOfItsRow)
{
    open_shown();
    choose("MNUMONTH");
    close_popups();
    w->CBOMONTH->setFocus();
    QTest::keyClicks(w->CBOMONTH, "ju");
    EXPECT_EQ(w->CBOMONTH->Text(), "ju");
    w->CHECK_MONTH();
    EXPECT_EQ(w->selection.SEL_KEY, "JUN");
    close_popups();
}

TEST_F(SelectionChecks, RunStopsAtTheFirstRefusalWithTheFocusOnItsInput)
{
    open_shown();
    // SPECMIN2: the minor-area check sends the focus to the major-area chooser.
    choose("MNUSPECMIN2");
    close_popups();
    dialogs().expect("A Minor Area must first be selected.", ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_EQ(focused(), w->CBOMAJOR);
    EXPECT_EQ(w->REPORT_CODE, "SPECMIN2");
    EXPECT_TRUE(w->LBLWAIT->isHidden());
    close_popups();
    // With a minor area but no date: the date's message, the focus in the date chooser.
    w->CBOMAJOR->SearchAndSelect("New Jersey");
    w->FILL_MINOR_AREAS();
    w->CBOMINOR->setListIndex(0);
    dialogs().expect(kSingleFormat, ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_EQ(focused(), w->CBODATE);
    EXPECT_EQ(w->CBOMINOR->ListIndex(), 0); // the panel keeps what was entered
    close_popups();
    w->CMDCANCEL_Click();

    // FLIGHT1 without a species: only the species check runs.
    choose("MNUEARLYALL");
    close_popups();
    dialogs().expect("A Speces must first be selected.", ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_EQ(dialogs().shown().size(), 2u + 1u);
    EXPECT_EQ(focused(), w->CBOSPECIES);
    close_popups();
    w->CMDCANCEL_Click();

    // FAMILY with a bad range: the date message only.
    choose("MNUFAMILY");
    close_popups();
    w->TXTDATE1->setText("5/1/2000");
    w->TXTDATE2->setText("4/1/2000");
    dialogs().expect("Ending Date value must be greater than Beginning Date.", ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_EQ(dialogs().shown().size(), 4u);
    EXPECT_EQ(focused(), w->TXTDATE1);
    EXPECT_EQ(w->TXTDATE2->text(), "4/1/2000");
    close_popups();
}

TEST_F(SelectionChecks, TheObserverAndRemarksTextsAreTrimmedAndAnEmptyAnswerCancels)
{
    open();
    choose("MNUCENSUS4");
    dialogs().expect_input(
        "Enter a unique string of letters that appear in the name of the desired OBSERVER:", "   ");
    dialogs().expect("Report Cancelled.", "MISSING KEY VALUE", ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbInformation);
    EXPECT_TRUE(idle());

    choose("MNUCENSUS4");
    dialogs().cancel_input();
    dialogs().expect("Report Cancelled.", ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_TRUE(idle());

    choose("MNUCENSUS4");
    dialogs().answer_input("  Doe  ");
    w->CMDRUN_Click();
    EXPECT_EQ(w->selection.OBSERVER_SEARCH, "Doe");
    EXPECT_EQ(dialogs().shown().at(dialogs().shown().size() - 1).title, "SPECIFY NAME OF OBSERVER");

    // QREMARKS: a bad range is refused before the input box comes.
    choose("MNUQREMARKS");
    dialogs().expect(kRangeFormat, ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_EQ(w->REPORT_CODE, "QREMARKS");
    w->TXTDATE1->setText("1/1/2021");
    w->TXTDATE2->setText("12/31/2024");
    dialogs().answer_input(" on the dunes ");
    w->CMDRUN_Click();
    EXPECT_EQ(dialogs().last().title, "SPECIFY TEXT OF REMARKS");
    EXPECT_EQ(w->selection.REMARKS_SEARCH, "on the dunes");
    EXPECT_EQ(w->selection.BEGIN_DATE, QDate(2021, 1, 1));
}

} // namespace
