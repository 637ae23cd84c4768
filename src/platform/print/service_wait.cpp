/*
 * Holds the service wait in one atomic, read or swapped from any thread, and turns a byte count
 * into time at the slowest link.
 */
#include "print/service_wait.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace print {

namespace {

std::atomic<int> serviceWaitMs{5000};

} // namespace

int service_wait_ms()
{
    return serviceWaitMs;
}

int set_service_wait_ms(int ms)
{
    return serviceWaitMs.exchange(ms);
}

int ms_at_slowest_link(qsizetype bytes)
{
    // 2500 bytes: 2500 * 1000 / 1000 = 2500 ms; the result is capped at the largest int.
    const qint64 ms = bytes * 1000 / kSlowestLinkBytesPerSecond;
    return static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

} // namespace print
