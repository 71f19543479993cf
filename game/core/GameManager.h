#pragma once
// The persistent hub on the scene object "GameManager": the property store, the quick save of
// a scenario's progress, the back-key quit question, and the room-server pump while two-player
// mode is in use.
#include <any>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/scene/Component.h"
#include "game/core/Enums.h"

namespace engine {
class StateMachine;
}

namespace ward {

class GameRecord;

class GameManager : public engine::Component {
public:
    // Time accumulated since the last keep-alive; a 32-bit float like the physics step, so the
    // keep-alive falls on the 500th step of 0.02 s.
    float curTime = 0;

    // The property store holds shared references; an empty value means "nothing".
    void SetProperty(const std::string& key, std::any value);
    void SetProperty(Enums::Properties key, std::any value) { SetProperty(ToString(key), std::move(value)); }
    // Nothing (an empty any) when the key is absent.
    std::any GetProperty(const std::string& key) const;
    std::any GetProperty(Enums::Properties key) const { return GetProperty(ToString(key)); }
    // Null when absent or nothing; throws std::runtime_error when the value is not a T.
    template <class T>
    std::shared_ptr<T> GetProperty(const std::string& key) const {
        std::any v = GetProperty(key);
        if (!v.has_value()) return nullptr;
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&v)) return *p;
        throw std::runtime_error("property \"" + key + "\" does not hold the type asked for");
    }
    template <class T>
    std::shared_ptr<T> GetProperty(Enums::Properties key) const { return GetProperty<T>(ToString(key)); }
    bool RemoveProperty(const std::string& key);
    bool RemoveProperty(Enums::Properties key) { return RemoveProperty(ToString(key)); }

    // The record store, made when this component is created (throws std::logic_error when
    // no layer provided one).
    GameRecord& gameRecord() const;

    void StartBasicUI();
    void LoadSceneConfig();
    void LoadQuickSave(engine::StateMachine& fsm);
    void SaveQuickSave(engine::StateMachine& fsm);
    void FinalizeGame();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    std::map<std::string, std::any> properties;
    std::shared_ptr<GameRecord> _gameRecord;
};

}  // namespace ward
