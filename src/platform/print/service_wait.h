#pragma once
// How long the program waits on the print service: an exchange that does not move on within
// it is given up (service_exchange.h).

namespace print {

// The wait, in milliseconds: 5 s.
int service_wait_ms();
// Sets it and hands back the one it replaces: tests of a service that does not answer need
// not wait the real one.
int set_service_wait_ms(int ms);

} // namespace print
