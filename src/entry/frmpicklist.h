#pragma once
// The species pick list: after a new census the user marks the species seen on the default
// list (or the life list), optionally first choosing the minor area of the site, and OK
// writes one sighting per marked species, asking on the way whether a first sighting goes
// on the life list and how many birds were seen. It works on the census window's open
// database and hands on to the observation window.

#include "ui/form.h"

#include "basic_error.h"

#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ui {
class ListBox;
class TwoColumnCombo;
} // namespace ui

namespace entry {

class FRMPICKLIST : public ui::Form
{
    Q_OBJECT
public:
    explicit FRMPICKLIST(QWidget *parent = nullptr);
    ~FRMPICKLIST() override;

    // Loads and shows a pick list over the rows of REPORT_RS; false when it did not load.
    static bool open();
    // The loaded pick list, or none.
    static FRMPICKLIST *instance();

    // ---- Controls ----------------------------------------------------------------------------
    QLabel *LBLDATE = nullptr;
    QLabel *LBLMINOR_AREA = nullptr;
    ui::TwoColumnCombo *CBOMINOR_AREA = nullptr;
    QLabel *Label2 = nullptr;
    ui::ListBox *LSTSPECNAME = nullptr;
    QCheckBox *CHKPROMPT = nullptr;
    QPushButton *CMDOK = nullptr;
    QPushButton *CMDEXIT = nullptr;

    // ---- Event handlers and procedures -------------------------------------------------------
    void CMDOK_Click();
    void CMDEXIT_Click();
    void CHKPROMPT_Click();
    void FILL_SPECIES_LIST();
    void ADD_SELECTED_SPECIES();
    void ADD_SIGHTING();
    void OPEN_OBSERVATION_FORM();
    // Reports an engine error of the writes; the pick list goes on with the next species.
    void PICKLIST_ERROR(const basic::Error &err);

    // The window's variables.
    int PICK_MINOR_AREA_ID = 0;
    int PICK_SPECIES_ID = 0;
    int PICK_NUMBER = 0;

protected:
    bool Form_Load() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build_window();
    void fill_minor_areas();
    // Life-list question, number prompt and write for one marked species.
    void add_species(int row);

    // The site's only minor area, when the site lies in one (the list stays hidden).
    int singleMinorAreaId_ = 0;
};

} // namespace entry
