/*
 * Builds the chosen fault in the constructor and keeps the helper object that holds it alive as a
 * member for as long as the guard lives. When the fault cannot be made, why_ records the first
 * reason. The destructor points the settings store back at the original folder and deletes the
 * blocking file of the NoFolder case.
 */
#include "unwritable_store.h"

#include "sys/settings_store.h"

#include <QFile>

UnwritableStore::UnwritableStore(Fault fault, const QString &folder) : folder_(folder)
{
    switch (fault) {
    case ReadOnlyFolder:
        readOnly_ = std::make_unique<::ReadOnlyFolder>(folder);
        why_ = readOnly_->why();
        break;
    case FullDisk:
        full_ = std::make_unique<::FullDisk>(folder, 16 * 1024, 16 * 1024);
        why_ = full_->why();
        break;
    case NoFolder: {
        blocker_ = folder + QStringLiteral("/Brelmonde");
        QFile blocker(blocker_);
        if (!blocker.open(QIODevice::WriteOnly))
            why_ = QStringLiteral("cannot make ") + blocker_;
        // Nothing can be created under a plain file, so a config folder below it can never be
        // made.
        sys::set_settings_folder(blocker_ + QStringLiteral("/config"));
        break;
    }
    case ReadOnlyFile: {
        const QString file = sys::settings_file(QStringLiteral("TORBRM"));
        QFile made(file);
        // An existing settings file is kept as it is; only a missing one is created first.
        if (!made.exists() && !made.open(QIODevice::WriteOnly))
            why_ = QStringLiteral("cannot make ") + file;
        made.close();
        readOnlyFile_ = std::make_unique<::ReadOnlyFile>(file);
        if (why_.isEmpty() && !readOnlyFile_->ok())
            why_ = QStringLiteral("cannot make the settings file read-only for this user");
        break;
    }
    }
}

UnwritableStore::~UnwritableStore()
{
    sys::set_settings_folder(folder_);
    if (!blocker_.isEmpty())
        QFile::remove(blocker_);
}
