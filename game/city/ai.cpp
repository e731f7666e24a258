/*
 * Moves a walker along a waypoint graph in fixed steps. Each step takes up outside changes to the
 * transform, turns towards curNode, and either advances or, within randomDistCur of the node,
 * picks the next one. The walk runs on a private local pose, which WritePose copies to the
 * transform, so the two can differ between writes. tempNode and tempPos keep the start, to which
 * Activate returns the walker.
 */
#include "game/city/ai.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "game/city/waypoint.h"
#include "game/flow/object_names.h"

namespace firecity {

void AI::Start() {
    StartC();
}

void AI::StartC() {
    // tempNode doubles as the mark of having started: Activate may run this before Start does, and
    // the second call must not take a new start position or node.
    if (tempNode) return;
    tempPos = transform().position();
    self_ = &transform();
    curNode = FindStartNode();
    tempNode = curNode;
    if (!curNode) fc::Debug::LogError("curNode==NULL");
    animator_ = GetComponent<fc::Animator>();
    DrawArrivalDistance();
}

void AI::DrawArrivalDistance() {
    if (randDistNode.empty()) return;
    randomDistCur = randDistNode[static_cast<size_t>(fc::Random::Range(0, static_cast<int>(randDistNode.size())))];
}

fc::GameObject* AI::FindStartNode() {
    // The last node within range in search order, not the nearest; without one, the walker itself.
    fc::GameObject* result = &gameObject();
    const fc::Vector3 here = transform().position();
    for (fc::GameObject* node : fc::GameObject::FindGameObjectsWithTag(Tags::Node))
        if (fc::Vector3::Distance(node->transform().position(), here) < kStartRange) result = node;
    return result;
}

// Null means no pick succeeded, and FixedUpdate then heads for tempNode again. With dontBackTrack
// and two neighbours, one of them the node just left, each pick fails half the time, so all ten
// fail about once in 1024; at a dead end they always do.
fc::GameObject* AI::FindNewNode() {
    const auto* node = curNode ? curNode->GetComponent<Waypoint>() : nullptr;
    possibleNodes = node != nullptr ? &node->possibleNodes : nullptr;
    fc::GameObject* choice = nullptr;
    // An empty list gives nothing to pick: the walker stays at its start node.
    if (possibleNodes != nullptr && !possibleNodes->empty()) {
        const int count = static_cast<int>(possibleNodes->size());
        for (int pick = 0; pick < kPicks && choice == nullptr; ++pick) {
            choice = (*possibleNodes)[static_cast<size_t>(fc::Random::Range(0, count))].get();
            if (dontBackTrack && choice != nullptr && choice == preNode.get()) choice = nullptr;
        }
    }
    // Set after the picks, which still need the node before this one to rule out turning back.
    preNode = curNode;
    return choice;
}

void AI::Animate(float playback, int moving) const {
    if (!animator_) return;
    animator_->speed = playback;
    animator_->SetInteger(kSwitch, moving);
}

void AI::TakeUpPose(const fc::Transform& t) {
    // An unchanged version means nobody has touched the transform since the last write, so the
    // private pose, possibly several steps ahead of it, stands.
    if (posed_ && t.version() == writtenVersion_) return;
    // Only what changed: a transform whose parent moved keeps the pose it was given.
    if (!posed_ || !(t.localPosition() == written_)) position_ = t.localPosition();
    if (!posed_ || !(t.localRotation() == writtenRotation_)) rotation_ = t.localRotation();
    posed_ = true;
    written_ = t.localPosition();
    writtenRotation_ = t.localRotation();
    writtenVersion_ = t.version();
}

void AI::WritePose(fc::Transform& t, bool now) {
    // Steps are counted only while no camera draws: seven are skipped and the eighth writes.
    if (!now && !fc::Camera::drawing() && ++unwritten_ < kWriteEvery) return;
    unwritten_ = 0;
    const fc::Transform* parent = t.parent();
    t.SetPositionAndRotation(parent != nullptr ? parent->TransformPoint(position_) : position_,
                             parent != nullptr ? parent->rotation() * rotation_ : rotation_);
    // Read back from the transform, not copied from position_, because the trip through world
    // space can round and TakeUpPose would take the difference for someone else's move.
    written_ = t.localPosition();
    writtenRotation_ = t.localRotation();
    writtenVersion_ = t.version();
}

void AI::FixedUpdate() {
    const bool atExit = curNode && curNode == exitObj;
    // Speeds other than 0 and 1 leave the animator as it is. At exitObj the branches below drive
    // it instead.
    if (doesAnimations && !atExit) {
        if (speed == 0.0f)
            Animate(1.0f, 0);
        else if (speed == 1.0f)
            Animate(0.7f, 1);
    }
    // Also holds a walker with no node near: its start node is itself, so it arrives at once,
    // finds no neighbours and comes back here.
    if (!curNode) curNode = tempNode;
    if (!curNode) return;
    const float dt = fc::Time::deltaTime();
    fc::Transform& t = transform();
    TakeUpPose(t);
    // The pose in the world as the transform works it out from its parent.
    const fc::Transform* parent = t.parent();
    const auto facing = [&] { return parent != nullptr ? parent->rotation() * rotation_ : rotation_; };
    const fc::Vector3 here = parent != nullptr ? parent->TransformPoint(position_) : position_;
    const fc::Vector3 to = curNode->transform().position() - here;
    // Turning first, then stepping along the new heading; the figure moves once.
    const bool turns = to.sqrMagnitude() > 1e-8f;
    // Each step closes a share of the remaining angle: at 0.02 s and damping 6, 12 percent. When
    // almost on the node there is no usable direction, so the heading is kept.
    const fc::Quaternion heading =
        turns ? fc::Quaternion::Slerp(facing(), fc::Quaternion::LookRotation(to), dt * damping) : facing();
    const auto move = [&](bool advances) {
        if (turns)
            rotation_ =
                (parent != nullptr ? fc::Quaternion::Inverse(parent->rotation()) * heading : heading).normalized();
        if (advances) {
            const fc::Vector3 p = here + facing() * fc::Vector3::forward() * (speed * dt);
            position_ = parent != nullptr ? parent->InverseTransformPoint(p) : p;
        }
        WritePose(t, false);
    };
    const float d = to.magnitude();
    if (d > randomDistCur) {
        if (curNode != exitObj) {
            move(true);
        } else if (trTrain4 && fc::Vector3::Distance(here, trTrain4->position()) < distMoveToS) {
            if (animator_) animator_->speed = 1.0f;
            speed = 2.0f;
            move(true);
            if (animator_) animator_->SetInteger(kSwitch, 1);
            stateAnim = 1;
            // Widening the range from 9 to 30 keeps the released walker running when the distance
            // to trTrain4 wavers around 9.
            distMoveToS = kReleasedRange;
        } else {
            move(false);
            stateAnim = 0;
            if (animator_) animator_->SetInteger(kSwitch, 0);
        }
        return;
    }
    move(false);
    // The action is read from the node just reached, so this must come before curNode is replaced.
    if (doesActions)
        if (const auto* node = curNode->GetComponent<Waypoint>(); node != nullptr && node->actionNode)
            StartCoroutine(DoAction());
    curNode = FindNewNode();
    newNode = nullptr;
}

fc::RoutineTask AI::DoAction() {
    // At zero speed FixedUpdate still turns the walker towards its next node, but it covers no
    // ground.
    speed = 0.0f;
    DrawArrivalDistance();
    co_await fc::WaitForSeconds{static_cast<float>(fc::Random::Range(5, 6))};
    speed = 1.0f;
}

void AI::Activate() {
    if (gameObject().activeSelf()) return;
    distMoveToS = 9.0f;
    if (tempNode) {
        curNode = tempNode;
        transform().setPosition(tempPos);
    } else {
        StartC();
    }
    gameObject().SetActive(true);
}

void AI::DeActivate() {
    gameObject().SetActive(false);
}

}  // namespace firecity
