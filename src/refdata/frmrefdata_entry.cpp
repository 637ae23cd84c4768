// What the reference-data editor's boxes accept while the user types, where Enter takes the
// caret, the trimming before a save, the codes taken from the drop-down lists, and the same
// typing rules applied once more at save time to text that arrived by pasting.

#include "refdata/frmrefdata.h"

#include "data/brelmond.h"
#include "refdata/ref_tables.h"
#include "ui/bound_label.h"
#include "ui/bound_text_box.h"
#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/two_column_combo.h"

#include <QLabel>

namespace refdata {

using namespace BRELMOND;

namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

void refuse(int &KeyAscii)
{
    KeyAscii = 0;
    ui::Beep();
}

// The rules every box applies first. True when the key was dealt with here.
bool common_rules(int &KeyAscii, const std::function<void()> &onEnter)
{
    if (KeyAscii == kEnter) {
        KeyAscii = 0;
        onEnter();
        return true;
    }
    if (KeyAscii == kBackspace)
        return true;
    if (KeyAscii == '*') {
        refuse(KeyAscii);
        return true;
    }
    // Other control keys (Esc) type nothing; the rule table is about characters.
    return KeyAscii < 32;
}

// A sequence number: digits and at most one point.
bool is_sequence_number(const QString &text)
{
    if (text.count(QLatin1Char('.')) > 1)
        return false;
    for (QChar c : text) {
        if (!c.isDigit() && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

bool all_digits(const QString &text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Writes a box's text only when it differs, so an untouched box stays unchanged.
void rewrite(ui::BoundTextBox *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

} // namespace

// ---- Typing ------------------------------------------------------------------------------------

void FRMREFDATA::TXT1_KeyPress(int &KeyAscii)
{
    const QString &t = CURRENT_TABLE;
    const bool isAdding = adding();
    const auto onEnter = [&] {
        if (is_code_keyed(t) || t == QLatin1String("SPECIES"))
            TXT2->setFocus();
        else if (isAdding) // list members, major and minor areas: on to the parent list
            CBOCOMBO->setFocus();
    };
    if (common_rules(KeyAscii, onEnter))
        return;
    if (is_code_keyed(t)) {
        KeyAscii = QChar(KeyAscii).toUpper().unicode();
    } else if (t == QLatin1String("SPECIES")) {
        // Digits and one point: a second point would make a number the table cannot hold.
        const bool point = KeyAscii == '.';
        if (!is_digit(KeyAscii) && !point)
            refuse(KeyAscii);
        else if (point && TXT1->text().contains(QLatin1Char('.'))
                 && !TXT1->selectedText().contains(QLatin1Char('.')))
            refuse(KeyAscii);
    } else if (t == QLatin1String("SLIST")) {
        if (!is_digit(KeyAscii))
            refuse(KeyAscii);
    }
}

void FRMREFDATA::TXT2_KeyPress(int &KeyAscii)
{
    const QString &t = CURRENT_TABLE;
    const bool isAdding = adding();
    const auto onEnter = [&] {
        if (t == QLatin1String("SPECIES"))
            TXT3->setFocus();
        else if (t == QLatin1String("COUNTRY") && isAdding)
            CBOCOMBO->setFocus();
        else
            REF_RESET_FOCUS();
    };
    if (common_rules(KeyAscii, onEnter))
        return;
    if (t == QLatin1String("SPECIES")) {
        // The life-list box holds one letter, Y or N, whatever was there before.
        const QChar c = QChar(KeyAscii).toUpper();
        if (c == QLatin1Char('Y') || c == QLatin1Char('N')) {
            TXT2->setText(QString(c));
            KeyAscii = 0;
        } else {
            refuse(KeyAscii);
        }
    }
}

void FRMREFDATA::TXT3_KeyPress(int &KeyAscii)
{
    common_rules(KeyAscii, [this] { TXT4->setFocus(); });
}

void FRMREFDATA::TXT4_KeyPress(int &KeyAscii)
{
    const bool isAdding = adding();
    common_rules(KeyAscii, [&] {
        if (isAdding)
            CBOCOMBO->setFocus();
        else
            TXT1->setFocus();
    });
}

void FRMREFDATA::TXT1_LostFocus()
{
    if (CURRENT_TABLE == QLatin1String("SLIST"))
        SHOW_SPECIES_NAME();
}

void FRMREFDATA::CBOCOMBO_KeyDown(int &KeyCode, int)
{
    if (KeyCode == ui::vbKeyReturn) {
        if (has_type_list(CURRENT_TABLE))
            CBOCOMBO1->setFocus();
        else
            REF_RESET_FOCUS();
    } else if (KeyCode == ui::vbKeyEscape) {
        CBOCOMBO->setListIndex(-1);
    }
}

void FRMREFDATA::CBOCOMBO1_KeyDown(int &KeyCode, int)
{
    if (KeyCode == ui::vbKeyReturn)
        REF_RESET_FOCUS();
    else if (KeyCode == ui::vbKeyEscape)
        CBOCOMBO1->setListIndex(-1);
}

// ---- Before a save ---------------------------------------------------------------------------

void FRMREFDATA::TRIM_FIELDS()
{
    const QString &t = CURRENT_TABLE;
    rewrite(TXT1, TXT1->text().trimmed());
    if (is_code_keyed(t) || t == QLatin1String("SPECIES"))
        rewrite(TXT2, TXT2->text().trimmed());
    if (t == QLatin1String("SPECIES")) {
        rewrite(TXT3, TXT3->text().trimmed());
        rewrite(TXT4, TXT4->text().trimmed());
    }
}

void FRMREFDATA::TAKE_LIST_CODE() { LBL1->setText(CBOCOMBO->ColumnText(ui::TwoColumnCombo::KeyColumn)); }

void FRMREFDATA::TAKE_TYPE_CODE()
{
    LBL2->setCaption(CBOCOMBO1->ColumnText(ui::TwoColumnCombo::KeyColumn));
}

bool FRMREFDATA::pasted_value_refused()
{
    const QString &t = CURRENT_TABLE;
    const TableMode *mode = table_mode(t);
    if (!mode)
        return false;
    const std::array<ui::BoundTextBox *, 4> boxes{TXT1, TXT2, TXT3, TXT4};
    const std::array<QLabel *, 4> captions{LBLFIELD1, LBLFIELD2, LBLFIELD3, LBLFIELD4};
    const std::array<int, 4> limits{TXT1_MAX_LEN, TXT2_MAX_LEN, TXT3_MAX_LEN, TXT4_MAX_LEN};

    // What typing would have done to a code and to the life-list letter.
    if (is_code_keyed(t))
        rewrite(TXT1, TXT1->text().toUpper());
    if (t == QLatin1String("SPECIES"))
        rewrite(TXT2, TXT2->text().toUpper());

    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!mode->boxes[i].field)
            continue;
        const QString text = boxes[i]->text();
        QString rule;
        if (text.contains(QLatin1Char('*')))
            rule = QStringLiteral("no asterisks");
        else if (limits[i] > 0 && text.length() > limits[i])
            rule = QStringLiteral("at most %1 characters").arg(limits[i]);
        else if (t == QLatin1String("SPECIES") && i == 0 && !is_sequence_number(text))
            rule = QStringLiteral("digits and one decimal point only");
        else if (t == QLatin1String("SPECIES") && i == 1 && text != QLatin1String("Y")
                 && text != QLatin1String("N"))
            rule = QStringLiteral("Y or N only");
        else if (t == QLatin1String("SLIST") && i == 0 && !all_digits(text))
            rule = QStringLiteral("digits only");
        if (rule.isEmpty())
            continue;
        QString name = captions[i]->text();
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        ui::MsgBox(QStringLiteral("The entry for ") + name + QStringLiteral(" is not valid (") + rule
                       + QStringLiteral(").  Please correct it before this record can be saved."),
                   ui::vbCritical, QStringLiteral("INVALID ENTRY"));
        return true;
    }
    return false;
}

} // namespace refdata
