/*
 * Shows the species pick list for the current census and turns the user's picks into SIGHTING
 * rows. Load labels the window with the census date and site name, offers the site's minor areas
 * only when SITE_LOCATION_RS holds more than one row for the site, and copies the species from
 * REPORT_RS, which it then closes. OK writes one sighting per marked species for the chosen or
 * single minor area, passing values through the shared PICK_ globals. It then either lets the user
 * pick another unused area or hands over to the observation window. Exit returns to the census
 * window, and both paths unload the pick list.
 */
#include "entry/frmpicklist.h"

#include "ui/layout.h"
#include "data/brelmond.h"
#include "data/services.h"
#include "entry/entry_queries.h"
#include "entry/entry_windows.h"
#include "entry/frmcensusdata.h"
#include "entry/frmsightingdata.h"
#include "sys/basic_text.h"
#include "ui/dialogs.h"
#include "ui/help_window.h"
#include "ui/keys.h"
#include "ui/list_box.h"
#include "ui/palette.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace entry {

using namespace BRELMOND;

namespace {

// One pick list at a time, found by its name while it is loaded.
const QString kWindowName = QStringLiteral("FRMPICKLIST");

// Site ids match regardless of case, so "ab1" and "AB1" count as the same site.
bool same_site(const QString &siteId)
{
    return siteId.compare(CURRENT_SITE_ID, Qt::CaseInsensitive) == 0;
}

// SITE_LOCATION_RS stands on a row of the current census's site.
bool on_current_site()
{
    // Eof is tested first so Field is never read past the last row; the site test stops the walks
    // below at the first row of another site.
    return !SITE_LOCATION_RS->Eof() && same_site(SITE_LOCATION_RS->Field(QStringLiteral("SITE_ID")).toString());
}

// A field of the row a table seek found, or the empty text when it found none.
QString sought(const RecordsetPtr &rs, const QVariant &key, const QString &field)
{
    // Seek with "=" uses the table's current index; a missing row gives an empty string rather
    // than an error, so a minor area without a type or major area is still listed.
    rs->Seek(QStringLiteral("="), key);
    return rs->NoMatch() ? QString() : rs->Field(field).toString();
}

} // namespace

// The name passed to ui::Form is what instance() finds the window by; the widgets are built before
// the connects below use them.
FRMPICKLIST::FRMPICKLIST(QWidget *parent) : ui::Form(kWindowName, parent)
{
    setObjectName(QStringLiteral("FRMPICKLIST"));
    setWindowTitle(QStringLiteral("TORVEL Brelmonde: Species Pick List Form"));
    // Fixed border, no minimise, maximise or close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    build_window();

    connect(CMDOK, &QPushButton::clicked, this, [this] { CMDOK_Click(); });
    connect(CMDEXIT, &QPushButton::clicked, this, [this] { CMDEXIT_Click(); });
    connect(CHKPROMPT, &QCheckBox::toggled, this, [this] { CHKPROMPT_Click(); });
    pass_window_shortcuts(CBOMINOR_AREA);
    // Escape in the area combo clears its choice, so OK refuses until another area is picked.
    connect(CBOMINOR_AREA, &ui::TwoColumnCombo::KeyDown, this, [this](int &KeyCode, int) {
        if (KeyCode == ui::vbKeyEscape)
            CBOMINOR_AREA->setListIndex(-1);
    });
}

FRMPICKLIST::~FRMPICKLIST() = default;

void FRMPICKLIST::build_window()
{
    auto *client = new QWidget(this);
    fill_background(client, ui::palette::DarkBlue);
    client->setFont(ui::form_font(8.25, true));
    setCentralWidget(client);

    const auto white_label = [client](const QString &text) {
        auto *l = new QLabel(text, client);
        ui::set_fore_color(l, Qt::white);
        return l;
    };
    LBLDATE = white_label({});
    LBLDATE->setObjectName(QStringLiteral("LBLDATE"));
    LBLDATE->setAlignment(Qt::AlignCenter);
    QFont big = LBLDATE->font();
    big.setPointSizeF(12);
    LBLDATE->setFont(big);

    LBLMINOR_AREA = white_label(QStringLiteral("Select a Minor Area-->"));
    LBLMINOR_AREA->setObjectName(QStringLiteral("LBLMINOR_AREA"));
    // The area label and combo stay hidden unless fill_minor_areas finds more than one area; CMDOK
    // uses the combo's visibility to tell the two cases apart.
    LBLMINOR_AREA->hide();
    CBOMINOR_AREA = new ui::TwoColumnCombo(client);
    CBOMINOR_AREA->setObjectName(QStringLiteral("CBOMINOR_AREA"));
    // The hidden key column holds the minor area id that CMDOK reads back.
    CBOMINOR_AREA->setKeyColumnHidden(true);
    CBOMINOR_AREA->setHeadersVisible(false);
    CBOMINOR_AREA->setMinimumWidth(ui::twips_to_pixels_x(4800));
    CBOMINOR_AREA->hide();

    Label2 = white_label(QStringLiteral("Pick one or more species from the list below, then press "
                                        "\"OK\" to enter Observation Form:"));
    Label2->setObjectName(QStringLiteral("Label2"));

    LSTSPECNAME = new ui::ListBox(client);
    LSTSPECNAME->setObjectName(QStringLiteral("LSTSPECNAME"));
    LSTSPECNAME->setMultiSelect(ui::ListBox::MultiSelectExtended);
    // Every click marks or unmarks one row and leaves the others as they are.
    LSTSPECNAME->setClickToggles(true);
    LSTSPECNAME->setColumns(3);
    ui::set_back_color(LSTSPECNAME, ui::palette::Cyan);
    ui::set_fore_color(LSTSPECNAME, Qt::black);

    CHKPROMPT = new QCheckBox(QStringLiteral("Prompt for # of Birds Seen"), client);
    CHKPROMPT->setObjectName(QStringLiteral("CHKPROMPT"));
    ui::set_colours(CHKPROMPT, Qt::black, Qt::white);
    // The box itself stays white, so an empty one shows on the black.
    QPalette box = CHKPROMPT->palette();
    box.setColor(QPalette::Base, Qt::white);
    box.setColor(QPalette::Text, Qt::black);
    CHKPROMPT->setPalette(box);

    CMDOK = new QPushButton(QStringLiteral("OK"), client);
    CMDOK->setObjectName(QStringLiteral("CMDOK"));
    CMDEXIT = new QPushButton(QStringLiteral("Exit"), client);
    CMDEXIT->setObjectName(QStringLiteral("CMDEXIT"));
    for (QPushButton *b : {CMDOK, CMDEXIT})
        b->setMinimumWidth(ui::twips_to_pixels_x(1455));

    auto *layout = new QVBoxLayout(client);
    layout->addWidget(LBLDATE);
    auto *areaRow = new QHBoxLayout;
    areaRow->addWidget(LBLMINOR_AREA);
    areaRow->addWidget(CBOMINOR_AREA);
    areaRow->addStretch(1);
    layout->addLayout(areaRow);
    layout->addWidget(Label2);
    // Stretch factor 1 gives the species list all the height the rows above and below leave.
    layout->addWidget(LSTSPECNAME, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CHKPROMPT);
    bottom->addStretch(1);
    bottom->addWidget(CMDOK);
    bottom->addWidget(CMDEXIT);
    layout->addLayout(bottom);
}

void FRMPICKLIST::resizeEvent(QResizeEvent *event)
{
    ui::Form::resizeEvent(event);
    // The species list and its instruction take 95 % of the width.
    if (QLayout *layout = centralWidget()->layout()) {
        // Integer arithmetic gives 2.5 % a side: a 1000-pixel window gets 25-pixel margins, and a
        // 799-pixel one gets 19975 / 1000 = 19.
        const int side = event->size().width() * 25 / 1000;
        layout->setContentsMargins(side, 8, side, 8);
    }
}

bool FRMPICKLIST::open()
{
    // The window is created without a parent and loaded by Show; Show's answer, false when
    // Form_Load refused, goes back to the caller.
    auto *pickList = new FRMPICKLIST;
    return pickList->Show();
}

FRMPICKLIST *FRMPICKLIST::instance()
{
    return ui::find_window<FRMPICKLIST>(kWindowName);
}

// ---- Load -----------------------------------------------------------------------------------------

bool FRMPICKLIST::Form_Load()
{
    ui::set_help_file(HELP_PATH);
    ui::fill_screen(this);
    // The census date as mm/dd/yyyy, two dashes, then the site name with its trailing blanks cut.
    LBLDATE->setText(sys::Format(CURRENT_CENSUS_DATE, QStringLiteral("mm/dd/yyyy")) + QStringLiteral("--")
                     + sys::RTrim(CURRENT_SITE_NAME));
    // The catch closes both record sets whichever step failed, since either may be open at that
    // point.
    try {
        fill_minor_areas();
        FILL_SPECIES_LIST();
    } catch (const dao::DbError &err) {
        close_quietly(MINOR_AREA_TYPE_RS);
        close_quietly(REPORT_RS);
        // Reported as an error of the census window's hand-off.
        if (FRMCENSUSDATA *census = FRMCENSUSDATA::instance())
            census->CENSUS_ERROR(err.number(), err.text());
        else
            show_error_line(err, QStringLiteral("ZUD14"));
        // Answering false makes the load fail, so the pick list is not shown.
        return false;
    }
    // Focus starts on the area combo only when it is shown, so with several areas the user picks
    // one first.
    if (ui::visible(CBOMINOR_AREA))
        CBOMINOR_AREA->setFocus();
    // The box starts from PROMPT_FOR_NUMBER, so the choice carries over from one pick list to the
    // next.
    CHKPROMPT->setChecked(PROMPT_FOR_NUMBER);
    return true;
}

// SITE_LOCATION_RS stands on the site's first row (the hand-off's seek).
void FRMPICKLIST::fill_minor_areas()
{
    // The bookmark lets the peek at the next row return to the site's first row before the areas
    // are walked.
    const dao::Bookmark first = SITE_LOCATION_RS->GetBookmark();
    // Kept for the one-area case, where CMDOK uses it in place of the combo.
    singleMinorAreaId_ = SITE_LOCATION_RS->Field(QStringLiteral("MINOR_AREA_ID")).toInt();
    SITE_LOCATION_RS->MoveNext();
    // A single area when the next row is past the end or belongs to another site: a site with rows
    // for areas 3 and 5 gets the combo, while a site with only area 3 records every sighting under
    // 3.
    const bool oneArea = !on_current_site();
    SITE_LOCATION_RS->SetBookmark(first);
    if (oneArea)
        return;

    // Zero marks that the combo, not this field, supplies the area.
    singleMinorAreaId_ = 0;
    MINOR_AREA_TYPE_RS = BRELMOND::OPEN_SIGHTING_TABLE(QStringLiteral("MINOR_AREA_TYPE"), QStringLiteral("MNTX"));
    CBOMINOR_AREA->Clear();
    while (on_current_site()) {
        const QVariant minorId = SITE_LOCATION_RS->Field(QStringLiteral("MINOR_AREA_ID"));
        MINOR_AREA_RS->Seek(QStringLiteral("="), minorId);
        // Site rows whose minor area is not in MINOR_AREA_RS are left out of the combo.
        if (!MINOR_AREA_RS->NoMatch()) {
            const QString name = MINOR_AREA_RS->Field(QStringLiteral("MIN_AREA_NAME")).toString();
            const QString type = sought(MINOR_AREA_TYPE_RS, MINOR_AREA_RS->Field(QStringLiteral("MIN_TYPE")),
                                        QStringLiteral("TYPE_DESC"));
            const QString major = sought(MAJOR_AREA_RS, MINOR_AREA_RS->Field(QStringLiteral("MAJ_AREA_ID")),
                                         QStringLiteral("MAJ_AREA_NAME"));
            // Shown as "name type, major", with the numeric id in the hidden key column.
            CBOMINOR_AREA->AddRow(name + QLatin1Char(' ') + type + QStringLiteral(", ") + major,
                                  QString::number(minorId.toInt()));
        }
        SITE_LOCATION_RS->MoveNext();
    }
    // The type table is needed only to build these rows.
    close_quietly(MINOR_AREA_TYPE_RS);
    CBOMINOR_AREA->show();
    LBLMINOR_AREA->show();
}

void FRMPICKLIST::FILL_SPECIES_LIST()
{
    LSTSPECNAME->Clear();
    // REPORT_RS is read from its first row and closed once copied, so refilling the list needs the
    // query built again.
    REPORT_RS->MoveFirst();
    while (!REPORT_RS->Eof()) {
        const int id = REPORT_RS->Field(QStringLiteral("SPECIES_ID")).toInt();
        // The key travels as the row's item data; the text only shows it.
        LSTSPECNAME->AddItem(REPORT_RS->Field(QStringLiteral("SPEC_NAME")).toString()
                                 + QStringLiteral("***") + QString::number(id),
                             id);
        REPORT_RS->MoveNext();
    }
    close_quietly(REPORT_RS);
}

// ---- Commands ---------------------------------------------------------------------------------------

void FRMPICKLIST::CHKPROMPT_Click()
{
    // The check box writes straight to the shared flag, so add_species reads the box's state at
    // the moment OK is pressed.
    PROMPT_FOR_NUMBER = CHKPROMPT->isChecked();
}

void FRMPICKLIST::CMDOK_Click()
{
    const bool areaList = ui::visible(CBOMINOR_AREA);
    if (areaList && CBOMINOR_AREA->ListIndex() < 0) {
        ui::MsgBox(QStringLiteral("A Minor Area must first be selected."), ui::vbCritical,
                   QStringLiteral("MISSING KEY VALUE"));
        CBOMINOR_AREA->setFocus();
        return;
    }
    // The area id comes from the combo's hidden key column, or from the single area found at load.
    PICK_MINOR_AREA_ID = areaList ? CBOMINOR_AREA->ColumnText(ui::TwoColumnCombo::KeyColumn).toInt()
                                  : singleMinorAreaId_;
    ADD_SELECTED_SPECIES();
    if (areaList) {
        // Each of the site's areas is used once per pick list.
        CBOMINOR_AREA->RemoveItem(CBOMINOR_AREA->ListIndex());
        // When areas remain and the user answers Yes, the window stays open for the next area;
        // otherwise, including when the last area was just used, the observation window opens.
        if (CBOMINOR_AREA->ListCount() > 0
            && ui::MsgBox(QStringLiteral("Would you like to add sightings for a different Minor "
                                         "Area location at this Site?"),
                          ui::vbYesNo | ui::vbQuestion, QStringLiteral("ADD MORE RECORDS?"))
                   == ui::vbYes) {
            // ADD_SELECTED_SPECIES has already unmarked the rows, so this only moves the cursor
            // back to the top.
            LSTSPECNAME->setListIndex(0);
            CBOMINOR_AREA->setListIndex(-1);
            CBOMINOR_AREA->setText(QString());
            CBOMINOR_AREA->setFocus();
            return;
        }
    }
    OPEN_OBSERVATION_FORM();
}

void FRMPICKLIST::ADD_SELECTED_SPECIES()
{
    try {
        // SIGHTING_RS is opened for each OK and closed after the loop; if it cannot be opened, no
        // species is added.
        SIGHTING_RS = BRELMOND::OPEN_SIGHTING_TABLE(QStringLiteral("SIGHTING"), QStringLiteral("SIGHTINGX"));
    } catch (const dao::DbError &err) {
        PICKLIST_ERROR(err);
        return;
    }
    // In list order, that is in CLO order.
    for (int row = 0; row < LSTSPECNAME->ListCount(); ++row) {
        LSTSPECNAME->setListIndex(row);
        if (!LSTSPECNAME->Selected(row))
            continue;
        add_species(row);
        // Unmarking leaves the list clear for the next area, and this happens even to a species
        // whose count prompt was cancelled.
        LSTSPECNAME->setSelected(row, false);
    }
    close_quietly(SIGHTING_RS);
}

void FRMPICKLIST::add_species(int row)
{
    try {
        // The species id comes from the item data, not from the shown text.
        PICK_SPECIES_ID = LSTSPECNAME->ItemData(row).toInt();
        SPECIES_RS->FindFirst(QStringLiteral("SPECIES_ID = ") + QString::number(PICK_SPECIES_ID));
        // A species not found in SPECIES_RS is skipped without a message.
        if (SPECIES_RS->NoMatch())
            return;
        const QString name = SPECIES_RS->Field(QStringLiteral("SPEC_NAME")).toString();
        // Only an exact "N" raises the question. On Yes the species row is set to "Y", and the
        // life-list count rises by one when that list is showing.
        if (SPECIES_RS->Field(QStringLiteral("LIFER")).toString() == QLatin1String("N")) {
            const QString trimmed = sys::RTrim(name);
            ui::Beep();
            if (ui::MsgBox(QStringLiteral("This may be the first record in the database for ") + trimmed
                               + QStringLiteral(".  Would you like your LIFELIST updated?"),
                           ui::vbYesNo | ui::vbQuestion, QStringLiteral("A LIFER!"))
                == ui::vbYes) {
                SPECIES_RS->Edit();
                SPECIES_RS->SetField(QStringLiteral("LIFER"), QStringLiteral("Y"));
                SPECIES_RS->Update();
                if (LIFE_LIST_SHOWN)
                    ++LIFE_LIST_TOTAL;
            }
        }
        // Without the prompt, every sighting records one bird.
        if (!PROMPT_FOR_NUMBER) {
            PICK_NUMBER = 1;
            ADD_SIGHTING();
            return;
        }
        // The loop repeats until the user gives a count number_seen accepts or gives an empty
        // answer, which skips only this species.
        for (;;) {
            const QString answer = ui::InputBox(QStringLiteral("How many individuals were seen for ")
                                                    + name + QStringLiteral("?"),
                                                QStringLiteral("ENTER NUMBER SEEN"), QStringLiteral("1"));
            if (answer.isEmpty()) {
                ui::MsgBox(QStringLiteral("Record for ") + name + QStringLiteral(" not added."),
                           ui::vbInformation, QStringLiteral("PRESS \"OK\" TO ACKNOWLEDGE MESSAGE."));
                return;
            }
            if (const std::optional<int> n = number_seen(answer)) {
                PICK_NUMBER = *n;
                ADD_SIGHTING();
                return;
            }
            ui::MsgBox(QStringLiteral("A non-zero number between 1 and 99,999,999 is required."),
                       ui::vbInformation, QStringLiteral("INVALID NUMBER"));
        }
    } catch (const dao::DbError &err) {
        // Nothing half-written stays pending; the next species follows.
        for (RecordsetPtr *rs : {&SPECIES_RS, &SIGHTING_RS}) {
            try {
                if (*rs && (*rs)->EditMode() != dao::dbEditNone)
                    (*rs)->CancelUpdate();
            } catch (const dao::DbError &) {
            }
        }
        PICKLIST_ERROR(err);
    }
}

void FRMPICKLIST::ADD_SIGHTING()
{
    // The row is built from the census id and the three PICK_ values, which the caller must set,
    // with SIGHTING_RS already open.
    SIGHTING_RS->AddNew();
    SIGHTING_RS->SetField(QStringLiteral("CENSUS_ID"), CURRENT_CENSUS_ID);
    SIGHTING_RS->SetField(QStringLiteral("SPECIES_ID"), PICK_SPECIES_ID);
    SIGHTING_RS->SetField(QStringLiteral("MINOR_AREA_ID"), PICK_MINOR_AREA_ID);
    SIGHTING_RS->SetField(QStringLiteral("NUMBER"), PICK_NUMBER);
    SIGHTING_RS->Update();
}

void FRMPICKLIST::PICKLIST_ERROR(const dao::DbError &err)
{
    show_error_line(err, QStringLiteral("ZUD14"));
}

void FRMPICKLIST::OPEN_OBSERVATION_FORM()
{
    // The hourglass covers the observation window's load. Unload follows whether or not that load
    // succeeded, so the pick list never stays open behind it.
    ui::hourglass();
    try {
        SHOW_CENSUS_SIGHTINGS();
    } catch (const dao::DbError &err) {
        PICKLIST_ERROR(err);
        // The user is not left without a window: back to the census.
        if (FRMCENSUSDATA *census = FRMCENSUSDATA::instance())
            census->Show();
    }
    Unload();
    ui::arrow();
}

void FRMPICKLIST::CMDEXIT_Click()
{
    // Exit writes nothing itself; sightings saved by earlier OKs for other areas stay in the
    // table.
    if (FRMCENSUSDATA *census = FRMCENSUSDATA::instance())
        census->Show();
    Unload();
}

} // namespace entry
