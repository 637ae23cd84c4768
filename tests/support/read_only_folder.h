#pragma once
// A folder nobody may write while the guard lives, not even the superuser the tests may run
// as: the folder is mounted over itself, read-only, so what it holds can still be read. It is
// unmounted whenever the guard goes, whichever way the test leaves. Mounting needs root; where
// it cannot be done, why() says why and the test skips.

#include <QString>

class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool ok() const { return why_.isEmpty(); }
    QString why() const { return why_; }

private:
    QString folder_;
    QString why_;
    bool mounted_ = false;
};
