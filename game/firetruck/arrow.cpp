/*
 * Guides the player in two legs, first to a vehicle and then to the delivery point, and pays out
 * at the end. Update places the arrow over its carrier, turns it to the target and measures the
 * distance; deliverend's active state tells which leg is running. Deliver then clears the mission
 * state and removes the arrow.
 */
#include "game/firetruck/arrow.h"

#include "engine/scene/world.h"
#include "game/combat/combat_links.h"
#include "game/combat/mission_markers.h"
#include "game/combat/player_controller.h"
#include "game/firetruck/control.h"

namespace firecity {

void arrow::Start() {
    if (!cc) cc = fc::FindObjectOfType<Control>();
    if (!pc) pc = ScenePlayerCharacter();
}

void arrow::OnEnable() {
    if (model) model->SetActive(true);
}

void arrow::OnDisable() {
    if (model) model->SetActive(false);
}

void arrow::Update() {
    fc::Transform& self = transform();
    if (carrier) {
        fc::Vector3 ahead = carrier->forward();
        ahead.y = 0;
        // A carrier facing straight up or down leaves no horizontal direction; ahead then stays
        // zero and the arrow floats right above.
        if (ahead.sqrMagnitude() > 0.0f) ahead = ahead.normalized();
        // Hidden, the body rides inside the vehicle it is a child of: the arrow goes over the vehicle.
        const fc::Transform* vehicle = carrier->gameObject().activeInHierarchy() ? nullptr : carrier->parent();
        const float scale = vehicle != nullptr ? rideScale : footScale;
        if (model) model->transform().setLocalScale({scale, scale, scale});
        if (vehicle != nullptr) {
            self.setPosition(vehicle->position() + fc::Vector3{0, rideHeight, 0});
        } else {
            self.setPosition(carrier->position() + fc::Vector3{0, floatHeight, 0} + ahead * floatAhead);
        }
    }
    // A target at the arrow's own position gives LookAt no direction, so the turn is skipped.
    if ((target - self.position()).sqrMagnitude() > 1e-6f) self.LookAt(target);
    // The distance runs from the arrow, not the carrier, and is compared squared, which saves a
    // root.
    if ((target - self.position()).sqrMagnitude() >= kReachSqr) return;
    if (deliverend && !deliverend->activeSelf()) {
        deliverend->SetActive(true);
        target = deliverend->transform().position();
        // Stop here, since the target has just changed and must be measured afresh next frame.
        return;
    }
    if (cc && cc->by_auto_btn && cc->by_auto_btn->activeSelf()) Deliver();
}

void arrow::Deliver() {
    if (deliverend) deliverend->SetActive(false);
    if (cc) {
        cc->mission = false;
        cc->status = 0;
        cc->aggression = 0;
    }
    if (pc) pc->money += kReward;
    fc::Destroy(gameObject());
    if (pc) pc->UpdateScore();
    for (fc::Component* c : fc::World::Get().components()) {
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        if (auto* markers = dynamic_cast<MarkerGroup*>(c)) {
            markers->ShowAll();
            // Only the first active marker group found is shown again.
            break;
        }
    }
    for (BotBrain* bot : fc::FindObjectsOfType<BotBrain>())
        if (auto* c = dynamic_cast<fc::Component*>(bot)) fc::Destroy(c->gameObject());
    gameObject().SetActive(false);
}

}  // namespace firecity
