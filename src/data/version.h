#pragma once
// The program's version numbers (the project's version in CMake) and their text.

#include <QString>

namespace data {

struct VersionNumbers
{
    int major = 0;
    int minor = 0;
    int revision = 0;
};

VersionNumbers program_version();

// major "." minor with at least two digits "." revision with three: 2, 5, 7 -> "2.05.007".
QString version_text(int major, int minor, int revision);

} // namespace data
