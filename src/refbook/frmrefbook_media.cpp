// The media drive, the picture command and the map command of the reference book.

#include "refbook/frmfieldviewer.h"
#include "refbook/frmrefbook.h"

#include "data/brelmond.h"
#include "data/user_settings.h"
#include "refbook/refbook_queries.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/keys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace refbook {

using namespace BRELMOND;

namespace {

const QString kCancelled = QStringLiteral("REQUEST CANCELLED");

QString media_folder(const QString &kind)
{
    if (kind == QLatin1String("M"))
        return QStringLiteral("MAPS");
    if (kind == QLatin1String("I"))
        return QStringLiteral("IMAGES");
    return QStringLiteral("SONGS");
}

// The map text line: the maker's credit, two blanks, the legend.
const QString kMapCaption = QStringLiteral("Range maps drawn for TORVEL Software.  "
                                           "(Red = breeding, Green = year-round, and Blue = winter range).");

} // namespace

void FRMREFBOOK::LOCATE_MEDIA_FILE(const QString &kind, const QString &fileName)
{
    RECORD_CHANGED = false;
    // A drive that is not one letter, or a stored name that is not a bare file name, is a bad
    // file name: it is never looked for.
    if (!is_drive_letter(CD_DRIVE) || !is_bare_file_name(fileName)) {
        ui::MsgBox(QStringLiteral("The media file can not be found. You may need to return to the Main Menu, select "
                                  "\"Edit User Settings ...\" from the EDIT pull-down menu, and modify your settings "
                                  "for the CD-ROM drive of your computer."),
                   ui::vbCritical, QStringLiteral("FILE NOT FOUND"));
        RECORD_CHANGED = true;
        return;
    }
    const QString found = find_media_file(CD_DRIVE, media_folder(kind), fileName);
    if (!found.isEmpty()) {
        MEDIA_PATH = found;
        return;
    }
    const QString answer =
        ui::InputBox(QStringLiteral("File not found.  File is currently being looked for in Drive ") + CD_DRIVE
                         + QStringLiteral(". If that drive is incorrect, please enter the correct CD-ROM drive letter "
                                          "now.  If this error is due to the CD-ROM not being in the drive, simply "
                                          "place the CD-ROM in the drive and press 'Cancel'"),
                     QStringLiteral("FILE NOT FOUND"))
            .toUpper()
            .trimmed();
    // Only a letter becomes the drive; anything else is taken as no answer.
    if (!answer.isEmpty() && is_drive_letter(answer.left(1))) {
        if (saved_or_told([&answer] { SAVE_CD_DRIVE(answer.left(1)); }))
            ui::MsgBox(QStringLiteral("Your new settings have been saved.  Please retry operation."),
                       ui::vbInformation, QStringLiteral("NEW SETTINGS HAVE BEEN SAVED"));
    } else {
        ui::MsgBox(QStringLiteral("Unable to locate file.  Please retry operation."), ui::vbCritical, kCancelled);
    }
    RECORD_CHANGED = true;
}

QString FRMREFBOOK::PHOTO_CREDIT()
{
    return photo_credit(IMAGE_RS->Field(QStringLiteral("COPYRIGHT")));
}

void FRMREFBOOK::clear_image_list()
{
    for (auto &row : IMAGE_LIST)
        row.fill(QString());
    IMAGE_COUNT = 0;
}

void FRMREFBOOK::add_picture_entry()
{
    ++IMAGE_COUNT;
    IMAGE_LIST[1][IMAGE_COUNT] = MEDIA_PATH;
    IMAGE_LIST[2][IMAGE_COUNT] = QStringLiteral("Copyright ") + PHOTO_CREDIT();
    IMAGE_LIST[3][IMAGE_COUNT] = IMAGE_RS->Field(QStringLiteral("COMMENT")).toString();
}

void FRMREFBOOK::SHOW_PICTURES()
{
    if (!IMAGE_RS || IMAGE_RS->BOF() || IMAGE_RS->Eof()) {
        ui::MsgBox(QStringLiteral("Error acquiring file name."), ui::vbCritical, kCancelled);
        return;
    }
    clear_image_list();
    try {
        EDITOR_TEXT = IMAGE_RS->Field(QStringLiteral("FILENAME")).toString();
        LOCATE_MEDIA_FILE(QStringLiteral("I"), EDITOR_TEXT);
        if (RECORD_CHANGED)
            return;
        add_picture_entry();

        ui::DcRecordset &book = DTAQUELMAR->Recordset();
        const dao::Bookmark here = book.Bookmark();
        const qint64 key = book.Field(QStringLiteral("KEY_ID")).toLongLong();
        for (IMAGE_RS->MoveNext(); !IMAGE_RS->Eof(); IMAGE_RS->MoveNext()) {
            if (IMAGE_RS->Field(QStringLiteral("KEY_ID")).toLongLong() != key)
                break;
            // The list has room for five pictures; a sixth row is left out.
            if (IMAGE_COUNT == 5)
                break;
            EDITOR_TEXT = IMAGE_RS->Field(QStringLiteral("FILENAME")).toString();
            LOCATE_MEDIA_FILE(QStringLiteral("I"), EDITOR_TEXT);
            if (!RECORD_CHANGED)
                add_picture_entry();
        }
        // Putting the account back puts the pictures back on the species' first.
        book.setBookmark(here);
    } catch (const dao::DbError &err) {
        SHOW_DATA_ERROR(err.number(), err.text());
        return;
    }
    (new FRMFIELDVIEWER)->ShowModal();
}

void FRMREFBOOK::SHOW_MAP()
{
    if (!MAP_RS || MAP_RS->NoMatch() || MAP_RS->BOF() || MAP_RS->Eof()) {
        ui::MsgBox(QStringLiteral("Error acquiring file name."), ui::vbCritical, kCancelled);
        return;
    }
    EDITOR_CAPTION = kMapCaption;
    try {
        EDITOR_TEXT = MAP_RS->Field(QStringLiteral("FILENAME")).toString();
    } catch (const dao::DbError &err) {
        SHOW_DATA_ERROR(err.number(), err.text());
        return;
    }
    LOCATE_MEDIA_FILE(QStringLiteral("M"), EDITOR_TEXT);
    if (RECORD_CHANGED)
        return;
    EDITOR_TEXT = MEDIA_PATH;
    (new FRMFIELDVIEWER)->ShowModal();
}

void FRMREFBOOK::CMDMAINMENU_KeyDown(int index, int &KeyCode, int Shift)
{
    if (index == 0 && KeyCode == 85 && Shift == (ui::vbShiftMask | ui::vbCtrlMask | ui::vbAltMask))
        saved_or_told([] { SAVE_CD_DRIVE(QStringLiteral("C")); });
}

bool FRMREFBOOK::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < static_cast<int>(CMDMAINMENU.size()); ++i) {
            if (watched != CMDMAINMENU[i])
                continue;
            auto *key = static_cast<QKeyEvent *>(event);
            int code = ui::vb_key_code(key);
            CMDMAINMENU_KeyDown(i, code, ui::vb_shift_state(key->modifiers()));
        }
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace refbook
