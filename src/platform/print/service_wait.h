#pragma once
// How long the program waits on the print service: an exchange that does not move on within
// it is given up (service_exchange.h).

#include <QtGlobal>

namespace print {

// The wait, in milliseconds: 5 s.
int service_wait_ms();
// Sets it and hands back the one it replaces: tests of a service that does not answer need
// not wait the real one.
int set_service_wait_ms(int ms);

// The slowest link to a print service the program serves, in bytes a second: a go-between
// that took a document at once may carry it on no faster.
constexpr int kSlowestLinkBytesPerSecond = 1000;
// The time a document of that many bytes needs over the slowest link, in milliseconds.
int ms_at_slowest_link(qsizetype bytes);

} // namespace print
