#pragma once
// A file of a test's program folder that nobody may write while the guard lives, not even
// the superuser the tests may run as (the file is also made immutable where the system
// allows it). ok() is false where neither works; the test then skips.

#include <QString>

class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool ok() const { return ok_; }

private:
    void set_immutable(bool on);

    QString path_;
    bool immutable_ = false;
    bool ok_ = false;
};
