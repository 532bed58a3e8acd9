#pragma once
// Shared colour holders: many sprites and labels point at one material, so writing its colour
// recolours all of them at once (button shades, the merges number's opacity, theme colours).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace qv {

class Material {
  public:
    std::string name;

    /// The main colour; default white.
    const Color& MainColor() const { return color_; }
    void SetMainColor(Color c);
    /// A named colour property; white when it was never set.
    Color Get(std::string_view property) const;
    void Set(std::string_view property, Color c);

    /// Counts the changes of every material's colours, so a renderer that keeps what it drew
    /// can tell that some shared colour moved since.
    static std::uint64_t Changes() { return changes_; }

  private:
    Color color_{};
    std::map<std::string, Color, std::less<>> properties_;
    static inline std::uint64_t changes_ = 0;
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
