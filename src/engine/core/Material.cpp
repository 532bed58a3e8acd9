/*
 * Writes that really alter a colour raise one counter shared by all materials, and the library
 * hands out one shared material per name, so each holder sees the new colour.
 */
#include "engine/core/Material.h"

namespace qv {

void Material::SetMainColor(Color c) {
    if (c == color_) return;
    color_ = c;
    ++changes_;
}

Color Material::Get(std::string_view property) const {
    auto it = properties_.find(property);
    return it == properties_.end() ? Color{} : it->second;
}

void Material::Set(std::string_view property, Color c) {
    // The first write of a property counts as a change even when it is white, the colour Get
    // already gave for it.
    auto [it, made] = properties_.try_emplace(std::string(property), c);
    if (!made && it->second == c) return;
    it->second = c;
    ++changes_;
}

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    auto m = std::make_shared<Material>();
    m->name = std::string(name);
    materials_.emplace(m->name, m);
    return m;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

}  // namespace qv
