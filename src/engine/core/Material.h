#pragma once
// Shared colour holders: many sprites and labels point at one material, so writing its colour
// recolours all of them at once (button shades, the merges number's opacity, theme colours).

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace qv {

struct Material {
    std::string name;
    Color color{};                                         ///< the main colour; default white
    std::map<std::string, Color, std::less<>> properties;  ///< further named colours

    /// A named colour property; white when it was never set.
    Color Get(std::string_view property) const;
    void Set(std::string_view property, Color c) { properties[std::string(property)] = c; }
};

/// Materials by name, shared by the scene content and the controllers.
class MaterialLibrary {
  public:
    /// The material of that name, made (white) on first use.
    std::shared_ptr<Material> Get(std::string_view name);
    /// The material of that name or null when none was made.
    std::shared_ptr<Material> Find(std::string_view name) const;

  private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace qv
