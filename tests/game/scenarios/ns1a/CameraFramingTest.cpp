// Every view the storyline turns to frames its subject: seen from the waypoint, the subject's
// centre lies in the middle of the picture and the first thing a ray from the camera meets on
// its way there is the subject (not the colleague, a curtain or the wall).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "NS1AFixture.h"
#include "engine/physics/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenarios/ns1a/NS1A_BedAdjustmentControl.h"
#include "game/scenarios/ns1a/NS1A_SceneHandler.h"

namespace {

using engine::GameObject;
using engine::Primitive;
using engine::Vec3;

// Where a ray first meets a renderer's primitive, taken as its local bounding box.
std::optional<float> Hit(const engine::MeshRenderer& r, Vec3 from, Vec3 to) {
    const engine::Transform& t = r.transform();
    Vec3 o = t.InverseTransformPoint(from), e = t.InverseTransformPoint(to);
    Vec3 half{0.5f, 0.5f, 0.5f};
    if (r.shape() == Primitive::Capsule || r.shape() == Primitive::Cylinder) half.y = 1;
    if (r.shape() == Primitive::Plane) half = {5, 0.001f, 5};
    float lo = 0, hi = 1;  // along from -> to
    const float os[3] = {o.x, o.y, o.z}, es[3] = {e.x, e.y, e.z}, hs[3] = {half.x, half.y, half.z};
    for (int a = 0; a < 3; ++a) {
        float d = es[a] - os[a];
        if (std::fabs(d) < 1e-9f) {
            if (std::fabs(os[a]) > hs[a]) return std::nullopt;
            continue;
        }
        float t0 = (-hs[a] - os[a]) / d, t1 = (hs[a] - os[a]) / d;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return std::nullopt;
    }
    return lo;
}

bool Within(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

class CameraFramingTest : public wardtest::NS1ATest {
protected:
    ward::NS1A_SceneHandler* handler() { return Component<ward::NS1A_SceneHandler>("SceneInitializer"); }

    // The first visible renderer a ray from the camera to `target` meets, and how far along.
    // Renderers around the camera (the room it stands in) do not count.
    const engine::MeshRenderer* FirstOnTheWay(Vec3 eye, Vec3 target) {
        const engine::MeshRenderer* first = nullptr;
        float best = std::numeric_limits<float>::max();
        for (engine::Scene* s : engine.scenes().LoadedScenes())
            for (GameObject* root : s->Roots())
                for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
                    if (!r->isActiveAndEnabled()) continue;
                    auto at = Hit(*r, eye, target);
                    if (!at || *at <= 0) continue;
                    if (*at < best) best = *at, first = r;
                }
        return first;
    }

    // Checks the view from `waypoint` onto `subject` (the object whose renderers count as it,
    // centred on `centre`).
    void ExpectFramed(const std::string& view, GameObject* waypoint, GameObject* subject, Vec3 centre) {
        SCOPED_TRACE(view);
        ASSERT_TRUE(waypoint && subject);
        engine::Camera* cam = engine::Camera::Main(engine);
        cam->transform().SetPosition(waypoint->transform().position());
        cam->transform().SetRotation(waypoint->transform().rotation());
        Vec3 p = cam->WorldToScreenPoint(centre);
        float w = static_cast<float>(engine.application().screenWidth()), h = static_cast<float>(engine.application().screenHeight());
        EXPECT_GT(p.z, 0) << "behind the camera";
        EXPECT_GT(p.x, 0.25f * w) << "x " << p.x;
        EXPECT_LT(p.x, 0.75f * w) << "x " << p.x;
        EXPECT_GT(p.y, 0.2f * h) << "y " << p.y;
        EXPECT_LT(p.y, 0.8f * h) << "y " << p.y;
        const engine::MeshRenderer* first = FirstOnTheWay(waypoint->transform().position(), centre);
        ASSERT_NE(first, nullptr) << "the ray meets nothing";
        EXPECT_TRUE(Within(&first->gameObject(), subject)) << "in the way: " << first->gameObject().Path();
    }
    Vec3 Centre(const std::string& path) { return Object(path)->transform().position(); }
};

TEST_F(CameraFramingTest, EveryLookAtTargetFramesItsSubject) {
    engine.application().SetScreenSize(1280, 720);
    auto* h = handler();
    ASSERT_NE(h, nullptr);
    // The staff where the story has them when it looks at them: at the bedside.
    GameObject* nurse = Object("NS1A_Staff/Nurse");
    GameObject* doctor = Object("NS1A_Staff/Doctor");
    nurse->SetActive(true);
    doctor->SetActive(true);
    nurse->transform().SetPosition(Object("NS1A_Staff/WalkPoints/NurseBedside")->transform().position());
    doctor->transform().SetPosition(Object("NS1A_Staff/WalkPoints/DoctorBedside")->transform().position());
    for (GameObject* who : {nurse, doctor}) who->transform().LookAt(Centre("NS1A_BedSpace/Patient/Body/Head/Skull"));
    Frames(1);

    const std::string skull = "NS1A_BedSpace/Patient/Body/Head/Skull";
    GameObject* patient = Object("NS1A_BedSpace/Patient");
    ExpectFramed("nurse", h->nurseWaypoint.Get(), nurse, Centre("NS1A_Staff/Nurse/Body/Head/Skull"));
    ExpectFramed("doctor", h->doctorWaypoint.Get(), doctor, Centre("NS1A_Staff/Doctor/Body/Head/Skull"));
    ExpectFramed("patient lying", h->patientFaceLaydownWaypoint.Get(), Object(skull), Centre(skull));
    // The bed with the patient in it: he lies over the mattress's centre.
    ExpectFramed("bed", h->bedWaypoint.Get(), Object("NS1A_BedSpace"), Centre("NS1A_BedSpace/Bed1"));
    ExpectFramed("monitor", h->ecgWaypoint.Get(), Object("Ward/BedSpace1/BedsideMonitor"), Centre("Ward/BedSpace1/BedsideMonitor/Screen"));

    // Sitting up in the raised bed.
    Component<ward::NS1A_BedAdjustmentControl>("UIRoot/BedExercise")->SetBedUp(true);
    h->SitPatient();
    Frames(60);
    ExpectFramed("patient sitting", h->patientFaceSitWaypoint.Get(), Object(skull), Centre(skull));
    ExpectFramed("patient body", h->patientBodyWaypoint.Get(), patient, Centre("NS1A_BedSpace/Patient/Body/Torso"));
}

}  // namespace
