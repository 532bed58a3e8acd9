#pragma once
// .NET type names as the stream spells them. A generic instance is named with its arguments'
// libraries and versions ("System.Collections.Generic.List`1[[JSHexData, Assembly-CSharp,
// Version=0.0.0.0, ...]]"); those parts differ between runtimes, so names are matched without them.

#include <optional>
#include <string_view>
#include <vector>

namespace qv::nrbf {

struct TypeName {
    std::string_view Definition;              ///< "System.Collections.Generic.List`1"
    std::vector<std::string_view> Arguments;  ///< {"JSHexData"}: each argument without its library
};

/// Splits a type name into its definition and argument names; nothing when the brackets do not
/// balance. A name without arguments (including array names such as "JSHexData[]") is returned
/// whole.
std::optional<TypeName> ParseTypeName(std::string_view name);

/// True when `name` is generic `definition` over the single argument `argument`.
bool IsGenericOf(std::string_view name, std::string_view definition, std::string_view argument);

}  // namespace qv::nrbf
