#pragma once
// The rare-bird documentation window: one DOCUMENTATION record per rare sighting (species,
// date and nineteen descriptive texts), opened by the observation window's F4 on the record
// of its current species and census date, or on a new record filled with that species, that
// date and the observer's identity. Exit shows the observation window again as it was left.
// Editing follows the data windows' shared protocol; this class supplies its steps. The
// boxes are made from the field table (doc_fields.h); F12 in a dark blue box opens the
// long-field editor (frmdocfieldeditor.h).
//
// The observation window reaches it by name (data/window_names.h, registered in
// documentation_forms.cpp) and calls FORMLOAD2 through windows::DocumentationLink; it reads
// that window through windows::ObservationLink.

#include "ui/form.h"
#include "data/editing_protocol.h"
#include "data/window_links.h"

#include <QString>
#include <array>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QWidget;

namespace ui {
class BoundControl;
class BoundMemoBox;
class BoundTextBox;
class DataControl;
} // namespace ui

namespace documentation {

struct DocField;

class FRMDOCUMENTATION : public ui::Form,
                         public data::RecordsMenuItems,
                         public windows::DocumentationLink,
                         private data::EditingProtocol
{
    Q_OBJECT
public:
    explicit FRMDOCUMENTATION(QWidget *parent = nullptr);
    ~FRMDOCUMENTATION() override;

    // The loaded documentation window, or none.
    static FRMDOCUMENTATION *instance();

    // Shows the record of the observation window's current species on CURRENT_CENSUS_DATE,
    // or starts a new one filled with them and the observer's identity.
    void FORMLOAD2() override;
    // Writes the current record's date into the date box as M/D/YYYY, unchanged.
    void FORMATDOCDATE();
    // The species name beside the code box.
    void SHOW_DOC_SPECIES_NAME();

    // ---- Controls ----------------------------------------------------------------------------
    ui::BoundTextBox *TXTAOU = nullptr;
    ui::BoundTextBox *TXTDATE = nullptr;
    ui::BoundTextBox *TXTDATE_RANGE = nullptr;
    ui::BoundTextBox *TXTNUMBER_AGE_SEX = nullptr;
    ui::BoundMemoBox *TXTLOCATION = nullptr;
    ui::BoundTextBox *TXTTIME_FOUND = nullptr;
    ui::BoundTextBox *TXTDURATION = nullptr;
    ui::BoundMemoBox *TXTHABITAT = nullptr;
    ui::BoundMemoBox *TXTDESCRIPTION = nullptr;
    ui::BoundMemoBox *TXTVOCAL_BEHAVIOR = nullptr;
    ui::BoundMemoBox *TXTSIMILAR_SPECIES = nullptr;
    ui::BoundMemoBox *TXTOTHER_OBS = nullptr;
    ui::BoundMemoBox *TXTEXPERIENCE = nullptr;
    ui::BoundMemoBox *TXTREFERENCES = nullptr;
    ui::BoundTextBox *TXTOPTICS = nullptr;
    ui::BoundTextBox *TXTDISTANCE = nullptr;
    ui::BoundMemoBox *TXTLIGHT_WEATHER = nullptr;
    ui::BoundTextBox *TXTNAME = nullptr;
    ui::BoundTextBox *TXTPHONE = nullptr;
    ui::BoundMemoBox *TXTADDRESS = nullptr;
    ui::BoundTextBox *TXTE_MAIL = nullptr;
    QLabel *LBLSNAME = nullptr;
    QLabel *Label15 = nullptr;
    ui::DataControl *DTADOC = nullptr;
    QPushButton *CMDADDNEW = nullptr;
    QPushButton *CMDFIND = nullptr;
    QPushButton *CMDSAVE = nullptr;
    QPushButton *CMDDELETE = nullptr;
    QPushButton *CMDEXIT = nullptr;

    // "Print This Record" (Ctrl+P) in the RECORDS menu: disabled while a record is being added.
    QAction *MNUPRINT = nullptr;
    QAction *MNUUSERSETTINGS = nullptr;

    // ---- Form variables ----------------------------------------------------------------------
    // The observer identity as last read from the settings.
    QString DOC_OBSERVER_NAME;
    QString DOC_OBSERVER_ADDRESS;
    QString DOC_OBSERVER_PHONE;
    QString DOC_OBSERVER_EMAIL;
    // The last date check had to rebuild the year.
    bool DOC_DATE_REBUILT = false;

    // ---- Commands ----------------------------------------------------------------------------
    void CMDADDNEW_Click() { AddNew(); }
    void CMDSAVE_Click() { Save(); }
    void CMDDELETE_Click() { DeleteRecord(); }
    void CMDFIND_Click() { Find(); }
    void CMDEXIT_Click() { Exit(); }
    void MNUABANDON_Click() { Abandon(); }
    void MNUNEXT_Click(int Index) { NextRecord(Index); }
    void MNUUSERSETTINGS_Click();
    // Prints the saved record on display (docform/doc_printer.h); refused while it has changes.
    void MNUPRINT_Click();

    // ---- Procedures --------------------------------------------------------------------------
    void CHECK_DOC_CHANGES() { check_changes(); }
    void SHOW_DOC_MODE() { show_mode(); }
    void DOC_ERROR(int number, const QString &text) { report_error(number, text); }
    void TRIM_DOC_FIELDS();
    // The save-time checks; the first that fails shows its message and leaves
    // RECORD_CHANGED true.
    void VALIDATE_DOCUMENTATION();
    void GET_OBSERVER_SETTINGS();
    void FILL_OBSERVER_INFO();

    int edit_mode() const { return data::EditingProtocol::edit_mode(); }
    bool adding() const { return data::EditingProtocol::adding(); }

protected:
    bool Form_Load() override;
    void Form_Unload() override;

    // ---- Window steps of the editing protocol ------------------------------------------------
    bool record_changed() override; // the test of CHECK_DOC_CHANGES
    void trim_fields() override { TRIM_DOC_FIELDS(); }
    bool validate_fields() override;
    bool nothing_changed_by_own_test() override;
    void new_record_defaults(data::NewRow why) override;
    void reposition() override;
    void show_mode_extras(bool adding) override;
    void focus() override;
    void leave_window() override;
    void Find() override;

private:
    // One box of the field table: a one-line box or a multi-line one.
    struct Box
    {
        const DocField *field;
        ui::BoundTextBox *line;
        ui::BoundMemoBox *memo;
        QWidget *widget() const;
        ui::BoundControl *bound() const;
        QString text() const;
        void setText(const QString &text) const;
    };

    void build_window();
    void build_menus();
    void connect_keys(const Box &box);
    // F12 in a dark blue box: the long-field editor, modal; its text comes back into the box.
    void edit_long_field(const Box &box);
    const Box &box(const char *name) const;
    // The species of the observation window's current row; 0 when there is none.
    static int observation_species();

    std::vector<Box> boxes_; // in the field table's order
};

} // namespace documentation
