#pragma once
// The reports window: the one place where reports are chosen and run. Its four menus come
// from the report catalogue (report_catalogue.h); a report's entry shows the selection panel
// (SETUP_REPORT), Run checks the inputs and calls the report's generator, which writes through
// the report output (output/report_output.h) to a screen list of this window, a report file
// or the printer. Cancel and Esc on a screen list bring back the idle window; Exit returns to
// the main menu.
//
// The main menu opens it by name (data/window_names.h, registered in reports_forms.cpp).

#include "output/report_output.h"
#include "reports/report_catalogue.h"
#include "ui/form.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <array>
#include <initializer_list>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace ui {
class BoundTextBox;
class GridList;
class ListBox;
class TwoColumnCombo;
} // namespace ui

namespace reports {

class FRMREPORTSMENU : public ui::Form, public output::ScreenLists
{
    Q_OBJECT
public:
    explicit FRMREPORTSMENU(QWidget *parent = nullptr);
    ~FRMREPORTSMENU() override;

    // ---- Events and procedures -----------------------------------------------------------
    void CMDEXIT_Click();
    void CMDCANCEL_Click();
    void CMDRUN_Click();
    // What Run does once the generator returned: keep a screen list, reset, or keep the panel.
    void RUN_EPILOGUE();
    // A menu entry with a report code.
    void choose_report(const QString &code);
    void SET_REPORT_CAPTION();

    // ---- The selection panel (selection_panel.cpp) ---------------------------------------
    void SETUP_REPORT();
    void SETUP_DETAIL_FILTERS();
    void SET_BACKCOLOR(const QColor &colour, std::initializer_list<QWidget *> controls);
    void OPTOUTPUT_Click(int index);
    // The minor areas of the major area chosen in CBOMINOR's neighbour CBOMAJOR.
    void FILL_MINOR_AREAS();
    // Switches the species chooser between every species and the default list.
    void MNUINVOKE_Click();

    // ---- The input checks (selection_checks.cpp); each sets SELECTION_OK ------------------
    void run_check(Check check);
    // Reads the optional choosers of the report into the selection; each filter the report
    // offers is cleared first, so nothing carries over from an earlier run.
    void read_optional_choosers();
    void CHECK_DATE();
    void CHECK_DATE_RANGE();
    void CHECK_STATE();
    void CHECK_DOC_RECORD();
    void CHECK_FAMILY();
    void CHECK_COUNTRY();
    void CHECK_MAJOR_AREA();
    void CHECK_MINOR_AREA();
    void CHECK_SITE();
    void CHECK_SPECIES();
    void CHECK_MONTH();
    // The codes whose two date boxes take years.
    static bool is_year_code(const QString &code);

    // ---- The panel's keyboard (panel_keys.cpp) ---------------------------------------------
    // The typed character to use, or 0 to drop it (with a beep); text is what the box holds.
    static int DATE_KEY_FILTER(int key, const QString &text);
    static int YEAR_KEY_FILTER(int key, const QString &text);

    // An entry of the "&BASIC" menu that runs at once from the idle window (a list file, a
    // total): the wait label and a disabled Exit while it works.
    void run_at_once(AtOnce run);
    // "All Locations Included": the year-to-date total of every location.
    void MNUYTDNOW_Click();
    void DISABLE_EXIT();
    void ENABLE_EXIT();
    void SHOW_WAIT();
    void FOCUS_EXIT();
    void SET_CONTROLS_VISIBLE(bool visible, std::initializer_list<QWidget *> controls);
    void END_REPORT();
    void ESCAPE_GRID_LIST();
    void ESCAPE_PLAIN_LIST();

    // output::ScreenLists
    void PREPARE_SCREEN_LIST() override;
    void plain_title(const QString &title) override;
    void plain_add(const QString &item) override;
    void plain_show() override;
    void CLOSE_PLAIN_LIST() override;
    void grid_setup(const QString &title, const std::vector<output::GridColumn> &columns) override;
    void grid_add(const QStringList &tabJoinedRows) override;
    void grid_show() override;
    void CLOSE_GRID_LIST() override;

    // ---- Window state ----------------------------------------------------------------------
    QString REPORT_CODE;
    bool SELECTION_OK = false;
    // The values the checks store and the generators read.
    Selection selection;
    // A run is going on: Run, Cancel and the menus stay disabled until it ends.
    bool running() const { return running_; }

    // ---- Controls ----------------------------------------------------------------------------
    QPushButton *CMDRUN = nullptr;
    QPushButton *CMDCANCEL = nullptr;
    QPushButton *CMDEXIT = nullptr;
    QLabel *LBLREPNAME = nullptr;
    QLabel *LBLWAIT = nullptr;
    QLabel *LBLPRINT = nullptr;
    std::array<QRadioButton *, 3> OPTOUTPUT{};
    ui::GridList *LSTREP = nullptr;
    ui::ListBox *LSTREP1 = nullptr;
    QLabel *LBLREP = nullptr;

    QLabel *LBLDATE1 = nullptr;
    ui::BoundTextBox *TXTDATE1 = nullptr;
    QLabel *LBLDATE2 = nullptr;
    ui::BoundTextBox *TXTDATE2 = nullptr;
    QLabel *LBLDATE = nullptr;
    QLabel *LBLMONTH = nullptr;
    ui::TwoColumnCombo *CBODATE = nullptr;
    ui::TwoColumnCombo *CBOMONTH = nullptr;
    QLabel *LBLSITE_NAME = nullptr;
    ui::TwoColumnCombo *CBOSITE_NAME = nullptr;
    QLabel *LBLCOUNTRY = nullptr;
    ui::TwoColumnCombo *CBOCOUNTRY = nullptr;
    QLabel *LBLMAJOR = nullptr;
    QLabel *LBLMINOR = nullptr;
    ui::TwoColumnCombo *CBOSTATE = nullptr;
    ui::TwoColumnCombo *CBOMAJOR = nullptr;
    ui::TwoColumnCombo *CBOMINOR = nullptr;
    QLabel *LBLSPECIES = nullptr;
    QLabel *LBLFAMILY = nullptr;
    QLabel *LBLDOC = nullptr;
    ui::TwoColumnCombo *CBOSPECIES = nullptr;
    ui::TwoColumnCombo *CBOFAMILY = nullptr;
    ui::TwoColumnCombo *CBODOC = nullptr;

    // The four top menus and every entry, by name ("MNUMYLIFELIST", "MNUDAY_LIST(0)" ...).
    std::array<QMenu *, 4> topMenus{};
    QHash<QString, QAction *> MNU;

    // The panel input a catalogue row names.
    QWidget *control(Control c) const;

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build_controls();
    void build_menus();
    void connect_panel_keys();
    // The rows the state and month choosers are made with.
    void fill_fixed_rows();
    // The first preparation's fill of the date, site, species, record, major-area and
    // family choosers; false when it gave up after an error.
    bool fill_choosers();
    // The species of the world list or of the default list, with the note when it is empty.
    void fill_species(bool world);
    void fill_countries(bool continents);
    // CBOMAJOR's choice: the minor areas of the new major area, where the report asks for one.
    void major_area_chosen();
    // Shows a check's refusal: the message, SELECTION_OK false.
    void refuse(const QString &text, const QString &title);
    // A chooser check: the selected row or the refusal.
    int chosen_row(ui::TwoColumnCombo *chooser, const QString &message);
    // Enter: the focus to the first shown control of the list; false when none is shown.
    bool focus_first_shown(const std::vector<QWidget *> &controls);
    // The focus to an input just after a message box: a chooser opens as when reached any
    // other way, though its window comes back from the message only after this.
    void focus_after_message(QWidget *input);
    void set_menus_enabled(bool enabled);
    void show_inputs(const ReportEntry &entry);
    void show_destinations(unsigned destinations, const QString &preset);
    void return_to_main_menu();

    bool running_ = false;
    // The species chooser holds the list of the last switch (world_list_) or of the first fill.
    bool species_loaded_ = false;
    bool world_list_ = false;
};

} // namespace reports
