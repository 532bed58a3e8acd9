#pragma once
// Button tags and timeline names are compared in upper case (ASCII), whatever the scene wrote.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace qv {

inline std::string UpperCase(std::string_view s) {
    std::string u(s);
    std::ranges::transform(u, u.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return u;
}

}  // namespace qv
