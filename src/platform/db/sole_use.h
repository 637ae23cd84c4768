#pragma once
// Holding a database file against other copies of the program, for compaction and repair.

#include "basic_error.h"

#include <QString>

#include <functional>
#include <memory>

namespace dao {

namespace detail {
class FileUse;
}

// Holds a database file for this program alone while it lives, so that another file can be
// put in its place: no other copy of the program, and no other connection of this one, can
// open it meanwhile. Throws 3356 when it is open anywhere now. A file that cannot be opened
// is not held: the caller's own step reports it.
class SoleUse
{
public:
    explicit SoleUse(const QString &path);
    ~SoleUse();
    SoleUse(const SoleUse &) = delete;
    SoleUse &operator=(const SoleUse &) = delete;

private:
    std::shared_ptr<detail::FileUse> use_;
};

// Whether the file is open now anywhere: in this program or in another copy of it.
bool open_anywhere(const QString &path);

// ---- Test seam --------------------------------------------------------------------------

// The two file steps by which RepairDatabase puts the rebuilt file in place: keep the damaged
// file under a second name (the database keeps its name), then move the rebuilt file over
// the database's name in one step. Tests replace them to look at the files between steps.
struct RepairSteps
{
    std::function<void(const QString &database, const QString &damaged)> keep_damaged;
    std::function<void(const QString &rebuilt, const QString &database)> replace_database;
};
// Installs steps (empty members use the real ones) and returns the ones replaced.
RepairSteps set_repair_steps(RepairSteps steps);

} // namespace dao
