// The reference book's quizzes: a picture or a song drawn at random from the whole index,
// the species named when the viewer is left or the song ends.

#include "refbook/frmrefbook.h"

#include "data/brelmond.h"
#include "refbook/frmfieldviewer.h"
#include "refbook/quiz.h"
#include "sys/basic_text.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

#include <QTimer>

namespace refbook {

using namespace BRELMOND;

namespace {

const QString kCancelled = QStringLiteral("REQUEST CANCELLED");
const QString kNothingToQuiz = QStringLiteral("NOTHING TO QUIZ");

} // namespace

bool FRMREFBOOK::draw_quiz_row(dao::Recordset &rs, int &count, const QString &nothing)
{
    QUIZ_MODE = true;
    const auto give_up = [this] {
        FOCUS_DESCRIPTION();
        END_QUIZ();
        return false;
    };
    // The answer is checked against the account on display afterwards, so there must be one.
    ui::DcRecordset &book = DTAQUELMAR->Recordset();
    if (book.BOF() && book.Eof()) {
        ui::MsgBox(
            QStringLiteral("There are no species accounts in this record set, so there is nothing to quiz "
                           "you on.  Please choose another record set from the SEARCH menu."),
            ui::vbInformation, kNothingToQuiz);
        return give_up();
    }
    try {
        if (count == 0 && !(rs.BOF() && rs.Eof())) {
            rs.MoveLast();
            count = static_cast<int>(rs.RecordCount());
        }
        if (count == 0) {
            ui::MsgBox(nothing, ui::vbInformation, kNothingToQuiz);
            return give_up();
        }
        rs.SetAbsolutePosition(quiz_row(count, quiz_random()) - 1);
    } catch (const dao::DbError &) {
        ui::MsgBox(QStringLiteral("Error acquiring file name."), ui::vbCritical, kCancelled);
        return give_up();
    }
    return true;
}

bool FRMREFBOOK::find_quiz_answer(const dao::Recordset &rs)
{
    try {
        SPECIES_KEY_RS->FindFirst(
            QStringLiteral("KEY_ID = ")
            + sys::Str(static_cast<qint32>(rs.Field(QStringLiteral("KEY_ID")).toLongLong())));
        if (!SPECIES_KEY_RS->NoMatch()) {
            QUIZ_ANSWER = sys::RTrim(SPECIES_KEY_RS->Field(QStringLiteral("SPEC_NAME")).toString());
            return true;
        }
    } catch (const dao::DbError &) {
    }
    ui::MsgBox(QStringLiteral("Error acquiring species name."), ui::vbCritical, kCancelled);
    END_QUIZ();
    FOCUS_DESCRIPTION();
    return false;
}

void FRMREFBOOK::IMAGE_QUIZ()
{
    if (!draw_quiz_row(*IMAGE_RS, IMAGE_QUIZ_COUNT,
                       QStringLiteral("The reference book holds no pictures to quiz you with.")))
        return;
    clear_image_list();
    if (!find_quiz_answer(*IMAGE_RS))
        return;
    try {
        EDITOR_TEXT = IMAGE_RS->Field(QStringLiteral("FILENAME")).toString();
        LOCATE_MEDIA_FILE(QStringLiteral("I"), EDITOR_TEXT);
        if (RECORD_CHANGED) {
            FOCUS_DESCRIPTION();
            END_QUIZ();
            return;
        }
        add_picture_entry();
        // The picture command starts from the first picture of the account on display again.
        CURRENT_KEY_ID = static_cast<qint32>(current_field(QStringLiteral("KEY_ID")).toLongLong());
        FIND_SPECIES_IMAGES();
    } catch (const dao::DbError &err) {
        SHOW_DATA_ERROR(err.number(), err.text());
        END_QUIZ();
        return;
    }
    // The viewer names the bird as it is left.
    (new FRMFIELDVIEWER)->ShowModal();
    QUIZ_MODE = false;
    QUIZ_ANSWER.clear();
}

void FRMREFBOOK::SONG_QUIZ()
{
    if (!draw_quiz_row(*SONG_RS, SONG_QUIZ_COUNT,
                       QStringLiteral("The reference book holds no songs to quiz you with.")))
        return;
    if (!find_quiz_answer(*SONG_RS))
        return;
    // The label shows the credit, not the species.
    if (!start_song()) {
        FOCUS_DESCRIPTION();
        END_QUIZ();
        return;
    }
    ui::hourglass();
    try {
        CURRENT_KEY_ID = static_cast<qint32>(current_field(QStringLiteral("KEY_ID")).toLongLong());
        FIND_SPECIES_SONG();
    } catch (const dao::DbError &err) {
        SHOW_DATA_ERROR(err.number(), err.text());
    }
    hold_found_song();
    TMRSOUND->start();
}

void FRMREFBOOK::END_QUIZ()
{
    QUIZ_MODE = false;
    QUIZ_ANSWER.clear();
    DTAQUELMAR_Reposition();
}

} // namespace refbook
