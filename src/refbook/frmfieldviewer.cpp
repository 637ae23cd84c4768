/*
 * The field viewer shows one species' pictures or a single picture with a fixed text line, and can
 * play that species' song. Form_Load picks the mode from IMAGE_COUNT. It shows entry 1 through
 * show_entry, or EDITOR_TEXT through load_picture. CMDNEXTIMAGE_Click then steps through
 * IMAGE_LIST, using its own caption as the direction. The song runs through CMDPLAYSONG_Click,
 * which disables the buttons and starts TMRSOUND. TMRSOUND_Timer polls the song until STOP_SONG
 * restores the caption and buttons. Keys from the picture and the three buttons reach
 * Control_KeyDown and Picture1_KeyPress through eventFilter.
 */
#include "refbook/frmfieldviewer.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "error_table.h"
#include "media/media_commands.h"
#include "refbook/frmrefbook.h"
#include "refbook/refbook_queries.h"
#include "refbook/songs.h"
#include "sys/basic_text.h"
#include "ui/command_buttons.h"
#include "ui/dialogs.h"
#include "ui/help_window.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/screen.h"

#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace refbook {

using namespace BRELMOND;
using ui::place;

namespace {

// One field viewer at a time, found by its name while it is loaded.
const QString kWindowName = QStringLiteral("FRMFIELDVIEWER");

// CMDNEXTIMAGE_Click compares the button's text with kNextCaption to choose the direction, so the
// caption doubles as the stepping state.
const QString kNextCaption = QStringLiteral("&SHOW NEXT IMAGE");
const QString kPreviousCaption = QStringLiteral("&SHOW PREVIOUS IMAGE");
const QString kDesignCaption = QStringLiteral("QUELMAR FIELD VIEWER");

} // namespace

FRMFIELDVIEWER::FRMFIELDVIEWER(QWidget *parent) : ui::Form(kWindowName, parent)
{
    setObjectName(QStringLiteral("FRMFIELDVIEWER"));
    setWindowTitle(kDesignCaption);
    // A title bar without the system buttons: the window closes only through the exit button or
    // its key.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *client = new QWidget(this);
    ui::fill_background(client, Qt::black);
    client->setFont(ui::form_font(8.25, true));
    setCentralWidget(client);

    LBLEDITOR = ui::make_label(client, {}, Qt::black, Qt::white, Qt::AlignLeft);
    LBLEDITOR->setObjectName(QStringLiteral("LBLEDITOR"));
    LBLEDITOR->setWordWrap(true);
    place(LBLEDITOR, 360, 0, 9300, 595);

    ui::make_command_row(client, 600, 615,
                         {{&CMDNEXTIMAGE, kNextCaption, "CMDNEXTIMAGE", 240, 4695},
                          {&CMDOK, QStringLiteral("E&XIT FORM"), "CMDOK", 5160, 4695},
                          {&CMDPLAYSONG, QStringLiteral("PLAY SONG"), "CMDPLAYSONG", 7880, 2295}},
                         ui::ButtonFocus::Takes);
    CMDOK->setToolTip(QStringLiteral("[F11]"));
    CMDPLAYSONG->setToolTip(QStringLiteral("[CTRL-G]"));
    // Stays hidden until Form_Load calls SHOW_SONG_BUTTON.
    CMDPLAYSONG->hide();
    connect(CMDNEXTIMAGE, &QPushButton::clicked, this, [this] { CMDNEXTIMAGE_Click(); });
    connect(CMDOK, &QPushButton::clicked, this, [this] { CMDOK_Click(); });
    connect(CMDPLAYSONG, &QPushButton::clicked, this, [this] { CMDPLAYSONG_Click(); });

    Picture1 = new QLabel(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setFocusPolicy(Qt::StrongFocus);
    place(Picture1, 0, 1320, 9615, 4695);

    TMRSOUND = new QTimer(this);
    // Each tick hands SONG_TICKS to poll_song while a song plays.
    TMRSOUND->setInterval(1000);
    connect(TMRSOUND, &QTimer::timeout, this, [this] { TMRSOUND_Timer(); });

    // Keys on these four controls pass through eventFilter before the controls see them.
    for (QWidget *w : {static_cast<QWidget *>(Picture1), static_cast<QWidget *>(CMDNEXTIMAGE),
                       static_cast<QWidget *>(CMDOK), static_cast<QWidget *>(CMDPLAYSONG)})
        w->installEventFilter(this);
}

FRMFIELDVIEWER *FRMFIELDVIEWER::instance()
{
    return ui::find_window<FRMFIELDVIEWER>(kWindowName);
}

bool FRMFIELDVIEWER::Form_Load()
{
    ui::set_help_file(HELP_PATH);
    ui::set_geometry_twips(this, 0, 0, ui::screen_width_twips(), ui::screen_height_twips());

    int errNumber = 0;
    QString errText;
    bool shown = true;
    FRMREFBOOK *book = FRMREFBOOK::instance();
    if (IMAGE_COUNT > 0) {
        // With a single image there is nothing to step to.
        CMDNEXTIMAGE->setEnabled(IMAGE_COUNT >= 2);
        // The song is offered only in normal viewing, and only when the reference book's fourth
        // main menu command is enabled.
        if (book && book->CMDMAINMENU[3]->isEnabled() && !QUIZ_MODE)
            SHOW_SONG_BUTTON();
        shown = show_entry(1, errNumber, errText);
        SHOWN_IMAGE = 1;
    } else {
        // The single-picture mode has no entries to step through.
        CMDNEXTIMAGE->hide();
        shown = load_picture(EDITOR_TEXT, errNumber, errText);
        LBLEDITOR->setText(EDITOR_CAPTION);
    }
    // Without a loaded reference book, or in quiz mode, the title stays the design caption.
    if (!QUIZ_MODE && book)
        setWindowTitle(kDesignCaption + QStringLiteral(" -- ") + book->LBLRECORD[0]->text());
    if (!shown)
        show_load_error(errNumber, errText);
    // Focus moves after the event loop runs, and only if the window was not unloaded in between.
    QTimer::singleShot(0, this, [this] {
        if (loaded())
            Picture1->setFocus();
    });
    return true;
}

void FRMFIELDVIEWER::Form_Unload()
{
    // In quiz mode the answer is revealed as the viewer closes.
    if (QUIZ_MODE)
        ui::MsgBox(QStringLiteral("This species is ") + QUIZ_ANSWER, ui::vbInformation,
                   QStringLiteral("WHAT WAS THAT BIRD?"));
    // Ends a song still playing.
    TMRSOUND->stop();
    close_song();
    MINIMIZE_FORM(this);
}

bool FRMFIELDVIEWER::load_picture(const QString &path, int &errNumber, QString &errText)
{
    // Checking for the file first separates a missing file (ErrFileNotFound) from one QImageReader
    // cannot decode (ErrInvalidPicture).
    if (!QFileInfo(path).isFile()) {
        errNumber = basic::ErrFileNotFound;
        errText = basic::error_text(errNumber);
        return false;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        errNumber = basic::ErrInvalidPicture;
        errText = basic::error_text(errNumber);
        return false;
    }
    Picture1->setPixmap(QPixmap::fromImage(image));
    // The box takes the size of the picture it holds.
    Picture1->resize(image.size());
    return true;
}

bool FRMFIELDVIEWER::show_entry(int n, int &errNumber, QString &errText)
{
    // The text line is set even when the picture fails, and the failure is only reported through
    // the result.
    const bool ok = load_picture(IMAGE_LIST[1][n], errNumber, errText);
    // Column 3, a blank, column 2, a full stop. With an empty column 3 the line is " Name.", and
    // the loop below trims it to "Name.".
    QString line = IMAGE_LIST[3][n] + QLatin1Char(' ') + IMAGE_LIST[2][n] + QLatin1Char('.');
    while (line.startsWith(QLatin1Char(' ')))
        line.remove(0, 1);
    LBLEDITOR->setText(line);
    return ok;
}

void FRMFIELDVIEWER::show_load_error(int errNumber, const QString &errText)
{
    ui::MsgBox(QStringLiteral("Error opening file:") + sys::Str(errNumber) + QLatin1Char(' ') + errText,
               ui::vbInformation, QStringLiteral("UNABLE TO SHOW IMAGE"));
}

void FRMFIELDVIEWER::CMDNEXTIMAGE_Click()
{
    // Example with IMAGE_COUNT 3: stepping 1→2→3 switches the caption to previous at 3, then 3→2→1
    // switches it back at 1.
    if (CMDNEXTIMAGE->text() == kNextCaption) {
        ++SHOWN_IMAGE;
        if (SHOWN_IMAGE == IMAGE_COUNT)
            CMDNEXTIMAGE->setText(kPreviousCaption);
    } else {
        --SHOWN_IMAGE;
        if (SHOWN_IMAGE == 1)
            CMDNEXTIMAGE->setText(kNextCaption);
    }
    // This keeps SHOWN_IMAGE between 1 and the smaller of IMAGE_COUNT and 5, never below 1 even
    // when IMAGE_COUNT is 0.
    SHOWN_IMAGE = std::clamp(SHOWN_IMAGE, 1, std::max(1, std::min(IMAGE_COUNT, 5)));
    int errNumber = 0;
    QString errText;
    if (!show_entry(SHOWN_IMAGE, errNumber, errText)) {
        show_load_error(errNumber, errText);
        // After a failed step the viewer shows nothing and stepping is disabled. The exit button
        // is the only way on.
        LBLEDITOR->clear();
        Picture1->clear();
        CMDNEXTIMAGE->setEnabled(false);
        CMDOK->setFocus();
    }
}

void FRMFIELDVIEWER::CMDOK_Click()
{
    // After unloading, the reference book is reactivated and its own focused control takes the
    // keyboard again.
    Unload();
    if (FRMREFBOOK *book = FRMREFBOOK::instance()) {
        book->activateWindow();
        if (QWidget *w = book->focusWidget())
            w->setFocus();
    }
}

void FRMFIELDVIEWER::Control_KeyDown(QWidget *control, int &KeyCode, int Shift)
{
    // Only F11 with no modifier exits. Zeroing KeyCode tells eventFilter the key was taken.
    if (KeyCode == ui::vbKeyF11 && Shift == 0) {
        KeyCode = 0;
        CMDOK_Click();
        return;
    }
    // Ctrl+G plays the song where the song button is offered; while the song plays the
    // button is disabled and the key does nothing.
    if (KeyCode == 'G' && Shift == ui::vbCtrlMask && (control == CMDPLAYSONG || ui::visible(CMDPLAYSONG))) {
        KeyCode = 0;
        if (CMDPLAYSONG->isEnabled())
            CMDPLAYSONG_Click();
    }
}

// ---- The species' song ---------------------------------------------------------------------

void FRMFIELDVIEWER::SHOW_SONG_BUTTON()
{
    // It is narrowed to make room for the song button. RESET_SONG_BUTTONS restores the 4695 width
    // it was built with.
    CMDOK->resize(ui::twips_to_pixels_x(2500), CMDOK->height());
    CMDPLAYSONG->show();
    CMDPLAYSONG->setEnabled(true);
}

void FRMFIELDVIEWER::CMDPLAYSONG_Click()
{
    // SAVED_CAPTION and the disabled buttons must be undone on every way out. Each failure below
    // ends in RESET_SONG_BUTTONS, and success ends later in STOP_SONG.
    SAVED_CAPTION = LBLEDITOR->text();
    SONG_TICKS = 0;
    DISABLE_VIEWER_BUTTONS();
    // Without a current song record there is no file name to play.
    if (!SONG_RS || SONG_RS->NoMatch() || SONG_RS->BOF() || SONG_RS->Eof()) {
        ui::MsgBox(QStringLiteral("Error acquiring file name."), ui::vbCritical,
                   QStringLiteral("REQUEST CANCELLED"));
        RESET_SONG_BUTTONS();
        return;
    }
    QString path;
    QString credit;
    // A database error while reading the name or credit leaves path empty, which takes the same
    // error path as a file that is not found.
    try {
        // The SONGS folder of the drive the pictures were found on; the file is not looked
        // for first: a missing one fails to open.
        const QString drive = media_drive_of(IMAGE_LIST[1][1]);
        const QString name = SONG_RS->Field(QStringLiteral("FILENAME")).toString();
        path = find_media_file(drive, QStringLiteral("SONGS"), name);
        // When no file is found, a path is built anyway, and a missing file then fails when
        // opened.
        if (path.isEmpty())
            path = media_file_path(drive, QStringLiteral("SONGS"), name);
        credit = QStringLiteral("This song is Copyright ") + GET_SONG_CREDIT();
    } catch (const dao::DbError &) {
        path.clear();
    }
    if (path.isEmpty()) {
        // A stored name that is no bare file name is never opened.
        ui::MsgBox(QStringLiteral("Error opening device: ") + media::error_text(media::ErrFileNotFound),
                   ui::vbCritical, QStringLiteral("REQUEST CANCELLED"));
        RESET_SONG_BUTTONS();
        return;
    }
    const QString type = choose_song_device(path);
    // An empty device type or a failed open hides the song button for the rest of this viewing.
    if (type.isEmpty() || !open_and_play_song(path, type)) {
        RESET_SONG_BUTTONS();
        return;
    }
    ui::hourglass();
    LBLEDITOR->setText(credit);
    // Lets the credit line paint before the first tick.
    ui::do_events();
    TMRSOUND->start();
}

void FRMFIELDVIEWER::TMRSOUND_Timer()
{
    // poll_song calls STOP_SONG when it decides the song is over, and that stops TMRSOUND.
    poll_song(SONG_TICKS, [this] { STOP_SONG(); });
    // The cap's message leaves the keyboard nowhere when it closes.
    if (!TMRSOUND->isActive() && loaded()) {
        activateWindow();
        focus_after_song();
    }
}

void FRMFIELDVIEWER::STOP_SONG()
{
    close_song();
    TMRSOUND->stop();
    // The credit text is replaced by the caption saved when the song started.
    if (LBLEDITOR->text() != SAVED_CAPTION)
        LBLEDITOR->setText(SAVED_CAPTION);
    ui::do_events();
    ENABLE_VIEWER_BUTTONS();
}

void FRMFIELDVIEWER::DISABLE_VIEWER_BUTTONS()
{
    CMDPLAYSONG->setEnabled(false);
    CMDOK->setEnabled(false);
    // This must be recorded before the button is disabled. Both ENABLE_VIEWER_BUTTONS and
    // RESET_SONG_BUTTONS read it to decide whether to enable stepping again.
    NEXT_WAS_ENABLED = CMDNEXTIMAGE->isEnabled();
    CMDNEXTIMAGE->setEnabled(false);
}

void FRMFIELDVIEWER::ENABLE_VIEWER_BUTTONS()
{
    CMDPLAYSONG->setEnabled(true);
    CMDOK->setEnabled(true);
    if (NEXT_WAS_ENABLED)
        CMDNEXTIMAGE->setEnabled(true);
    ui::arrow();
    focus_after_song();
}

void FRMFIELDVIEWER::RESET_SONG_BUTTONS()
{
    // Unlike ENABLE_VIEWER_BUTTONS, this withdraws the song button entirely after a failure.
    CMDPLAYSONG->setEnabled(false);
    CMDPLAYSONG->hide();
    CMDOK->resize(ui::twips_to_pixels_x(4695), CMDOK->height());
    CMDOK->setEnabled(true);
    if (NEXT_WAS_ENABLED)
        CMDNEXTIMAGE->setEnabled(true);
    ui::arrow();
    focus_after_song();
}

void FRMFIELDVIEWER::focus_after_song()
{
    if (NEXT_WAS_ENABLED)
        CMDNEXTIMAGE->setFocus();
    else
        CMDOK->setFocus();
}

void FRMFIELDVIEWER::Picture1_KeyPress(int &KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        CMDOK_Click();
        return;
    }
    // Any other character is dropped with a beep, since the picture takes no typing.
    KeyAscii = 0;
    ui::Beep();
}

bool FRMFIELDVIEWER::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *control = static_cast<QWidget *>(watched);
    int code = ui::vb_key_code(key);
    // Control_KeyDown may zero code. A key that had a nonzero code and now has zero was taken, so
    // the event is consumed.
    Control_KeyDown(control, code, ui::vb_shift_state(key->modifiers()));
    if (code == 0 && ui::vb_key_code(key) != 0)
        return true;
    // Only the picture gets KeyPress handling. The buttons' characters fall through to the form.
    if (watched == Picture1) {
        int ascii = ui::vb_key_ascii(key);
        if (ascii != 0) {
            Picture1_KeyPress(ascii);
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace refbook
