/*
 * Builds object trees from named builder functions: the root is created under the given parent,
 * then filled in by the builder.
 */
#include "engine/scene/Templates.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"

namespace engine {

void Templates::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool Templates::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

GameObject* Templates::Instantiate(std::string_view name, GameObject* parent) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("no template named \"{}\"", name);
        return nullptr;
    }
    std::size_t slash = name.rfind('/');
    // "UI/Panel" gives an object named "Panel"; a name without a slash is used whole.
    std::string objectName(slash == std::string_view::npos ? name : name.substr(slash + 1));
    GameObject* root;
    {
        // Holds back Awake and OnEnable until the builder has set the fields.
        Engine::Construction building(engine_);
        root = engine_.CreateObject(objectName, parent);
        try {
            it->second(*root);
        } catch (const std::exception& e) {
            // The partly filled root is kept and returned.
            Log::Error("template \"{}\" failed: {}", name, e.what());
        }
    }
    return root;
}

}  // namespace engine
