#pragma once
// The node walker: a character that walks the waypoint graph from node to
// node, choosing among the reached node's neighbours at random (never
// straight back with dontBackTrack), pausing 5 seconds at action nodes with
// doesActions, and waiting at exitObj until trTrain4 comes within
// distMoveToS, then running there. speed 0 stands, 1 walks, 2 runs; the
// animator's int parameter "switch" (0 idle, 1 moving) and playback speed
// follow it.
//
// Put it on a character with an Animator within 5 units of a node; it finds
// its start node when it starts. A walker with no node near, or at a node
// without neighbours, stays where it is.
//
// It walks on a pose of its own and writes it to its transform every step
// while a camera draws, and every kWriteEvery steps when nothing is drawn
// (headless): each write moves every part of the figure, and between writes
// nothing needs them. The steps are the same either way. A move of the
// transform by anyone else is taken up at its next step.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {
class Animator;
}

namespace firecity {

class AI : public fc::Component {
public:
    float speed = 0.04f;
    float damping = 6.0f;
    bool doesAnimations = true;
    bool doesActions = false;
    bool dontBackTrack = false;
    std::vector<float> randDistNode{0.2f, 0.4f, 0.6f, 0.8f};
    float randomDistCur = 0.0f;
    fc::Ref<fc::GameObject> curNode;
    fc::Ref<fc::GameObject> tempNode;
    fc::Vector3 tempPos;
    fc::Ref<fc::GameObject> preNode;
    fc::Ref<fc::GameObject> newNode;
    // The neighbours of the node just reached (that node's own list, read in place).
    const std::vector<fc::Ref<fc::GameObject>>* possibleNodes = nullptr;
    fc::Ref<fc::GameObject> exitObj;
    fc::Ref<fc::Transform> trTrain4;
    float distMoveToS = 9.0f;
    int stateAnim = 0;
    std::string Action = "Idle_Combat_Shoulders";
    std::string Walk = "Move_Walk225";
    std::string Run = "Move_Sprint450";

    static constexpr const char* kSwitch = "switch";  // the animator's int parameter: 0 idle, 1 moving
    static constexpr float kStartRange = 5.0f;
    static constexpr int kPicks = 10;
    static constexpr float kActionSeconds = 5.0f;
    static constexpr float kReleasedRange = 30.0f;
    static constexpr int kWriteEvery = 8;  // steps (0.16 s) between writes when nothing is drawn

    void StartC();
    fc::GameObject* FindStartNode();
    fc::GameObject* FindNewNode();
    fc::RoutineTask DoAction();
    void Activate();
    void DeActivate();

    void Start() override;
    void FixedUpdate() override;

private:
    void DrawArrivalDistance();
    void Animate(float playback, int moving) const;
    // Takes up what anyone else did to the transform since the last write.
    void TakeUpPose(const fc::Transform& t);
    void WritePose(fc::Transform& t, bool now);
    // The local pose walked on, and what the transform held after the last write.
    fc::Vector3 position_{}, written_{};
    fc::Quaternion rotation_{}, writtenRotation_{};
    bool posed_ = false;
    unsigned writtenVersion_ = 0;
    int unwritten_ = 0;  // steps since the last write
    fc::Ref<fc::Transform> self_;
    fc::Ref<fc::Animator> animator_;
};

}  // namespace firecity
