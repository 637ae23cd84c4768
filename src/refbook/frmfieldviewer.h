#pragma once
// The field viewer: a modal full-screen window that shows the pictures of a species
// (IMAGE_LIST, stepped forwards and backwards) or one picture with a fixed text line (a
// range map, EDITOR_TEXT and EDITOR_CAPTION), and plays the song of the species whose
// pictures it shows. Opened only by the reference book's picture and map commands and its
// picture quiz.

#include "ui/form.h"

class QLabel;
class QPushButton;
class QTimer;

namespace refbook {

class FRMFIELDVIEWER : public ui::Form
{
    Q_OBJECT
public:
    explicit FRMFIELDVIEWER(QWidget *parent = nullptr);

    // The loaded viewer, or nullptr.
    static FRMFIELDVIEWER *instance();

    QLabel *LBLEDITOR = nullptr;
    QPushButton *CMDNEXTIMAGE = nullptr;
    QPushButton *CMDOK = nullptr;
    QPushButton *CMDPLAYSONG = nullptr;
    QLabel *Picture1 = nullptr;
    QTimer *TMRSOUND = nullptr;

    // The entry of IMAGE_LIST on display, 1 to IMAGE_COUNT.
    int SHOWN_IMAGE = 0;
    // The viewer's song: its poll count, whether stepping was enabled before it, and the text
    // line it replaced.
    int SONG_TICKS = 0;
    bool NEXT_WAS_ENABLED = false;
    QString SAVED_CAPTION;

    void CMDNEXTIMAGE_Click();
    void CMDOK_Click();
    void CMDPLAYSONG_Click();
    void TMRSOUND_Timer();
    void STOP_SONG();
    void DISABLE_VIEWER_BUTTONS();
    void ENABLE_VIEWER_BUTTONS();
    void RESET_SONG_BUTTONS();
    void SHOW_SONG_BUTTON();
    // Key handlers of the controls; KeyCode 0 once a key is taken.
    void Control_KeyDown(QWidget *control, int &KeyCode, int Shift);
    void Picture1_KeyPress(int &KeyAscii);

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Loads entry n of IMAGE_LIST with its text line; false (and the error) when it fails.
    bool show_entry(int n, int &errNumber, QString &errText);
    bool load_picture(const QString &path, int &errNumber, QString &errText);
    void show_load_error(int errNumber, const QString &errText);
    // The focus after a song: the step button when it was enabled, else the exit button.
    void focus_after_song();
};

} // namespace refbook
