#pragma once
// The settings store's folder (or its file) made a place no settings can be written to while
// the guard lives, in one of the ways a user's machine refuses them, each with the file error
// it gives; none of them yields to the superuser the tests may run as.
// The guard lifts the fault and puts the store back in the folder however the test leaves.
// Where the fault cannot be made (mounting needs root), why() says why and the case skips.

#include "full_disk.h"
#include "read_only_file.h"
#include "read_only_folder.h"

#include <QString>
#include <memory>
#include <ostream>

class UnwritableStore
{
public:
    enum Fault {
        ReadOnlyFolder, // 70 Permission denied
        FullDisk,       // 61 Disk full
        NoFolder,       // 76 Path not found: a file stands where the folder would be made
        ReadOnlyFile,   // 70 Permission denied: the settings file itself (made when missing)
    };
    struct Kind
    {
        Fault fault;
        const char *what;
        int number;
        const char *error; // the error line a box shows
        bool readable;     // the settings file can still be read as it was

        friend void PrintTo(const Kind &kind, std::ostream *os) { *os << kind.what; }
    };
    static constexpr Kind kKinds[] = {
        {ReadOnlyFolder, "a read-only folder", 70, "ERROR:  70 Permission denied", true},
        {FullDisk, "a full disk", 61, "ERROR:  61 Disk full", false},
        {NoFolder, "a folder that cannot be made", 76, "ERROR:  76 Path not found", false},
        {ReadOnlyFile, "a read-only settings file", 70, "ERROR:  70 Permission denied", true},
    };

    UnwritableStore(Fault fault, const QString &folder);
    ~UnwritableStore();
    UnwritableStore(const UnwritableStore &) = delete;
    UnwritableStore &operator=(const UnwritableStore &) = delete;

    bool ok() const { return why_.isEmpty(); }
    std::string why() const { return why_.toStdString(); }

private:
    QString folder_;
    QString why_;
    std::unique_ptr<::ReadOnlyFolder> readOnly_;
    std::unique_ptr<::FullDisk> full_;
    std::unique_ptr<::ReadOnlyFile> readOnlyFile_;
    QString blocker_;
};
