/*
 * Supplies the program's version as three numbers taken from build-time macros, and turns any
 * three numbers into dotted text with a padded minor and revision.
 */
#include "data/version.h"

#include "sys/basic_text.h"

namespace data {

VersionNumbers program_version()
{
    return {BRELMONDE_VERSION_MAJOR, BRELMONDE_VERSION_MINOR, BRELMONDE_VERSION_PATCH};
}

QString version_text(int major, int minor, int revision)
{
    return QString::number(major) + QLatin1Char('.') + sys::Format(minor, QStringLiteral("##00"))
           + QLatin1Char('.') + sys::Format(revision, QStringLiteral("000"));
}

} // namespace data
