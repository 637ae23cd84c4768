#pragma once
// The name of a parameterised test case from its description: letters and digits kept,
// everything else an underscore ("a phone of 15" -> "a_phone_of_15").
#include <cctype>
#include <string>

inline std::string case_name(const char *what)
{
    std::string name;
    for (const char *c = what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}
