#include "print/service_wait.h"

#include <atomic>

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

} // namespace print
