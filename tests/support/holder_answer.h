#pragma once
// How the other processes of held_elsewhere.h answer the test: "open" once they hold what they
// took, then hold it until their input ends; or "error N" when they could not take it.

#include <cstdio>
#include <iostream>
#include <string>

inline int answer_error(int number)
{
    std::printf("error %d\n", number);
    std::fflush(stdout);
    return 1;
}

inline int answer_open_and_hold()
{
    std::printf("open\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) { }
    return 0;
}
