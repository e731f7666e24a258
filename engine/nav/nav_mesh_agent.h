#pragma once
// An object that moves itself over the navigation mesh. It joins its type's
// crowd when enabled (at its transform, snapped to the mesh) and leaves when
// disabled; each frame the crowd steps it and its transform follows, turned
// towards its motion. A transform moved by code takes the agent along.
#include <string>

#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_mover.h"
#include "engine/scene/component.h"

struct dtCrowdAgent;

namespace fc {

// How carefully an agent steers round the agents near it: none, or sampling
// ever more candidate velocities from low to high quality.
enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};

// A mover for physics: its colliders meet static triggers as it walks.
class NavMeshAgent : public Component, public PhysicsMover {
public:
    std::string agentTypeName = "Humanoid";
    float baseOffset = 0.0f;  // height of the transform above the agent's foot point
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2.0f;
    bool updatePosition = true;
    bool updateRotation = true;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::MedQualityObstacleAvoidance;

    // The agent type's own mask until one is set.
    int areaMask() const;
    void setAreaMask(int mask);

    // False when the agent is off the mesh or the point is not near the mesh.
    bool SetDestination(Vector3 target);
    Vector3 destination() const;

    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped);
    void Stop() { setIsStopped(true); }
    void Resume() { setIsStopped(false); }

    bool isOnNavMesh() const;
    bool hasPath() const;
    bool pathPending() const;
    // Along the path to the destination; 0 without one.
    float remainingDistance() const;
    Vector3 velocity() const;

    // Moves the agent (and its transform) to the mesh point nearest pos; the path is dropped.
    bool Warp(Vector3 pos);
    void ResetPath();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;
    friend struct NavMesh::Impl;

    Vector3 FootPosition() const;
    const dtCrowdAgent* CrowdAgent() const;
    const dtCrowdAgent* FreshCrowdAgent() const;
    void Sync();
    bool TryJoin();
    void Detach();
    void Leave();
    void RequestMove();
    bool ResolveTarget(Vector3 target);
    void ApplyParameters();
    void PreStep();
    void PostStep(float dt);
    bool CornerDistance(float& distance) const;

    NavMesh* system_ = nullptr;
    nav::TypeState* type_ = nullptr;  // the crowd this agent is in
    int crowdIndex_ = -1;
    std::string joinedType_;  // type and mask of the crowd joined, or of the last try
    int joinedMask_ = 0;
    int areaMask_ = 0;
    bool areaMaskSet_ = false;
    bool joinPending_ = false;
    Vector3 lastJoinAttempt_;
    Vector3 lastWritten_;

    bool hasDestination_ = false;
    Vector3 requested_;  // as given to SetDestination
    Vector3 target_;     // snapped onto the mesh
    unsigned long long targetRef_ = 0;
    bool stopped_ = false;
    bool arrived_ = false;
};

}  // namespace fc
