#include "engine/core/Material.h"

namespace qv {

Color Material::Get(std::string_view property) const {
    auto it = properties.find(property);
    return it == properties.end() ? Color{} : it->second;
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
