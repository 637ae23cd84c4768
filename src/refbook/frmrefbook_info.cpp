// Help, About, the credits, the home page and the three items that explain an account.
#include "refbook/frmrefbook.h"
#include "refbook/refbook_queries.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "data/version.h"
#include "sys/shell.h"
#include "ui/dialogs.h"
#include "ui/help_window.h"

namespace refbook {

using namespace BRELMOND;

namespace {

// The maker's home page. Only this address is ever opened, whatever the book holds.
const QString kHomePage = QStringLiteral("https://www.torvel-software.example/plumevault/");

// The help topic of the essays on birds and bird watching.
constexpr long kEssaysTopic = 980;

} // namespace

// ---- Help ----------------------------------------------------------------------------------

void FRMREFBOOK::MNUCONTENTS_Click()
{
    WINHELP_RESULT = static_cast<int>(ui::WinHelp(this, WINHELP_FILE, ui::HELP_CONTENTS, 0));
}

void FRMREFBOOK::MNUSEARCH_Click()
{
    WINHELP_RESULT = static_cast<int>(ui::WinHelp(this, WINHELP_FILE, ui::HELP_PARTIALKEY, 0));
}

void FRMREFBOOK::MNUHOW_Click()
{
    WINHELP_RESULT = static_cast<int>(ui::WinHelp(this, WINHELP_FILE, ui::HELP_HELPONHELP, 0));
}

void FRMREFBOOK::MNUESSAY_Click()
{
    WINHELP_RESULT = static_cast<int>(ui::WinHelp(this, WINHELP_FILE, ui::HELP_CONTEXT, kEssaysTopic));
}

// ---- About and credits ---------------------------------------------------------------------

QString FRMREFBOOK::BOOK_VERSION()
{
    const data::VersionNumbers v = data::program_version();
    return data::version_text(v.major, v.minor, v.revision);
}

void FRMREFBOOK::MNUABOUT_Click()
{
    MESSAGE_TEXT = QStringLiteral("TORVEL Software's Plumevault") + NL + NL
                   + QStringLiteral("The birds of North America, with your own records beside them.") + NL
                   + QStringLiteral("Version ") + BOOK_VERSION();
    ui::MsgBox(MESSAGE_TEXT, ui::vbInformation, QStringLiteral("About the Plumevault"));
}

void FRMREFBOOK::MNUMORE1_Click()
{
    MESSAGE_TEXT = QStringLiteral("All species accounts in the Plumevault were written by TORVEL Software.");
    ui::MsgBox(MESSAGE_TEXT, ui::vbInformation, QStringLiteral("SPECIES ACCOUNTS"));
}

void FRMREFBOOK::MNUMORE2_Click()
{
    MESSAGE_TEXT = QStringLiteral("Songs featured in the Plumevault are provided courtesy of ")
                   + song_contributors().join(QStringLiteral(", "))
                   + QStringLiteral(", and others.  When you play each song, the contributor's name is "
                                    "also displayed on the form.");
    ui::MsgBox(MESSAGE_TEXT, ui::vbInformation, QStringLiteral("SPECIES SONGS"));
}

void FRMREFBOOK::MNUMORE3_Click()
{
    MESSAGE_TEXT = QStringLiteral("Distribution maps featured in the Plumevault were created by TORVEL Software.");
    ui::MsgBox(MESSAGE_TEXT, ui::vbInformation, QStringLiteral("SPECIES MAPS"));
}

void FRMREFBOOK::MNUMORE4_Click()
{
    MESSAGE_TEXT = QStringLiteral("Photographs featured in the Plumevault are provided by ")
                   + photo_contributors().join(QStringLiteral(", "))
                   + QStringLiteral(", and other contributors.  The name of each photograph's contributor "
                                    "is shown beneath it in the field viewer.");
    ui::MsgBox(MESSAGE_TEXT, ui::vbInformation, QStringLiteral("SPECIES PHOTOGRAPHS"));
}

void FRMREFBOOK::MNUACCESS_Click()
{
    if (sys::ShellExecute(this, QStringLiteral("open"), kHomePage, {}, {}, static_cast<int>(SHELL_SHOW_MODE)) <= 32)
        ui::MsgBox(QStringLiteral("Error Opening Internet Site."), ui::vbCritical,
                   QStringLiteral("REQUEST CANCELLED"));
}

// ---- Species information -------------------------------------------------------------------

void FRMREFBOOK::MNUSPECINFO_Click(int index)
{
    try {
        switch (index) {
        case 0: {
            const QVariant secrets = current_field(QStringLiteral("SECRETS"));
            if (secrets.isNull() || secrets.toString().isEmpty())
                return;
            ui::MsgBox(QStringLiteral("TORVEL Software Secret: ") + secrets.toString(), ui::vbInformation,
                       QStringLiteral("DID YOU KNOW ...?"));
            return;
        }
        case 1:
            ui::MsgBox(QStringLiteral("The U.S. Fish and Wildlife Service's BBS Population trend estimates "
                                      "represent a measure of population change for a species over a "
                                      "period of time.  ")
                           + QStringLiteral("These estimates are expressed as a percent change per year.  "
                                            "The level of significance is represented by ")
                           + QStringLiteral("0-4 stars, with 0 stars being least significant and 4 stars "
                                            "being most significant.  Note that if no trend data have been ")
                           + QStringLiteral("recorded for a species then its BBS trend is indicated as 'N/A'."),
                       ui::vbInformation, QStringLiteral("INTERPRETING BBS TREND DATA"));
            return;
        case 2: {
            const QVariant status = current_field(QStringLiteral("STATUS"));
            if (status.isNull())
                return;
            ui::MsgBox(status.toString(), ui::vbInformation, QStringLiteral("SPECIES STATUS"));
            return;
        }
        default:
            return;
        }
    } catch (const dao::DbError &) {
        // Nothing to explain without a current account.
    }
}

} // namespace refbook
