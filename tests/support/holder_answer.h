#pragma once
// How the other processes of held_elsewhere.h answer the test: "open" once they hold what they
// took, then hold it until they are told to let go (SIGTERM), and end in order; or "error N"
// when they could not take it.

#include <csignal>
#include <cstdio>

inline int answer_error(int number)
{
    std::printf("error %d\n", number);
    std::fflush(stdout);
    return 1;
}

inline int answer_open_and_hold()
{
    // Waited for, not acted on: a SIGTERM sent as soon as "open" is read ends the wait below.
    sigset_t letGo;
    sigemptyset(&letGo);
    sigaddset(&letGo, SIGTERM);
    sigprocmask(SIG_BLOCK, &letGo, nullptr);
    std::printf("open\n");
    std::fflush(stdout);
    int signal = 0;
    sigwait(&letGo, &signal);
    return 0;
}
