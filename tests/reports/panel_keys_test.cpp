// The selection panel from the keyboard: the key filters of the date boxes and the date
// chooser, the Enter chains, Esc, Home and End, and the lists that open on focus.
#include "reports_window_fixture.h"

#include "typed_over.h"

using namespace BRELMOND;
using reports::FRMREPORTSMENU;

namespace {

class PanelKeys : public ReportsWindow
{
};

TEST_F(PanelKeys, TheKeyFilters)
{
    const struct
    {
        bool year;
        int key;
        const char *text;
        int result;
    } cases[] = {
        {false, '1', "", '1'},
        {false, '/', "12/31/199", '/'},
        {false, '9', "12/31/1999", 0},   // ten characters: full
        {false, '9', "12/31/199 ", '9'}, // trailing blanks do not count
        {false, 8, "12/31/1999", 8},     // Backspace always
        {false, 'a', "", 0},
        {false, '-', "1", 0},
        {false, '.', "1", 0},
        {true, '2', "207", '2'},
        {true, '2', "2077", 0},
        {true, '2', " 207 ", '2'}, // blanks either side do not count
        {true, '/', "", 0},
        {true, 8, "2077", 8},
        {true, 'x', "", 0},
    };
    int beeps = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.year ? "year " : "date ") + char(c.key) + " after '" + c.text + "'");
        const int got = c.year ? FRMREPORTSMENU::YEAR_KEY_FILTER(c.key, c.text)
                               : FRMREPORTSMENU::DATE_KEY_FILTER(c.key, c.text);
        EXPECT_EQ(got, c.result);
        beeps += c.result == 0;
        EXPECT_EQ(dialogs().beeps(), beeps);
    }
}

TEST_F(PanelKeys, TypingIntoTheDateBoxesAndTheDateChooser)
{
    open_shown();
    choose("MNUPERIOD1");
    QTest::keyClicks(w->TXTDATE1, "12/31/19999");
    EXPECT_EQ(w->TXTDATE1->text(), "12/31/1999");
    EXPECT_EQ(dialogs().beeps(), 1);
    QTest::keyClicks(w->TXTDATE2, "1a-2/");
    EXPECT_EQ(w->TXTDATE2->text(), "12/");
    EXPECT_EQ(dialogs().beeps(), 3);
    QTest::keyClick(w->TXTDATE2, Qt::Key_Backspace);
    EXPECT_EQ(w->TXTDATE2->text(), "12");
    // A full box takes nothing more, also over a selection.
    w->TXTDATE1->selectAll();
    QTest::keyClick(w->TXTDATE1, Qt::Key_5);
    EXPECT_EQ(w->TXTDATE1->text(), "12/31/1999");
    w->CMDCANCEL_Click();

    // Years in the per-year reports.
    choose("MNUBIRDRECYEARS");
    QTest::keyClicks(w->TXTDATE1, "20245");
    EXPECT_EQ(w->TXTDATE1->text(), "2024");
    QTest::keyClicks(w->TXTDATE2, "2/0");
    EXPECT_EQ(w->TXTDATE2->text(), "20");
    EXPECT_EQ(dialogs().beeps(), 6);
    w->CMDCANCEL_Click();

    // The date chooser takes a date not in its list (the bound of SPECMAJ2).
    choose("MNUSPECMAJ2");
    QTest::keyClicks(w->CBODATE, "7/4/1999x");
    EXPECT_EQ(w->CBODATE->Text(), "7/4/1999");
    EXPECT_EQ(dialogs().beeps(), 7);
    w->CHECK_DATE();
    EXPECT_EQ(w->selection.SINGLE_DATE, QDate(1999, 7, 4));
    // A letter with Alt that no menu or button takes types nothing either.
    QTest::keyClick(w->CBODATE, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(w->CBODATE->Text(), "7/4/1999");
    EXPECT_EQ(dialogs().beeps(), 8);
    close_popups();
}

// The date and year boxes and the date chooser count their whole text, selected or not: full,
// they take no character over a selection until Backspace makes room; a character short, a
// character replaces the selection.
TEST_F(PanelKeys, AFullDateOrYearBoxRefusesACharacterTypedOverASelection)
{
    open_shown();
    choose("MNUPERIOD1");
    const TypedOver dates[] = {
        {w->TXTDATE1, "12/31/1999", Selected::Last, "8x", "12/31/1999", 2},
        {w->TXTDATE1, "12/31/1999", Selected::Last, "\b8", "12/31/1998", 0},
        {w->TXTDATE2, "12/31/1999", Selected::First, "1", "12/31/1999", 1},
        {w->TXTDATE2, "1/31/1999", Selected::None, "99", "1/31/19999", 1},
        {w->TXTDATE2, "1/31/1999", Selected::First, "12", "12/31/1999", 0},
    };
    for (const TypedOver &c : dates)
        expect_typed_over(c, dialogs());
    w->CMDCANCEL_Click();

    choose("MNUBIRDRECYEARS");
    const TypedOver years[] = {
        {w->TXTDATE1, "2024", Selected::All, "1999", "2024", 4},
        {w->TXTDATE1, "2024", Selected::Last, "35", "2024", 2},
        {w->TXTDATE2, "202", Selected::None, "45", "2024", 1},
        {w->TXTDATE2, "202", Selected::All, "1999", "1999", 0},
    };
    for (const TypedOver &c : years)
        expect_typed_over(c, dialogs());
    w->CMDCANCEL_Click();

    choose("MNUSPECMAJ2");
    const TypedOver chooser[] = {
        {w->CBODATE, "12/31/1999", Selected::All, "7", "12/31/1999", 1},
        {w->CBODATE, "12/31/1999", Selected::None, "1", "12/31/1999", 1},
        {w->CBODATE, "12/31/199", Selected::All, "7/4/1999", "7/4/1999", 0},
    };
    for (const TypedOver &c : chooser)
        expect_typed_over(c, dialogs());
    close_popups();
}

TEST_F(PanelKeys, EnterMovesToTheNextShownInput)
{
    const struct
    {
        const char *code;
        const char *from;
        const char *to;
    } cases[] = {
        {"ALLSPECIES", "TXTDATE2", "CBOSITE_NAME"},
        {"MONTH", "TXTDATE2", "CBOMONTH"},
        {"MONTH", "CBOMONTH", "CBOSITE_NAME"},
        {"PERIOD1", "TXTDATE2", "TXTDATE1"},
        {"PERIOD1", "TXTDATE1", "TXTDATE2"},
        {"PERIOD2", "TXTDATE2", "CBOMAJOR"},
        {"SITELIST2", "CBODATE", "CBOSITE_NAME"},
        {"SPECMIN3", "CBODATE", "CBOMAJOR"},
        {"SPECDAY1", "CBODATE", "CBODATE"},
        {"ALLSPECIES", "CBOSITE_NAME", "CBOMAJOR"},
        {"SITELIST3", "CBOSITE_NAME", "CBODATE"},
        {"CENSUS3", "CBOSITE_NAME", "CBOSITE_NAME"},
        {"ALLSPECIES", "CBOMAJOR", "CBOMINOR"},
        {"PERIOD2", "CBOMAJOR", "TXTDATE1"},
        {"SPECMAJ3", "CBOMAJOR", "CBODATE"},
        {"ALLSPECIES", "CBOMINOR", "CBOSPECIES"},
        {"FAMILY", "CBOMINOR", "CBOFAMILY"},
        {"PERIOD3", "CBOMINOR", "TXTDATE1"},
        {"SPECMIN2", "CBOMINOR", "CBODATE"},
        {"SPECMIN", "CBOMINOR", "CBOMAJOR"},
        {"ALLSPECIES", "CBOSPECIES", "TXTDATE1"},
        {"MAX", "CBOSPECIES", "CBOSPECIES"},
        {"FAMILY", "CBOFAMILY", "TXTDATE1"},
        {"CHECKL", "CBOSTATE", "CBOSTATE"},
        {"DOC", "CBODOC", "CBODOC"},
        {"COUNTRY", "CBOCOUNTRY", "CBOCOUNTRY"},
    };
    open_shown();
    const std::map<QString, QWidget *> controls = {{"TXTDATE1", w->TXTDATE1},
                                                   {"TXTDATE2", w->TXTDATE2},
                                                   {"CBODATE", w->CBODATE},
                                                   {"CBOMONTH", w->CBOMONTH},
                                                   {"CBOSITE_NAME", w->CBOSITE_NAME},
                                                   {"CBOMAJOR", w->CBOMAJOR},
                                                   {"CBOMINOR", w->CBOMINOR},
                                                   {"CBOSPECIES", w->CBOSPECIES},
                                                   {"CBOFAMILY", w->CBOFAMILY},
                                                   {"CBOSTATE", w->CBOSTATE},
                                                   {"CBODOC", w->CBODOC},
                                                   {"CBOCOUNTRY", w->CBOCOUNTRY}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.from);
        choose_code(c.code);
        close_popups();
        QWidget *from = controls.at(c.from);
        from->setFocus();
        ASSERT_EQ(focused(), from);
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(focused(), controls.at(c.to));
        close_popups();
        w->CMDCANCEL_Click();
    }
    EXPECT_TRUE(dialogs().showed_nothing());
}

TEST_F(PanelKeys, EscDropsTheChoiceOfTheOptionalChoosersOnly)
{
    open_shown();
    choose("MNUALLSPECIES");
    close_popups();
    for (ui::TwoColumnCombo *c : {w->CBOSPECIES, w->CBOSITE_NAME, w->CBOMAJOR}) {
        c->setListIndex(0);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Escape);
        close_popups();
    }
    EXPECT_EQ(w->CBOSPECIES->ListIndex(), -1);
    EXPECT_EQ(w->CBOSITE_NAME->ListIndex(), -1);
    EXPECT_EQ(w->CBOMAJOR->ListIndex(), 0); // the major area stays
    w->CMDCANCEL_Click();

    choose("MNUCHECK2");
    close_popups();
    w->CBOSTATE->setListIndex(3);
    QTest::keyClick(w->CBOSTATE, Qt::Key_Escape);
    EXPECT_EQ(w->CBOSTATE->ListIndex(), -1);
    close_popups();
    w->CMDCANCEL_Click();

    // The remarks search then runs over all species.
    choose("MNUQREMARKS");
    w->CBOSPECIES->setListIndex(1);
    w->CBOSPECIES->setFocus();
    QTest::keyClick(w->CBOSPECIES, Qt::Key_Escape);
    EXPECT_EQ(w->CBOSPECIES->ListIndex(), -1);
    close_popups();
}

TEST_F(PanelKeys, HomeAndEndReachTheFirstAndLastCensusDate)
{
    open_shown();
    choose("MNUCENSUS1");
    QTest::keyClick(w->CBODATE, Qt::Key_End);
    EXPECT_EQ(w->CBODATE->Text(), "11/30/2024");
    QTest::keyClick(w->CBODATE, Qt::Key_Home);
    EXPECT_EQ(w->CBODATE->Text(), "1/9/2021");
    EXPECT_EQ(w->CBODATE->ListIndex(), 0);
    // With Shift held the keys are the edit's own.
    QTest::keyClick(w->CBODATE, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(w->CBODATE->ListIndex(), 0);
    w->CMDCANCEL_Click();
    w->Unload();

    exec("DELETE FROM SIGHTING; DELETE FROM DOCUMENTATION; DELETE FROM CENSUS");
    open_shown();
    choose("MNUCENSUS1");
    QTest::keyClick(w->CBODATE, Qt::Key_End);
    EXPECT_EQ(w->CBODATE->ListIndex(), -1);
    EXPECT_TRUE(w->CBODATE->Text().isEmpty());
}

TEST_F(PanelKeys, EveryChooserButTheDateChooserOpensOnFocus)
{
    open_shown();
    choose("MNUSITELIST2"); // first focus: the date chooser
    QCoreApplication::processEvents(); // where a list opens on focus, it opens queued
    EXPECT_FALSE(w->CBODATE->isDroppedDown());
    w->CBOSITE_NAME->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->CBOSITE_NAME->isDroppedDown(); }));
    close_popups();
    w->CMDCANCEL_Click();

    choose("MNUMAX"); // the preparation's first focus opens the list too
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->CBOSPECIES->isDroppedDown(); }));
    close_popups();
}

// A message box as a desktop shows one: its own window takes the activation while it is
// up. A window manager gives the reports window its activation back, through the event loop,
// after the box has returned; without one nothing does.
class WindowedMessages : public ui::Dialogs
{
public:
    WindowedMessages(ScriptedDialogs &answers, QWidget *owner, bool windowManager)
        : answers_(answers), owner_(owner), windowManager_(windowManager)
    {
        box_.resize(200, 80);
    }
    int msgBox(const QString &text, int style, const QString &title) override
    {
        box_.show();
        box_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box_));
        const int result = answers_.msgBox(text, style, title);
        box_.hide();
        if (windowManager_)
            owner_->activateWindow();
        return result;
    }
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        return answers_.inputBox(prompt, title, defaultText);
    }
    std::optional<QString> inputBoxOrCancel(const QString &prompt, const QString &title,
                                            const QString &defaultText) override
    {
        return answers_.inputBoxOrCancel(prompt, title, defaultText);
    }
    void beep() override { answers_.beep(); }
    QString openFile(const ui::FileDialogRequest &request) override { return answers_.openFile(request); }
    QString saveFile(const ui::FileDialogRequest &request) override { return answers_.saveFile(request); }

private:
    ScriptedDialogs &answers_;
    QWidget *owner_;
    bool windowManager_;
    QWidget box_;
};

// The chooser a refused Run names, or the first input after "no records", opens as it does
// when reached any other way, though the focus reaches it only with the window's activation
// after the message, with a window manager or without one.
TEST_F(PanelKeys, TheChooserNamedAfterAMessageOpens)
{
    const struct
    {
        const char *code;
        const char *choice; // the row chosen before Run; none for a refused Run
        const char *message;
        ui::TwoColumnCombo *FRMREPORTSMENU::*chooser;
    } runs[] = {
        {"CHECKL", nullptr, "A State or Province must first be selected.", &FRMREPORTSMENU::CBOSTATE},
        {"SPECMIN2", nullptr, "A Minor Area must first be selected.", &FRMREPORTSMENU::CBOMAJOR},
        {"CONTINENT", "Africa", "No records match search criteria.", &FRMREPORTSMENU::CBOCOUNTRY},
        {"MAX", "Wood Duck", "No records match search criteria.", &FRMREPORTSMENU::CBOSPECIES},
    };
    // A continent without sightings; a species never seen.
    exec("INSERT INTO CONTINENT VALUES ('AF', 'Africa');"
         "INSERT INTO COUNTRY VALUES ('KEN', 'AF', 'Kenya');"
         "DELETE FROM SIGHTING WHERE SPECIES_ID = 3");
    open_shown();
    for (const bool windowManager : {true, false}) {
        struct Installed
        {
            std::unique_ptr<ui::Dialogs> before;
            ~Installed() { ui::install_dialogs(std::move(before)); }
        } windowed{ui::install_dialogs(std::make_unique<WindowedMessages>(dialogs(), w, windowManager))};
        for (const auto &r : runs) {
            SCOPED_TRACE(std::string(r.code) + (windowManager ? " with a window manager" : " without one"));
            choose_code(r.code);
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }));
            close_popups();
            ui::TwoColumnCombo *chooser = w->*r.chooser;
            if (r.choice) {
                ASSERT_GE(chooser->SearchAndSelect(QString::fromLatin1(r.choice)), 0);
            }
            dialogs().expect(r.message, ui::vbOK);
            QTest::mouseClick(w->CMDRUN, Qt::LeftButton);
            EXPECT_EQ(dialogs().last().text, r.message);
            EXPECT_TRUE(QTest::qWaitFor([&] { return chooser->isDroppedDown(); }));
            EXPECT_TRUE(w->isActiveWindow());
            EXPECT_EQ(focused(), chooser);
            close_popups();
            w->CMDCANCEL_Click();
        }
    }
}

} // namespace
