/*
 * Drags items out of a grid and checks who is told and where the items end up. The fixture lays
 * out three draggable sprites in a Grid and places a drop area apart from them; a test drags from
 * an item's position to a point on or off that area, then reads the area's record, the item's
 * parent and its local position. The last test uses an EventListener on a separate sprite to
 * follow the order and positions of raw drag events.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/widgets/DragDropItem.h"
#include "engine/widgets/DropSurface.h"
#include "engine/widgets/EventListener.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Sprite.h"

using namespace engine;

namespace {

// A drop area as the quiz panels write them: overrides OnDrop.
struct Area : DropSurface {
    // Hides the event of the same name in DropSurface, which is why the tests spell out
    // Area::dropped for this list and Area::DropSurface::dropped for the event.
    std::vector<std::string> dropped;
    // The base method is not called here, yet the first test expects the event as well, so raising
    // it must not depend on the base OnDrop.
    void OnDrop(GameObject* item) override { dropped.push_back(item->name()); }
};

class DragDropTest : public wardtest::UITest {
protected:
    GameObject* grid = nullptr;
    std::vector<GameObject*> items;
    Area* area = nullptr;
    void SetUp() override {
        UITest::SetUp();
        grid = Object("Grid", nullptr, {-400, 200});
        auto* g = grid->AddComponent<Grid>();
        g->cellWidth = 120;
        for (int i = 0; i < 3; ++i) {
            Sprite* s = Make<Sprite>(std::to_string(i), grid, {0, 0}, {100, 100}, 2);
            s->gameObject().AddComponent<DragDropItem>();
            items.push_back(&s->gameObject());
        }
        g->Reposition();  // items at x = -400, -280, -160
        // Covers x 100 to 300 and y -200 to 0, clear of the grid.
        Sprite* target = Make<Sprite>("Target", nullptr, {200, -100}, {200, 200}, 1);
        area = target->gameObject().AddComponent<Area>();
    }
    // Relative to the item's current parent: the cell offset while it is in the grid, the offset
    // from the area's centre once the area has kept it.
    Vec3 Pos(int i) { return items[i]->transform().localPosition(); }
};

TEST_F(DragDropTest, DropOnASurfaceTellsItAndTheItemGoesBack) {
    std::vector<std::pair<std::string, std::string>> events;
    area->dropped.clear();
    area->Area::DropSurface::dropped.Subscribe([&](GameObject* s, GameObject* i) { events.push_back({s->name(), i->name()}); });
    Drag({-280, 200}, {210, -90});
    EXPECT_EQ(area->Area::dropped, (std::vector<std::string>{"1"}));
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"Target", "1"}}));
    EXPECT_EQ(items[1]->parent(), grid);
    EXPECT_EQ(Pos(1), (Vec3{120, 0, 0}));
    // Released over nothing: nobody is told, the item goes back all the same.
    Drag({-160, 200}, {0, 300});
    EXPECT_EQ(area->Area::dropped.size(), 1u);
    EXPECT_EQ(Pos(2), (Vec3{240, 0, 0}));
}

TEST_F(DragDropTest, ASurfaceThatKeepsItemsTakesThemWhereReleased) {
    area->keepItem = true;
    std::vector<GameObject*> released;
    items[0]->GetComponent<DragDropItem>()->released.Subscribe([&](DragDropItem*, GameObject* s) { released.push_back(s); });
    Drag({-400, 200}, {150, -50});
    EXPECT_EQ(items[0]->parent(), &area->gameObject());
    EXPECT_EQ(Pos(0), (Vec3{-50, 50, 0}));  // released 50 left of and 50 above the area's centre
    EXPECT_EQ(released, (std::vector<GameObject*>{&area->gameObject()}));
    // The grid closes the gap.
    EXPECT_EQ(Pos(1), (Vec3{0, 0, 0}));
    EXPECT_EQ(Pos(2), (Vec3{120, 0, 0}));
}

TEST_F(DragDropTest, ADisabledItemCannotBeDragged) {
    items[0]->GetComponent<DragDropItem>()->SetEnabled(false);
    Drag({-400, 200}, {200, -100});
    EXPECT_TRUE(area->Area::dropped.empty());
    EXPECT_EQ(Pos(0), (Vec3{0, 0, 0}));
}

TEST_F(DragDropTest, ListenersHearDragStartMovesAndEndWithPositions) {
    Sprite* pad = Make<Sprite>("Wound", nullptr, {0, 0}, {300, 300}, 5);
    auto* l = EventListener::Get(pad->gameObject());
    EXPECT_EQ(EventListener::Get(pad->gameObject()), l);
    std::vector<std::string> seen;
    Vec2 total{0, 0};
    // The start event reports the point of the press, although the pointer has already moved on
    // when a drag is recognised.
    l->onDragStart.Subscribe([&](GameObject*, const PointerEvent& e) {
        seen.push_back("start");
        EXPECT_EQ(e.screenPosition, Screen({0, 0}));
    });
    l->onDrag.Subscribe([&](GameObject*, const PointerEvent& e) {
        seen.push_back("drag");
        // The deltas of the four moves must add up to the whole way, (60, -80); the sum is
        // compared with a tolerance because of rounding.
        total = total + e.delta;
    });
    l->onDragEnd.Subscribe([&](GameObject* g, const PointerEvent& e) {
        seen.push_back("end");
        EXPECT_EQ(g, &pad->gameObject());
        EXPECT_EQ(e.position, (Vec2{60, -80}));
    });
    int clicks = 0;
    l->onClick.Subscribe([&](GameObject*) { ++clicks; });
    Drag({0, 0}, {60, -80}, 4);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "drag", "drag", "drag", "drag", "end"}));
    EXPECT_NEAR(total.x, 60, 1e-4);
    EXPECT_NEAR(total.y, -80, 1e-4);
    EXPECT_EQ(clicks, 0);  // a drag is no click
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
