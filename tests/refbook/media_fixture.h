#pragma once
// The reference-book tests that use the media drive: the sample drive D copied into the
// program folder, the recording media interface in place of the real one (songs are recorded,
// never played), and a press of a command button that drives the field viewer it opens.

#include "refbook_fixture.h"

#include "data/brelmond.h"
#include "media/recording_media.h"
#include "refbook/frmfieldviewer.h"

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <memory>

class MediaDriveTest : public RefBookTest
{
protected:
    MediaDriveTest()
        : media_(new media::RecordingMedia),
          previousMedia_(media::install_media_interface(std::unique_ptr<media::MediaInterface>(media_)))
    {
        folder_.copy_shipped(QStringLiteral("drives"));
        BRELMOND::CD_DRIVE = QStringLiteral("D");
    }
    ~MediaDriveTest() override { media::install_media_interface(std::move(previousMedia_)); }

    QString image(const QString &name) const
    {
        return folder_.file(QStringLiteral("drives/D/IMAGES/") + name);
    }
    QString song(const QString &name) const { return folder_.file(QStringLiteral("drives/D/SONGS/") + name); }

    // Presses button index of the book; while the viewer it opens is up, runs inViewer (which
    // should leave it). Returns whether a viewer was seen.
    bool press(int index, const std::function<void(refbook::FRMFIELDVIEWER &)> &inViewer = {})
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            refbook::FRMFIELDVIEWER *viewer = refbook::FRMFIELDVIEWER::instance();
            seen = viewer != nullptr;
            if (!viewer)
                return;
            if (inViewer)
                inViewer(*viewer);
            if (viewer->loaded()) {
                if (inViewer)
                    ADD_FAILURE() << "the viewer stayed open";
                viewer->CMDOK_Click();
            }
        });
        book().CMDMAINMENU_Click(index);
        QCoreApplication::processEvents();
        return seen;
    }

    media::RecordingMedia *media_;

private:
    std::unique_ptr<media::MediaInterface> previousMedia_;
};
