/*
 * Parses names without copying: every view in a result points into the caller's string, so that
 * string must outlive the TypeName. ParseTypeName cuts the name at its first bracket and uses
 * SplitTopLevel twice, on the argument list and then inside each bracketed argument. IsGenericOf
 * compares the pieces that come out.
 */
#include "engine/nrbf/TypeName.h"

namespace qv::nrbf {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

/// Splits `list` at the commas that are outside every bracket; nothing when brackets do not
/// balance.
std::optional<std::vector<std::string_view>> SplitTopLevel(std::string_view list) {
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '[') {
            ++depth;
        } else if (list[i] == ']') {
            // A closing bracket ahead of its opening one fails here, so "a][b" is rejected
            // although its counts match.
            if (--depth < 0) return std::nullopt;
        } else if (list[i] == ',' && depth == 0) {
            parts.push_back(Trim(list.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (depth != 0) return std::nullopt;
    // The piece after the last comma is pushed even when empty, so a returned list has at least
    // one entry and front() on it is valid.
    parts.push_back(Trim(list.substr(start)));
    return parts;
}

}  // namespace

std::optional<TypeName> ParseTypeName(std::string_view name) {
    name = Trim(name);
    std::size_t open = name.find('[');
    // The "[]" test also catches arrays of generics, which therefore have no Arguments and never
    // match in IsGenericOf.
    if (open == std::string_view::npos || name.ends_with("[]")) return TypeName{name, {}};
    if (!name.ends_with(']')) return std::nullopt;
    auto arguments = SplitTopLevel(name.substr(open + 1, name.size() - open - 2));
    if (!arguments) return std::nullopt;
    TypeName parsed{Trim(name.substr(0, open)), {}};
    for (std::string_view argument : *arguments) {
        if (argument.starts_with('[')) {
            // An assembly-qualified argument: "[Name, Library, Version=...]".
            if (!argument.ends_with(']')) return std::nullopt;
            // For "[[JSHexData, Assembly-CSharp]]" the outer split leaves "[JSHexData,
            // Assembly-CSharp]" and this one yields "JSHexData" first.
            auto parts = SplitTopLevel(argument.substr(1, argument.size() - 2));
            if (!parts) return std::nullopt;
            argument = parts->front();
        }
        if (argument.empty()) return std::nullopt;
        parsed.Arguments.push_back(argument);
    }
    return parsed;
}

bool IsGenericOf(std::string_view name, std::string_view definition, std::string_view argument) {
    auto parsed = ParseTypeName(name);
    return parsed && parsed->Definition == definition && parsed->Arguments.size() == 1 &&
           parsed->Arguments.front() == argument;
}

}  // namespace qv::nrbf
