#pragma once
// The number of the error a call raised, or 0 when it raised none.

#include "basic_error.h"

template <typename F>
int error_of(F &&f)
{
    try {
        f();
    } catch (const basic::Error &e) {
        return e.number();
    }
    return 0;
}
