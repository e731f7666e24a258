/*
 * Dresses the streets in two passes: PlanStreetFurniture turns the city layout into plain lists of
 * positions, yaws and boxes, and BuildStreetFurniture turns those lists into scene objects.
 * Planning walks the four kerbs of each sidewalk block, drops places too close to fires, barrels,
 * pickups or the player's start, then adds hedges to blocks without buildings and stripes at
 * crossings. One Sequence runs through all the kerbs, so an extra draw on one kerb changes what
 * the later ones get. Building uses a second Sequence seeded from the plan's counts.
 */
#include "content/location/street_furniture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "content/build_kit.h"
#include "content/materials.h"
#include "engine/kits/car_camera.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace firecity::content {
namespace {

// Spacing along a kerb, in metres, and how far in from the kerb edge.
struct Spacing {
    float lampEvery = 24.0f;
    float treeEvery = 11.0f;
    float lampInset = 0.45f;
    float treeInset = 1.3f;
    float cornerClear = 6.0f;  // crossings, lights and walkers' corners stay open
    float siteClear = 7.0f;    // room for the engine and its jet at a fire, round barrels and pickups
};
constexpr Spacing kSpacing;

// A small repeatable random generator. Its 32-bit state wraps on overflow, which unsigned
// arithmetic defines, so the same seed gives the same numbers on each run.
class Sequence {
public:
    explicit Sequence(uint32_t seed) : s_(seed * 2654435761u + 0x5eed) {}
    float Next() {
        s_ = s_ * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1. A float
        // holds 24 bits exactly, so rounding cannot reach 1, and the leaf colour index in
        // BuildStreetFurniture relies on that.
        return static_cast<float>(s_ >> 8) / 16777216.0f;
    }

private:
    uint32_t s_;
};

// True when p has room around it on the ground plane; height is ignored. Fire sites and the
// player's start need the full room, barrels and pickups half of it: 7 m and 3.5 m for a room of
// 7. A point exactly at the limit passes.
bool Clear(const CityLayout& c, fc::Vector3 p, float room) {
    const auto near = [&](fc::Vector3 q, float r) {
        const float dx = q.x - p.x, dz = q.z - p.z;
        return dx * dx + dz * dz < r * r;
    };
    for (const FireSite& f : c.fireSites)
        if (near(f.position, room)) return false;
    for (const fc::Vector3& b : c.barrels)
        if (near(b, room * 0.5f)) return false;
    for (const fc::Vector3& w : c.waterPickups)
        if (near(w, room * 0.5f)) return false;
    return !near(c.playerStart, room);
}

// A block is a park when no building's centre lies strictly inside its outline. A building that
// overlaps the block but is centred outside it does not count.
bool IsPark(const CityLayout& c, const Box& block) {
    const fc::Vector3 lo = block.center - block.size * 0.5f, hi = block.center + block.size * 0.5f;
    for (const Box& b : c.buildings)
        if (b.center.x > lo.x && b.center.x < hi.x && b.center.z > lo.z && b.center.z < hi.z) return false;
    return true;
}

// One kerb of a block: from a to b, with the road on the side `out` points to.
struct Kerb {
    fc::Vector3 a, b, out;
};

// Goes round the block corner to corner at the height of its top face, so props stand on the
// pavement. Each out is a unit vector, because PlanKerb multiplies it by an inset in metres.
std::vector<Kerb> Kerbs(const Box& block) {
    const fc::Vector3 lo = block.center - block.size * 0.5f, hi = block.center + block.size * 0.5f;
    const float y = hi.y;
    return {{{lo.x, y, lo.z}, {hi.x, y, lo.z}, {0, 0, -1}},
            {{hi.x, y, lo.z}, {hi.x, y, hi.z}, {1, 0, 0}},
            {{hi.x, y, hi.z}, {lo.x, y, hi.z}, {0, 0, 1}},
            {{lo.x, y, hi.z}, {lo.x, y, lo.z}, {-1, 0, 0}}};
}

// Yaw in degrees that turns local +z towards out: {1, 0, 0} gives 90 and {0, 0, -1} gives 180. A
// lamp's arm lies along +z, so this yaw holds it over the road.
float YawFacing(fc::Vector3 out) {
    return std::atan2(out.x, out.z) * 57.29578f;
}

// Lays lamps on one line and trees or other props on a line further in. A 60 m kerb is used from 6
// m up to, but not including, 54 m: lamps at 6 and 30, tree slots at 11.5, 22.5, 33.5 and 44.5. A
// kerb of 12 m or less gets nothing.
void PlanKerb(const CityLayout& c, const Kerb& k, bool park, Sequence& rnd, StreetFurniture& f) {
    const fc::Vector3 along = (k.b - k.a).normalized();
    const float length = (k.b - k.a).magnitude();
    const float yaw = YawFacing(k.out);
    // s is the distance from k.a; subtracting out moves the point away from the road, onto the
    // block.
    const auto at = [&](float s, float inset) { return k.a + along * s - k.out * inset; };
    for (float s = kSpacing.cornerClear; s < length - kSpacing.cornerClear; s += kSpacing.lampEvery) {
        const fc::Vector3 p = at(s, kSpacing.lampInset);
        if (Clear(c, p, kSpacing.siteClear)) f.lamps.push_back({p, yaw});
    }
    // Half a step past the first lamp, so the first tree does not stand right behind it.
    const float start = kSpacing.cornerClear + kSpacing.treeEvery * 0.5f;
    // Counts slots, skipped ones included, so the bus stop rule depends on the place along the
    // kerb and not on how many props were laid.
    int n = 0;
    for (float s = start; s < length - kSpacing.cornerClear; s += kSpacing.treeEvery, ++n) {
        const fc::Vector3 p = at(s, kSpacing.treeInset);
        if (!Clear(c, p, kSpacing.siteClear)) continue;
        // In a street a roll of 0.70 gives a bench and 0.80 a bin. A roll of 0.90 gives a bus stop
        // in slots 1, 4, 7 and so on, and a hydrant in the others. A park gets a tree whatever the
        // roll, yet the draw is still made. Each tree takes a second draw for its yaw.
        const float roll = rnd.Next();
        // Mostly trees; now and then a bench, a bin or a bus stop in a tree's place.
        if (park || roll < 0.62f)
            f.trees.push_back({p, rnd.Next() * 360.0f});
        else if (roll < 0.74f)
            f.benches.push_back({at(s, kSpacing.treeInset + 0.2f), yaw + 180.0f});
        else if (roll < 0.86f)
            f.bins.push_back({p, yaw});
        else if (roll < 0.93f && n % 3 == 1)
            f.busStops.push_back({at(s, kSpacing.treeInset + 0.1f), yaw + 180.0f});
        else
            f.hydrants.push_back({at(s, kSpacing.lampInset + 0.3f), yaw});
    }
}

// Paints stripes on the four arms of each crossing. With roads 8 m wide an arm gets 7 stripes, the
// first starting at -3.45 m and the rest 1.1 m apart, and they reach from 4.6 to 7.2 m out from
// the crossing's centre.
void PlanZebras(const CityLayout& c, StreetFurniture& f) {
    const float half = c.roadWidth * 0.5f;
    constexpr float kStripe = 0.55f, kGap = 0.55f, kLength = 2.6f;
    for (const fc::Vector3& x : c.crossings) {
        // Arms 0 to 3 point to +x, +z, -x and -z.
        for (int arm = 0; arm < 4; ++arm) {
            const bool alongX = arm % 2 == 0;  // the arm runs along x: its stripes run along x too
            const float sign = arm < 2 ? 1.0f : -1.0f;
            const float mid = half + 0.6f + kLength * 0.5f;
            for (float t = -half + kGap; t + kStripe <= half - kGap * 0.5f; t += kStripe + kGap) {
                const float across = t + kStripe * 0.5f;
                // The height is fixed and not taken from the crossing, so the stripes' tops lie at
                // 0.022 m.
                fc::Vector3 centre = alongX ? fc::Vector3(x.x + sign * mid, 0.012f, x.z + across)
                                            : fc::Vector3(x.x + across, 0.012f, x.z + sign * mid);
                const fc::Vector3 size =
                    alongX ? fc::Vector3(kLength, 0.02f, kStripe) : fc::Vector3(kStripe, 0.02f, kLength);
                // An arm can lead out of the city at its edge; stripes centred outside the bounds
                // are dropped.
                if (centre.x < c.min.x || centre.x > c.max.x || centre.z < c.min.z || centre.z > c.max.z) continue;
                f.zebras.push_back({centre, size, fc::Color(0.92f, 0.92f, 0.9f, 1)});
            }
        }
    }
}

// Puts two hedges on each side of a rectangle set in from the block's edge, with an opening of
// twice gap, 10 m, between them. A side from 0 to 40 has its middle at 20, so its hedges are 15 m
// long and centred at 7.5 and 32.5. Their lengths stay positive only while the side is longer than
// 10 m.
void PlanHedges(const Box& block, float inset, StreetFurniture& f) {
    const fc::Vector3 lo = block.center - block.size * 0.5f, hi = block.center + block.size * 0.5f;
    const float y = hi.y + 0.45f;
    const fc::Color green(0.2f, 0.38f, 0.16f, 1);
    const float x0 = lo.x + inset, x1 = hi.x - inset, z0 = lo.z + inset, z1 = hi.z - inset;
    const float gap = 5.0f;  // a way in at the middle of each side
    const float mx = (x0 + x1) * 0.5f, mz = (z0 + z1) * 0.5f;
    for (float z : {z0, z1}) {
        f.hedges.push_back({{(x0 + mx - gap) * 0.5f, y, z}, {mx - gap - x0, 0.9f, 0.8f}, green});
        f.hedges.push_back({{(mx + gap + x1) * 0.5f, y, z}, {x1 - mx - gap, 0.9f, 0.8f}, green});
    }
    for (float x : {x0, x1}) {
        f.hedges.push_back({{x, y, (z0 + mz - gap) * 0.5f}, {0.8f, 0.9f, mz - gap - z0}, green});
        f.hedges.push_back({{x, y, (mz + gap + z1) * 0.5f}, {0.8f, 0.9f, z1 - mz - gap}, green});
    }
}

// ---- Models, low in polygons: a town has hundreds of each.

// A faceted crown: a rounded, low-polygon blob (two rings between a top and a bottom).
fc::MeshPtr CrownMesh() {
    // Built on first use and shared by the trees; each one sizes it through its crown's scale.
    static const fc::MeshPtr mesh = [] {
        auto m = std::make_shared<fc::Mesh>();
        constexpr int kSides = 7;
        const auto ring = [](float y, float r, float turn) {
            std::vector<fc::Vector3> pts;
            for (int i = 0; i < kSides; ++i) {
                const float a = (static_cast<float>(i) + turn) / kSides * 6.2831853f;
                pts.push_back({std::cos(a) * r, y, std::sin(a) * r});
            }
            return pts;
        };
        // The upper ring is turned by half a step, so its corners fall between those of the lower
        // ring and the sides become a zigzag of triangles.
        const std::vector<fc::Vector3> upper = ring(0.35f, 0.45f, 0.5f), lower = ring(-0.2f, 0.5f, 0.0f);
        const fc::Vector3 top{0, 0.62f, 0}, bottom{0, -0.5f, 0};
        // Gives each triangle its own three vertices instead of sharing them, so
        // RecalculateNormals leaves the faces flat. Seven sides of four triangles make 28
        // triangles and 84 vertices.
        const auto tri = [&m](fc::Vector3 a, fc::Vector3 b, fc::Vector3 c) {
            const int base = static_cast<int>(m->vertices.size());
            for (const fc::Vector3& v : {a, b, c}) {
                m->vertices.push_back(v);
                m->uv.push_back({0.5f, 0.5f});
            }
            m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2});
        };
        for (int i = 0; i < kSides; ++i) {
            // k wraps to 0 after the last side and closes the ring. In the four triangles below,
            // the corners are ordered so that (b - a) x (c - a) points outwards; swapping two of
            // them would turn that face inside out.
            const size_t j = static_cast<size_t>(i), k = static_cast<size_t>((i + 1) % kSides);
            tri(top, upper[k], upper[j]);
            tri(upper[j], upper[k], lower[k]);
            tri(upper[j], lower[k], lower[j]);
            tri(bottom, lower[j], lower[k]);
        }
        m->RecalculateNormals();
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

// How far away props are still drawn: a bench is lost in the distance long before a tree.
constexpr float kSmallPropDistance = 140.0f;
constexpr float kTallPropDistance = 320.0f;

// Makes a shape and sets its shadow and draw distance from its scale. The 3.0 lamp pole counts as
// tall: it casts a shadow despite its 0.16 width and is drawn up to 320 m. A bench leg 0.08 wide
// casts none and is dropped at 140 m.
fc::GameObject* Part(fc::PrimitiveType type, const char* name, fc::Color colour, fc::Transform& parent, fc::Vector3 at,
                     fc::Vector3 scale) {
    fc::GameObject* go = Shape(type, name, colour, parent, at, scale);
    auto* r = go->GetComponent<fc::Renderer>();
    const bool tall = scale.y > 1.5f;
    r->castShadows = scale.x > 0.25f || tall;
    r->maxDrawDistance = tall ? kTallPropDistance : kSmallPropDistance;
    return go;
}

fc::GameObject* Holder(const char* name, fc::Transform& parent, const Placed& p) {
    return Child(name, parent, p.position, {0, p.yaw, 0});
}

// All heights and widths grow with size, so the parts keep fitting together. The crown mesh spans
// -0.5 to 0.62, which at size 1 puts the leaves between 2.3 and 5.9 m up. The widest ring is then
// 1.7 m in radius, just inside the 1.8 m of the view blocker.
void Tree(fc::Transform& parent, const Placed& p, float size, fc::Color leaves) {
    fc::GameObject* t = Holder("tree", parent, p);
    fc::Transform& h = t->transform();
    fc::GameObject* trunk = Part(fc::PrimitiveType::Cylinder, "trunk", {0.38f, 0.27f, 0.18f, 1}, h, {0, 1.4f * size, 0},
                                 {0.28f * size, 1.4f * size, 0.28f * size});
    auto* solid = trunk->AddComponent<fc::CapsuleCollider>();
    solid->setRadius(0.5f);
    fc::GameObject* crown = fc::GameObject::Create("crown");
    crown->transform().SetParent(&h, false);
    crown->transform().setLocalPosition({0, 3.9f * size, 0});
    crown->transform().setLocalScale({3.4f * size, 3.2f * size, 3.4f * size});
    crown->AddComponent<fc::MeshFilter>(CrownMesh());
    // The crown does not go through Part, so its draw distance is set here.
    crown->AddComponent<fc::MeshRenderer>(fc::Material::Create("leaves", leaves))->maxDrawDistance = kTallPropDistance;
    // Nothing bumps into the leaves, but the chase camera keeps out of them.
    crown->AddComponent<fc::ViewBlocker>()->radius = 1.8f * size;
}

// The arm reaches 1.25 m along +z. With the pole 0.45 m in from the kerb, the head at 1.2 m hangs
// 0.75 m out over the road. The head only glows by its emission; no Light is added.
void Lamp(fc::Transform& parent, const Placed& p) {
    fc::GameObject* l = Holder("street_lamp", parent, p);
    fc::Transform& h = l->transform();
    const fc::Color metal{0.22f, 0.24f, 0.26f, 1};
    fc::GameObject* pole = Part(fc::PrimitiveType::Cylinder, "pole", metal, h, {0, 3.0f, 0}, {0.16f, 3.0f, 0.16f});
    pole->AddComponent<fc::CapsuleCollider>()->setRadius(0.5f);
    Part(fc::PrimitiveType::Cube, "arm", metal, h, {0, 5.9f, 0.6f}, {0.1f, 0.1f, 1.3f});
    auto bulb = fc::Material::Create("lamp_head", {1.0f, 0.95f, 0.8f, 1});
    bulb->emission = {0.9f, 0.8f, 0.55f, 1};
    fc::GameObject* head =
        Shape(fc::PrimitiveType::Cube, "head", fc::Color::white(), h, {0, 5.8f, 1.2f}, {0.45f, 0.14f, 0.3f});
    head->GetComponent<fc::Renderer>()->setSharedMaterial(bulb);
}

// The backrest is on the -z side, so the seat faces +z. PlanKerb adds 180 degrees to the yaw,
// which turns that side away from the road.
void Bench(fc::Transform& parent, const Placed& p) {
    fc::GameObject* b = Holder("bench", parent, p);
    fc::Transform& h = b->transform();
    const fc::Color wood{0.55f, 0.36f, 0.2f, 1}, iron{0.15f, 0.15f, 0.16f, 1};
    Part(fc::PrimitiveType::Cube, "seat", wood, h, {0, 0.45f, 0}, {1.8f, 0.08f, 0.45f});
    Part(fc::PrimitiveType::Cube, "back", wood, h, {0, 0.8f, -0.22f}, {1.8f, 0.4f, 0.06f});
    for (float x : {-0.75f, 0.75f}) Part(fc::PrimitiveType::Cube, "leg", iron, h, {x, 0.22f, 0}, {0.08f, 0.45f, 0.45f});
}

void Bin(fc::Transform& parent, const Placed& p) {
    fc::GameObject* b = Holder("bin", parent, p);
    Part(fc::PrimitiveType::Cylinder, "bin", {0.18f, 0.35f, 0.22f, 1}, b->transform(), {0, 0.45f, 0},
         {0.5f, 0.45f, 0.5f});
}

// The outlet sticks out along +z, which PlanKerb's yaw points at the road.
void Hydrant(fc::Transform& parent, const Placed& p) {
    fc::GameObject* y = Holder("hydrant", parent, p);
    const fc::Color red{0.85f, 0.12f, 0.08f, 1};
    Part(fc::PrimitiveType::Cylinder, "body", red, y->transform(), {0, 0.35f, 0}, {0.3f, 0.35f, 0.3f});
    Part(fc::PrimitiveType::Sphere, "cap", red, y->transform(), {0, 0.72f, 0}, {0.28f, 0.2f, 0.28f});
    Part(fc::PrimitiveType::Cylinder, "outlet", {0.8f, 0.75f, 0.2f, 1}, y->transform(), {0, 0.45f, 0.18f},
         {0.12f, 0.1f, 0.12f});
}

void BusStop(fc::Transform& parent, const Placed& p) {
    fc::GameObject* s = Holder("bus_stop", parent, p);
    fc::Transform& h = s->transform();
    const fc::Color frame{0.3f, 0.32f, 0.35f, 1};
    Part(fc::PrimitiveType::Cube, "roof", {0.2f, 0.45f, 0.7f, 1}, h, {0, 2.45f, 0}, {3.2f, 0.1f, 1.4f});
    for (float x : {-1.5f, 1.5f})
        Part(fc::PrimitiveType::Cube, "post", frame, h, {x, 1.2f, -0.6f}, {0.08f, 2.4f, 0.08f});
    auto glass = fc::Material::Create("shelter_glass", {0.6f, 0.75f, 0.85f, 0.35f});
    fc::GameObject* back =
        Shape(fc::PrimitiveType::Cube, "glass", fc::Color::white(), h, {0, 1.3f, -0.62f}, {3.0f, 1.9f, 0.04f});
    // The shelter's back keeps its own see-through material; made with Shape, it skips the shadow
    // and distance rules of Part.
    back->GetComponent<fc::Renderer>()->setSharedMaterial(glass);
    Part(fc::PrimitiveType::Cube, "sign", {0.95f, 0.8f, 0.15f, 1}, h, {1.8f, 2.3f, 0.2f}, {0.5f, 0.5f, 0.05f});
    Part(fc::PrimitiveType::Cube, "seat", {0.55f, 0.36f, 0.2f, 1}, h, {0, 0.5f, -0.35f}, {2.4f, 0.08f, 0.4f});
}

}  // namespace

StreetFurniture PlanStreetFurniture(const CityLayout& c) {
    StreetFurniture f;
    Sequence rnd(c.settings.seed);
    for (const Box& block : c.sidewalks) {
        const bool park = IsPark(c, block);
        for (const Kerb& k : Kerbs(block)) PlanKerb(c, k, park, rnd, f);
        // Set in by the pavement's width, so the hedges stand behind the walking strip.
        if (park) PlanHedges(block, c.settings.sidewalkWidth, f);
    }
    PlanZebras(c, f);
    return f;
}

void BuildStreetFurniture(const StreetFurniture& plan, fc::Transform& parent) {
    fc::GameObject* root = Child("street_furniture", parent, {});
    fc::Transform& h = root->transform();
    // The plan carries no seed, so the tree and lamp counts serve as one: the same plan gives the
    // same draws.
    Sequence rnd(static_cast<uint32_t>(plan.trees.size() * 31 + plan.lamps.size()));
    static constexpr fc::Color kLeaves[] = {{0.2f, 0.42f, 0.16f, 1}, {0.28f, 0.48f, 0.18f, 1}, {0.16f, 0.36f, 0.2f, 1}};
    // Each tree takes two draws, for a size from 0.85 to below 1.2 and for a leaf colour. Next()
    // stays below 1, so the index is 0, 1 or 2: 0.5 * 2.99 = 1.495 picks 1.
    for (const Placed& p : plan.trees)
        Tree(h, p, 0.85f + 0.35f * rnd.Next(), kLeaves[static_cast<int>(rnd.Next() * 2.99f)]);
    for (const Placed& p : plan.lamps) Lamp(h, p);
    for (const Placed& p : plan.benches) Bench(h, p);
    for (const Placed& p : plan.bins) Bin(h, p);
    for (const Placed& p : plan.hydrants) Hydrant(h, p);
    for (const Placed& p : plan.busStops) BusStop(h, p);
    // Crossings are painted on the road: they take shadows and cast none.
    for (const Box& z : plan.zebras)
        Block(h, "zebra", z.center, z.size, z.color, Solid::No)->GetComponent<fc::Renderer>()->castShadows = false;
    // Hedges are solid, so the openings left by PlanHedges are the ways into a park.
    for (const Box& e : plan.hedges) Block(h, "hedge", e.center, e.size, e.color, Solid::Yes);
}

}  // namespace firecity::content
