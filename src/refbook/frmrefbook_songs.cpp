// Playing the species' song from the reference book: the song command, the once-a-second
// poll with its cap, and the controls the book holds back while a song plays.

#include "refbook/frmrefbook.h"

#include "data/brelmond.h"
#include "refbook/songs.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace refbook {

using namespace BRELMOND;

void FRMREFBOOK::PLAY_SONG()
{
    if (!SONG_RS || SONG_RS->NoMatch() || SONG_RS->BOF() || SONG_RS->Eof()) {
        ui::MsgBox(QStringLiteral("Error acquiring file name."), ui::vbCritical,
                   QStringLiteral("REQUEST CANCELLED"));
        return;
    }
    if (!start_song())
        return;
    ui::hourglass();
    TMRSOUND->start();
}

bool FRMREFBOOK::start_song()
{
    try {
        EDITOR_CAPTION = QStringLiteral("This song is Copyright ") + GET_SONG_CREDIT();
        EDITOR_TEXT = SONG_RS->Field(QStringLiteral("FILENAME")).toString();
    } catch (const dao::DbError &err) {
        SHOW_DATA_ERROR(err.number(), err.text());
        return false;
    }
    LOCATE_MEDIA_FILE(QStringLiteral("S"), EDITOR_TEXT);
    if (RECORD_CHANGED)
        return false;
    const QString type = choose_song_device(MEDIA_PATH);
    if (type.isEmpty())
        return false;
    // Held back before any pending event runs: a click given with the key (Next, say) finds
    // them disabled.
    DISABLE_BOOK_CONTROLS();
    // Painted before the device is opened, which may take a moment.
    LBLSONG->setText(EDITOR_CAPTION);
    ui::do_events();
    if (!open_and_play_song(MEDIA_PATH, type)) {
        LBLSONG->clear();
        ENABLE_BOOK_CONTROLS();
        ui::do_events();
        return false;
    }
    return true;
}

void FRMREFBOOK::hold_found_song()
{
    SONG_WAS_ENABLED = CMDMAINMENU[3]->isEnabled();
    CMDMAINMENU[3]->setEnabled(false);
    for (auto &[action, enabled] : menuStates_)
        if (action == MNUSONG)
            enabled = MNUSONG->isEnabled();
    MNUSONG->setEnabled(false);
}

void FRMREFBOOK::TMRSOUND_Timer()
{
    poll_song(SONG_TICKS, [this] { SONG_FINISHED(); });
    // A message shown at the end of the song (the quiz's answer, the cap) leaves the keyboard
    // nowhere when it closes: the book takes it back.
    if (!song_playing() && loaded()) {
        activateWindow();
        FOCUS_DESCRIPTION();
    }
}

void FRMREFBOOK::SONG_FINISHED()
{
    close_song();
    TMRSOUND->stop();
    ENABLE_BOOK_CONTROLS();
    LBLSONG->clear();
    ui::do_events();
    if (QUIZ_MODE) {
        ui::MsgBox(QStringLiteral("This species is ") + QUIZ_ANSWER, ui::vbInformation,
                   QStringLiteral("WHAT WAS THAT BIRD SONG?"));
        QUIZ_MODE = false;
        QUIZ_ANSWER.clear();
    }
}

void FRMREFBOOK::DISABLE_BOOK_CONTROLS()
{
    MAP_WAS_ENABLED = CMDMAINMENU[5]->isEnabled();
    SONG_WAS_ENABLED = CMDMAINMENU[3]->isEnabled();
    IMAGE_WAS_ENABLED = CMDMAINMENU[4]->isEnabled();
    for (int i = 0; i <= 5; ++i)
        CMDMAINMENU[i]->setEnabled(false);
    lock_menus();
    for (QPushButton *b : CMDNAVIGATE)
        b->setEnabled(false);
    // Nor may the record engine move to another account under the song.
    DTAQUELMAR->setEnabled(false);
}

void FRMREFBOOK::ENABLE_BOOK_CONTROLS()
{
    for (int i = 0; i <= 2; ++i)
        CMDMAINMENU[i]->setEnabled(true);
    unlock_menus();
    for (QPushButton *b : CMDNAVIGATE)
        b->setEnabled(true);
    DTAQUELMAR->setEnabled(true);
    CMDMAINMENU[3]->setEnabled(SONG_WAS_ENABLED);
    CMDMAINMENU[4]->setEnabled(IMAGE_WAS_ENABLED);
    CMDMAINMENU[5]->setEnabled(MAP_WAS_ENABLED);
    FOCUS_DESCRIPTION();
    ui::arrow();
}

bool FRMREFBOOK::song_playing() const
{
    return TMRSOUND->isActive();
}

} // namespace refbook
