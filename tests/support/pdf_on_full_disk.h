#pragma once
// The program's own print device on a machine without a printer, with the program folder's
// PRINTS a full disk (full_disk.h): a print has its PDF refused (the test programs have no
// printer, test_main.cpp). Where no such disk can be made, ok() is false, why() says why and
// the test skips.
// The device the test had is put back, and the disk unmounted, when the guard goes. The
// test needs brel_print.

#include "full_disk.h"

#include "print/printer.h"
#include "sys/program_folder.h"

#include <QDir>

class PdfOnFullDisk
{
public:
    PdfOnFullDisk()
        : disk_(sys::program_file(QStringLiteral("PRINTS")), 16 * 1024, 16 * 1024),
          previous_(print::install_print_device(nullptr))
    {
        why_ = disk_.why();
    }
    ~PdfOnFullDisk() { print::install_print_device(std::move(previous_)); }
    PdfOnFullDisk(const PdfOnFullDisk &) = delete;
    PdfOnFullDisk &operator=(const PdfOnFullDisk &) = delete;

    bool ok() const { return why_.isEmpty(); }
    std::string why() const { return why_.toStdString(); }
    FullDisk &disk() { return disk_; }
    // What PRINTS holds besides the filler, hidden files too.
    static QStringList prints()
    {
        QStringList files = QDir(sys::program_file(QStringLiteral("PRINTS")))
                                .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        files.removeAll(QStringLiteral("FILLER"));
        return files;
    }

private:
    FullDisk disk_;
    std::unique_ptr<print::PrintDevice> previous_;
    QString why_;
};
