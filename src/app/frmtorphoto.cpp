#include "app/frmtorphoto.h"

#include "app/frmmainmenu.h"
#include "ui/layout.h"
#include "ui/picture.h"
#include "app/ref_update.h"
#include "data/brelmond.h"
#include "data/services.h"
#include "db/sole_use.h"
#include "sys/files.h"
#include "sys/program_folder.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <optional>

namespace app {

namespace {

// The client area: the text is drawn on it and kept when the window is covered.
class WelcomeText : public QWidget
{
public:
    using QWidget::QWidget;
    QStringList lines;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (lines.isEmpty())
            return;
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.setFont(font());
        const QFontMetrics metrics(font());
        int y = ui::twips_to_pixels_y(300) + metrics.ascent();
        for (const QString &line : lines) {
            painter.drawText(0, y, line);
            y += metrics.height();
        }
    }
};

} // namespace

FRMTORPHOTO::FRMTORPHOTO(QWidget *parent)
    : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Another Database Solution From ..."));
    // Fixed single border, no control box, no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    auto *client = new WelcomeText(this);
    ui::set_colours(client, Qt::black, Qt::white);
    client->setFont(ui::form_font(12, true));
    // Design size 8205 x 5625 twips, less the border and title bar.
    client->setFixedSize(ui::twips_to_pixels_x(8115), ui::twips_to_pixels_y(5235));
    setCentralWidget(client);

    auto *image = new ui::BirdPicture(client);
    image->setObjectName(QStringLiteral("Image1"));
    ui::place(image, 1380, 2760, 4500, 2445);
    setFixedSize(sizeHint());
}

QStringList FRMTORPHOTO::welcome_lines()
{
    const QString ten(10, QLatin1Char(' '));
    return {QString(20, QLatin1Char(' ')) + QStringLiteral("TORVEL Software"),
            QString(),
            ten + QStringLiteral("Welcome to TORVEL Software's"),
            ten + QStringLiteral("Plumevault, featuring"),
            ten + QStringLiteral("TORVEL") + QChar(174) + QStringLiteral(" Brelmonde 2000, the"),
            ten + QStringLiteral("bird watcher's lifetime field notebook.")};
}

bool FRMTORPHOTO::Form_Load()
{
    UPDATE_REF_DATABASE();

    ESC_PRESSED = false;
    ui::hourglass(); // the main menu's load sets the arrow again

    adjustSize();
    ui::center_window(this);
    show();

    auto *client = static_cast<WelcomeText *>(centralWidget());
    client->lines = welcome_lines();
    client->update();

    ui::do_events();
    // A monotonic clock: a start just before midnight still waits seven seconds only.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!ESC_PRESSED && elapsed.elapsed() < wait_ms) {
        QEventLoop loop;
        QTimer::singleShot(qMin<qint64>(50, wait_ms - elapsed.elapsed()), &loop, &QEventLoop::quit);
        loop.exec();
    }

    Unload();
    return true;
}

void FRMTORPHOTO::Form_Unload()
{
    auto *menu = new FRMMAINMENU;
    menu->Load();
    ui::minimize_window(this);
}

void FRMTORPHOTO::Form_KeyPress(int keyAscii)
{
    if (keyAscii == 27)
        ESC_PRESSED = true;
}

void FRMTORPHOTO::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        Form_KeyPress(27);
    else if (!event->text().isEmpty())
        Form_KeyPress(event->text().at(0).unicode());
}

void FRMTORPHOTO::UPDATE_REF_DATABASE()
{
    using namespace BRELMOND;
    const QString updatePath = sys::program_file(QStringLiteral("BM3X.MDB"));
    const QString installedPath = sys::program_file(QStringLiteral("BMREF.MDB"));
    if (!sys::file_exists(updatePath))
        return;
    // Another copy of the program has the book open: replacing the file would pull it from
    // under that copy. The update file waits for a start at which no copy holds the book.
    const bool installed = sys::file_exists(installedPath);
    if (installed && dao::open_anywhere(installedPath))
        return;

    // Held alone while it is read and replaced, let go before every box; a copy that opened
    // it meanwhile leaves the update for a later start too.
    std::optional<dao::SoleUse> sole;
    const auto hold = [&] {
        try {
            sole.emplace(installedPath);
        } catch (const dao::DbError &) {
            return false;
        }
        // Another copy started with this one may have put the update in meanwhile: the book
        // is up to date, and there is nothing to tell.
        if (sys::file_exists(updatePath))
            return true;
        sole.reset();
        return false;
    };

    ui::MsgBox(QStringLiteral("New reference database was found. Preparing to update your files. "
                              "Press \"OK\" to continue."),
               ui::vbInformation, QStringLiteral("DATABASE UPDATE REQUIRED"));

    if (installed) {
        if (!hold())
            return;
        DB_WORKSPACE = &dao::Workspace::Default();
        DatabasePtr installedDb;
        DatabasePtr updateDb;
        RecordsetPtr installedRs;
        RecordsetPtr updateRs;
        long count = 0;
        try {
            installedDb = DB_WORKSPACE->OpenDatabase(installedPath);
            updateDb = DB_WORKSPACE->OpenDatabase(updatePath);
            installedRs = installedDb->OpenRecordset(QStringLiteral("SPECIES"),
                                                     dao::RecordsetType::Table);
            installedRs->SetIndex(QStringLiteral("SPECIESX"));
            updateRs = updateDb->OpenRecordset(QStringLiteral("SPECIES"), dao::RecordsetType::Table);
            updateRs->SetIndex(QStringLiteral("SPECIESX"));
            count = carry_species_pointers(*installedRs, *updateRs);
        } catch (const dao::DbError &e) {
            close_quietly(installedRs);
            close_quietly(updateRs);
            close_quietly(installedDb);
            close_quietly(updateDb);
            sole.reset();
            DB_OPEN_FAILED(e);
            return;
        }
        close_quietly(installedRs);
        close_quietly(updateRs);
        close_quietly(installedDb);
        close_quietly(updateDb);
        sole.reset();
        ui::MsgBox(QString::number(count) + QStringLiteral(" records updated."), ui::vbInformation,
                   QStringLiteral("FILE COMPARISON COMPLETE"));
        if (!hold())
            return;
    }

    const SwapOutcome outcome = swap_in_update(installedPath, updatePath);
    sole.reset();
    switch (outcome) {
    case SwapOutcome::OldNotMovedAside:
        ui::MsgBox(QStringLiteral("Database was updated, but old file could not be deleted. Your "
                                  "BM3X database file should be renamed as BMREF.MDB."),
                   ui::vbInformation, QStringLiteral("OLD DATABASE FILE NOT DELETED"));
        return;
    case SwapOutcome::NewNotRenamed:
        ui::MsgBox(QStringLiteral("Database was updated, but file renaming option failed. Your "
                                  "BM3X database file should be renamed as BMREF.MDB."),
                   ui::vbInformation, QStringLiteral("NEW DATABASE FILE NOT RENAMED"));
        return;
    case SwapOutcome::AlreadyUpdated:
        return;
    case SwapOutcome::Swapped:
        ui::MsgBox(QStringLiteral("Database was updated successfully!"), ui::vbInformation,
                   QStringLiteral("OPERATION COMPLETED"));
        return;
    }
}

} // namespace app
