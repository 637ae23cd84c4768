#pragma once
// The report fixture every report test starts from: ProgramTest on an empty program folder
// whose BRELMOND.DTB is the shipped schema with the rows of report_fixture.sql (see there),
// the sighting database open in SIGHTING_DB and the recording printer.
//
// add_life_species(n) adds n more species on the life list, enough to force page breaks.

#include "print/recording_device.h"
#include "program_test.h"

#include <QByteArray>
#include <functional>
#include <memory>

// Builds the fixture database at path from the schema and the fixture rows.
void build_report_database(const QString &path);

class ReportFixture : public ProgramTest
{
protected:
    ReportFixture();
    ~ReportFixture() override;

    // Plain SQL on the folder's database (opened and closed around the statement).
    void exec(const QString &sql);
    // n species numbered from 1001, CLO from 1001, all on the life list; names of every
    // length up to the limit (35 for names, 36 for Latin names).
    void add_life_species(int n);
    // Opens SIGHTING_DB again on the folder's database (after exec changed it).
    void reopen();

    QString folder() const { return folder_.path(); }
    QString report_path(const QString &name) const;
    static QByteArray read_file(const QString &path);
    // A file of tests/reports/expected/.
    static QByteArray expected_file(const char *name);
    // Runs work while files may grow to `bytes` only: a write past it fails as a full disk.
    static void with_file_size_limit(long bytes, const std::function<void()> &work);
    // Runs work with a file system of `bytes` mounted over `folder` (made when missing), the
    // first `taken` bytes of it filled by a file of its own: a disk that really is full
    // (full_disk.h; unmounted however work ends). Mounting needs root; where it cannot be
    // done, work is not run and the reason is returned.
    static QString with_full_disk(const QString &folder, long bytes, long taken,
                                  const std::function<void()> &work);

    print::RecordingDevice &printed() { return *printer_; }
    ScriptedDialogs &dialogs() { return dlg_.get(); }

private:
    print::RecordingDevice *printer_ = nullptr;
    std::unique_ptr<print::PrintDevice> previousPrinter_;
};
