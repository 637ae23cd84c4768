#pragma once
// The reports window: the one place where reports are chosen and run. Its four menus come
// from the report catalogue (report_catalogue.h); a report's entry shows the selection panel
// (SETUP_REPORT), Run checks the inputs and calls the report's generator, which writes through
// the report output (output/report_output.h) to a screen list of this window, a report file
// or the printer. Cancel and Esc on a screen list bring back the idle window; Exit returns to
// the main menu.
//
// The main menu opens it by name ("FRMREPORTSMENU", see ui/form.h).

#include "output/report_output.h"
#include "reports/report_catalogue.h"
#include "ui/form.h"

#include <QHash>
#include <QString>
#include <array>
#include <initializer_list>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace ui {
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
    void SETUP_REPORT();
    // One check of the catalogue; sets SELECTION_OK.
    void run_check(Check check);
    void SET_REPORT_CAPTION();
    void OPTOUTPUT_Click(int index);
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
    void grid_add(const QString &tabJoinedRow) override;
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
    QLineEdit *TXTDATE1 = nullptr;
    QLabel *LBLDATE2 = nullptr;
    QLineEdit *TXTDATE2 = nullptr;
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
    void set_menus_enabled(bool enabled);
    void show_inputs(const ReportEntry &entry);
    void show_destinations(unsigned destinations, const QString &preset);
    void return_to_main_menu();

    bool running_ = false;
};

} // namespace reports
