// The selection panel from the keyboard: the choosers drop open on focus (all but the date
// chooser), Enter moves on to the next shown input, Esc drops an optional choice, Home and
// End reach the first and last census date, and the date boxes take only what a date (or,
// for the per-year reports, a year) can hold.

#include "reports/frmreportsmenu.h"

#include "sys/basic_text.h"
#include "ui/bound_text_box.h"
#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/two_column_combo.h"

namespace reports {

namespace {

bool is_digit(int key)
{
    return key >= '0' && key <= '9';
}

int drop(int)
{
    ui::Beep();
    return 0;
}

} // namespace

int FRMREPORTSMENU::DATE_KEY_FILTER(int key, const QString &text)
{
    if (key == ui::vbKeyBack)
        return key;
    if ((is_digit(key) || key == '/') && sys::RTrim(text).size() < 10)
        return key;
    return drop(key);
}

int FRMREPORTSMENU::YEAR_KEY_FILTER(int key, const QString &text)
{
    if (key == ui::vbKeyBack)
        return key;
    if (is_digit(key) && text.trimmed().size() < 4)
        return key;
    return drop(key);
}

bool FRMREPORTSMENU::focus_first_shown(const std::vector<QWidget *> &controls)
{
    for (QWidget *w : controls) {
        if (ui::visible(w)) {
            w->setFocus();
            return true;
        }
    }
    return false;
}

void FRMREPORTSMENU::connect_panel_keys()
{
    using ui::TwoColumnCombo;
    const auto enter = [](int key) { return key == ui::vbKeyReturn; };

    // The date chooser is typed into: it opens only when asked.
    CBODATE->setDropDownOnFocus(false);
    connect(CBODATE, &TwoColumnCombo::KeyDown, this, [this](int &key, int shift) {
        if ((key != ui::vbKeyHome && key != ui::vbKeyEnd) || shift != 0 || CBODATE->ListCount() == 0)
            return;
        CBODATE->setListIndex(key == ui::vbKeyHome ? 0 : CBODATE->ListCount() - 1);
        key = 0;
    });
    connect(CBODATE, &TwoColumnCombo::KeyPress, this, [this, enter](int &key) {
        if (enter(key))
            focus_first_shown({CBOSITE_NAME, CBOMAJOR});
        else
            key = DATE_KEY_FILTER(key, CBODATE->Text());
    });

    for (ui::BoundTextBox *box : {TXTDATE1, TXTDATE2}) {
        connect(box, &ui::BoundTextBox::KeyPress, this, [this, box, enter](int &key) {
            if (enter(key)) {
                key = 0;
                if (box == TXTDATE1)
                    focus_first_shown({TXTDATE2});
                else if (!focus_first_shown({CBOMONTH, CBOSITE_NAME, CBOMAJOR, CBOSPECIES}))
                    TXTDATE1->setFocus();
                return;
            }
            key = is_year_code(REPORT_CODE) ? YEAR_KEY_FILTER(key, box->text())
                                            : DATE_KEY_FILTER(key, box->text());
        });
    }

    connect(CBOMAJOR, &TwoColumnCombo::KeyPress, this, [this, enter](int &key) {
        if (enter(key))
            focus_first_shown({CBOMINOR, CBOSPECIES, TXTDATE1, CBODATE});
    });
    connect(CBOMAJOR, &TwoColumnCombo::SelChange, this, &FRMREPORTSMENU::major_area_chosen);

    // Enter (key down) and, where an optional choice can be dropped again, Esc.
    struct KeyDownRule
    {
        TwoColumnCombo *chooser;
        std::vector<QWidget *> next; // empty: Enter does nothing
        bool escapeClears;
    };
    const KeyDownRule rules[] = {
        {CBOMONTH, {CBOSITE_NAME}, false},
        {CBOSITE_NAME, {CBOMAJOR, CBODATE}, true},
        {CBOMINOR, {CBOSPECIES, CBOFAMILY, TXTDATE1, CBODATE, CBOMAJOR}, true},
        {CBOSPECIES, {TXTDATE1}, true},
        {CBOFAMILY, {TXTDATE1}, false},
        {CBOSTATE, {}, true},
    };
    for (const KeyDownRule &rule : rules) {
        connect(rule.chooser, &TwoColumnCombo::KeyDown, this, [this, rule](int &key, int) {
            if (key == ui::vbKeyReturn)
                focus_first_shown(rule.next);
            else if (key == ui::vbKeyEscape && rule.escapeClears) {
                rule.chooser->setListIndex(-1);
            }
        });
    }
}

} // namespace reports
