/*
 * Turns the laid-out widget tree of the running engine into a flat JSON array. Visible brings the
 * layout up to date, walks the entries of every root, drops those that are dead, hidden or
 * inactive, and asks the helpers above it for the kind, text and state of the rest. The helpers
 * keep no state, and they look both at the widget and at the components of the object that carries
 * it.
 */
#include "apps/wardsim/driver/UiDump.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/DropSurface.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/PointerHandler.h"
#include "engine/widgets/ScrollBar.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Texture.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISystem.h"

namespace wardsim {
namespace {

using engine::GameObject;

// The toolkit's name for what the object is, interactive kinds first.
const char* KindOf(const GameObject& o, const engine::Widget& w) {
    if (o.GetComponent<engine::Button>()) return "Button";
    if (o.GetComponent<engine::Toggle>()) return "Toggle";
    if (o.GetComponent<engine::InputField>()) return "Input";
    if (o.GetComponent<engine::ScrollBar>()) return "ScrollBar";
    if (o.GetComponent<engine::Slider>()) return "Slider";
    if (o.GetComponent<engine::DragDropItem>()) return "DragDropItem";
    if (o.GetComponent<engine::DropSurface>()) return "DropSurface";
    if (o.GetComponent<engine::ScrollView>()) return "ScrollView";
    if (dynamic_cast<const engine::Label*>(&w)) return "Label";
    if (dynamic_cast<const engine::Sprite*>(&w)) return "Sprite";
    if (dynamic_cast<const engine::Texture*>(&w)) return "Texture";
    return "Widget";
}

// A label widget gives its own text even when its object also has a Button, which KindOf would
// report as "Button". Buttons and toggles have no text of their own, so theirs comes from a label
// among their children; anything else gives an empty string.
std::string TextOf(const GameObject& o, const engine::Widget& w) {
    if (auto* l = dynamic_cast<const engine::Label*>(&w)) return l->text();
    if (auto* f = o.GetComponent<engine::InputField>()) return f->displayText();
    if (o.GetComponent<engine::Button>() || o.GetComponent<engine::Toggle>())
        if (auto* l = o.GetComponentInChildren<engine::Label>()) return l->text();
    return {};
}

// Objects with a pointer handler count as enabled only when UIRoot takes them as a tap target.
// Entries without one come out true, since Visible has already skipped inactive widgets.
bool EnabledOf(const GameObject& o, const engine::Widget& w) {
    bool handler = false;
    for (auto& c : o.components())
        if (dynamic_cast<const engine::PointerHandler*>(c.get())) handler = true;
    return handler ? engine::UIRoot::IsTapTarget(w) : w.isActiveAndEnabled();
}

// Rounds to hundredths, halves away from zero: 12.346 becomes 12.35 and -0.125 becomes -0.13. The
// result stays a double because a float widened by the JSON library would print with stray digits.
double Round(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

}  // namespace

nlohmann::json UiDump::Visible(engine::Engine& engine) {
    auto& ui = engine.Service<engine::UISystem>();
    ui.Layout();
    nlohmann::json out = nlohmann::json::array();
    for (engine::UIRoot* root : ui.roots())
        for (const auto& e : root->entries()) {
            // Alive comes first, so the widget pointer is not followed for an entry whose object
            // has gone.
            if (!e.Alive() || !e.Visible() || !e.widget->isActiveAndEnabled()) continue;
            engine::Rect r = e.rect;
            out.push_back({{"path", e.object->Path()},
                           {"kind", KindOf(*e.object, *e.widget)},
                           {"text", TextOf(*e.object, *e.widget)},
                           {"enabled", EnabledOf(*e.object, *e.widget)},
                           {"rect", {{"x", Round(r.xMin)}, {"y", Round(r.yMin)}, {"w", Round(r.width())}, {"h", Round(r.height())}}}});
        }
    return out;
}

}  // namespace wardsim
