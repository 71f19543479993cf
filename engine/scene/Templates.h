#pragma once
// Named templates ("Prefabs/Panel_Dialog"): builder functions that fill a fresh root object.
// Awake and OnEnable of everything a builder adds run after the builder returns.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class GameObject;

class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;

    explicit Templates(Engine& engine) : engine_(engine) {}
    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const;
    // A new object named after the last part of `name`, built by the template; null and a
    // log line when no template has that name.
    GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);

private:
    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
