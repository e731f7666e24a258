#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"

namespace fc {
namespace {

constexpr float kArriveSlack = 0.02f;      // closer than this to the stopping distance counts as there
constexpr float kDestinationReach = 4.0f;  // how far a destination may be from the mesh
constexpr float kMoved = 1e-6f;            // squared distance that counts as a move by code
constexpr int kMaxCorners = 256;
constexpr float kBrakeShare = 0.75f;  // share of the acceleration braking plans to use

unsigned char UpdateFlags() {
    return DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
           DT_CROWD_OPTIMIZE_TOPO;
}

// Colliders already in the physics world took their mover test without this
// agent; have them take it again.
void RefreshMovers(GameObject& go) {
    if (auto* physics = World::Get().FindSystem<PhysicsWorld>()) physics->RefreshMovers(go);
}

}  // namespace

int NavMeshAgent::areaMask() const {
    if (areaMaskSet_) return areaMask_;
    // Joined, it holds its type already (a type's settings change in place): no search by name.
    if (type_ != nullptr && agentTypeName == joinedType_) return type_->settings.defaultAreaMask;
    if (const NavMeshAgentType* type = NavMesh::FindAgentType(agentTypeName)) return type->defaultAreaMask;
    return NavMesh::AllAreas;
}

void NavMeshAgent::setAreaMask(int mask) {
    areaMask_ = mask;
    areaMaskSet_ = true;
    Sync();
}

Vector3 NavMeshAgent::FootPosition() const {
    return transform().position() - Vector3{0, baseOffset, 0};
}

const dtCrowdAgent* NavMeshAgent::CrowdAgent() const {
    if (crowdIndex_ < 0 || type_ == nullptr || !type_->crowd) return nullptr;
    return type_->crowd->getAgent(crowdIndex_);
}

// ------------------------------------------------------------------ joining and leaving

void NavMeshAgent::OnEnable() {
    system_ = &NavMesh::Instance();
    system_->impl().Register(*this);
    TryJoin();
    RefreshMovers(gameObject());
}

void NavMeshAgent::OnDisable() {
    Leave();
    if (system_ != nullptr) system_->impl().Unregister(*this);
    system_ = nullptr;
    RefreshMovers(gameObject());
}

bool NavMeshAgent::TryJoin() {
    if (system_ == nullptr || crowdIndex_ >= 0) return crowdIndex_ >= 0;
    const int mask = areaMask();
    joinPending_ = false;
    lastJoinAttempt_ = transform().position();
    joinedType_ = agentTypeName;
    joinedMask_ = mask;
    NavMesh::Impl& impl = system_->impl();
    nav::TypeState* type = impl.FindType(agentTypeName);
    if (type == nullptr || !type->crowd || !type->query) return false;

    const dtQueryFilter filter = nav::MakeFilter(mask);
    float foot[3], nearest[3];
    float ext[3] = {type->settings.radius + 1.0f, std::max(1.0f, type->settings.height), type->settings.radius + 1.0f};
    nav::ToFloats(FootPosition(), foot);
    dtPolyRef ref = 0;
    if (dtStatusFailed(type->query->findNearestPoly(foot, ext, &filter, &ref, nearest)) || ref == 0) return false;

    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    const int idx = impl.AddToCrowd(*type, nearest, params);
    if (idx < 0) return false;
    type_ = type;
    crowdIndex_ = idx;
    type->members[static_cast<size_t>(idx)] = this;
    ApplyParameters();
    if (updatePosition) transform().setPosition(nav::ToVector(nearest) + Vector3{0, baseOffset, 0});
    lastWritten_ = transform().position();
    arrived_ = false;
    if (hasDestination_ && !ResolveTarget(requested_)) hasDestination_ = false;
    RequestMove();
    return true;
}

void NavMeshAgent::Detach() {
    crowdIndex_ = -1;
    type_ = nullptr;
    joinPending_ = true;
}

void NavMeshAgent::Leave() {
    if (crowdIndex_ >= 0 && type_ != nullptr && type_->crowd) {
        type_->crowd->removeAgent(crowdIndex_);
        type_->members[static_cast<size_t>(crowdIndex_)] = nullptr;
    }
    Detach();
}

// Picks up what changed since the last step: a transform moved by code, a new
// type or area mask, or a failed join that may now succeed.
void NavMeshAgent::Sync() {
    if (system_ == nullptr || !isActiveAndEnabled()) return;
    if (crowdIndex_ < 0) {
        if (joinPending_ || (transform().position() - lastJoinAttempt_).sqrMagnitude() > kMoved ||
            agentTypeName != joinedType_ || areaMask() != joinedMask_)
            TryJoin();
        return;
    }
    if (agentTypeName != joinedType_ ||
        (updatePosition && (transform().position() - lastWritten_).sqrMagnitude() > kMoved)) {
        Leave();
        TryJoin();
        return;
    }
    const int mask = areaMask();
    if (mask != joinedMask_) {
        joinedMask_ = mask;
        ApplyParameters();
        if (hasDestination_ && !ResolveTarget(requested_)) hasDestination_ = false;
        RequestMove();
    }
}

// ------------------------------------------------------------------ movement requests

bool NavMeshAgent::ResolveTarget(Vector3 target) {
    if (type_ == nullptr || !type_->query) return false;
    const dtQueryFilter filter = nav::MakeFilter(joinedMask_);
    float p[3], nearest[3];
    const float ext[3] = {kDestinationReach, kDestinationReach, kDestinationReach};
    nav::ToFloats(target, p);
    dtPolyRef ref = 0;
    if (dtStatusFailed(type_->query->findNearestPoly(p, ext, &filter, &ref, nearest)) || ref == 0) return false;
    target_ = nav::ToVector(nearest);
    targetRef_ = ref;
    return true;
}

void NavMeshAgent::RequestMove() {
    if (crowdIndex_ < 0 || type_ == nullptr || !type_->crowd) return;
    dtCrowd& crowd = *type_->crowd;
    if (!hasDestination_) {
        crowd.resetMoveTarget(crowdIndex_);
    } else if (stopped_ || arrived_) {
        // Keeps the corridor, so remainingDistance still reads along the path.
        const float still[3] = {0, 0, 0};
        crowd.requestMoveVelocity(crowdIndex_, still);
    } else {
        float p[3];
        nav::ToFloats(target_, p);
        crowd.requestMoveTarget(crowdIndex_, static_cast<dtPolyRef>(targetRef_), p);
    }
}

void NavMeshAgent::ApplyParameters() {
    if (crowdIndex_ < 0 || type_ == nullptr || !type_->crowd) return;
    dtCrowdAgentParams params = CrowdAgent()->params;
    params.radius = std::max(0.05f, radius);
    params.height = std::max(0.1f, height);
    params.maxAcceleration = std::max(0.0f, acceleration);
    params.maxSpeed = std::max(0.0f, speed);
    params.collisionQueryRange = std::max(params.radius * 12.0f, params.maxSpeed * 1.5f);
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = UpdateFlags();
    params.obstacleAvoidanceType = static_cast<unsigned char>(nav::AvoidanceSlot(obstacleAvoidanceType));
    params.queryFilterType = static_cast<unsigned char>(system_->impl().FilterSlot(*type_, joinedMask_));
    params.userData = this;

    // Avoidance samples candidate velocities on a coarse pattern; with nobody
    // near there is nothing to avoid and the exact steering velocity is better.
    // An agent told to stand (stopped, arrived, or with nowhere to go) keeps its place: it does not
    // dodge either, which would have it sample its way around every agent passing by.
    const dtCrowdAgent* ag = CrowdAgent();
    const bool alone = ag->nneis == 0;
    const bool standing = !hasDestination_ || stopped_ || arrived_;
    const bool avoids = obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance;
    if (alone || standing || !avoids) params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);

    // Braking: never faster than lets the agent stop at the stopping distance,
    // with some slack for the frame it takes a new speed to apply.
    float distance = 0.0f;
    if (autoBraking && hasDestination_ && !stopped_ && !arrived_ && CornerDistance(distance)) {
        const float room = std::max(0.0f, distance - stoppingDistance);
        params.maxSpeed = std::min(params.maxSpeed, std::sqrt(2.0f * kBrakeShare * params.maxAcceleration * room));
        // The crowd itself slows agents within two radii of the end; an agent
        // alone has that factor divided out, or the last stretch would crawl.
        if (alone && ag->ncorners > 0) {
            const float* end = &ag->cornerVerts[(ag->ncorners - 1) * 3];
            const float slowRadius = params.radius * 2.0f;
            const float crowdScale = std::min(dtVdist2D(ag->npos, end), slowRadius) / slowRadius;
            params.maxSpeed /= std::max(crowdScale, 0.05f);
        }
    }
    type_->crowd->updateAgentParameters(crowdIndex_, &params);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    Sync();
    if (crowdIndex_ < 0 || !ResolveTarget(target)) return false;
    requested_ = target;
    hasDestination_ = true;
    arrived_ = false;
    RequestMove();
    return true;
}

Vector3 NavMeshAgent::destination() const {
    return hasDestination_ ? target_ : FootPosition();
}

void NavMeshAgent::setIsStopped(bool stopped) {
    Sync();
    stopped_ = stopped;
    RequestMove();
}

void NavMeshAgent::ResetPath() {
    Sync();
    hasDestination_ = false;
    arrived_ = false;
    RequestMove();
}

bool NavMeshAgent::Warp(Vector3 pos) {
    Sync();
    if (system_ == nullptr || !isActiveAndEnabled()) return false;
    nav::TypeState* type = system_->impl().FindType(agentTypeName);
    if (type == nullptr || !type->query) return false;
    const dtQueryFilter filter = nav::MakeFilter(areaMask());
    float p[3], nearest[3];
    float ext[3] = {type->settings.radius + 1.0f, std::max(1.0f, type->settings.height), type->settings.radius + 1.0f};
    nav::ToFloats(pos - Vector3{0, baseOffset, 0}, p);
    dtPolyRef ref = 0;
    if (dtStatusFailed(type->query->findNearestPoly(p, ext, &filter, &ref, nearest)) || ref == 0) return false;
    Leave();
    hasDestination_ = false;
    arrived_ = false;
    transform().setPosition(nav::ToVector(nearest) + Vector3{0, baseOffset, 0});
    return TryJoin();
}

// ------------------------------------------------------------------ reading the crowd

// Readers see changes made since the last frame (a new type, a move by code)
// as if the frame had run; only the agent's own bookkeeping changes.
const dtCrowdAgent* NavMeshAgent::FreshCrowdAgent() const {
    const_cast<NavMeshAgent*>(this)->Sync();
    return CrowdAgent();
}

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = FreshCrowdAgent();
    return ag != nullptr && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::hasPath() const {
    return FreshCrowdAgent() != nullptr && hasDestination_;
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = FreshCrowdAgent();
    if (ag == nullptr || !hasDestination_) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = FreshCrowdAgent();
    return ag != nullptr ? nav::ToVector(ag->vel) : Vector3::zero();
}

// Distance to the destination through the steering corners the crowd keeps;
// true only when those corners reach the destination itself.
bool NavMeshAgent::CornerDistance(float& distance) const {
    const dtCrowdAgent* ag = CrowdAgent();
    if (ag == nullptr || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    Vector3 at = nav::ToVector(ag->npos);
    if (ag->ncorners == 0) {
        distance = Vector3::Distance(at, target_);
        return true;
    }
    distance = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 corner = nav::ToVector(&ag->cornerVerts[i * 3]);
        distance += Vector3::Distance(at, corner);
        at = corner;
    }
    const bool reachesEnd = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return reachesEnd && Vector3::Distance(at, target_) < 0.1f;
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* ag = FreshCrowdAgent();
    if (ag == nullptr || !hasDestination_) return 0.0f;
    const Vector3 at = nav::ToVector(ag->npos);
    const dtPathCorridor& corridor = ag->corridor;
    if (pathPending() || corridor.getPathCount() == 0) return Vector3::Distance(at, target_);
    float corners[kMaxCorners * 3];
    int count = 0;
    type_->query->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), corners,
                                   nullptr, nullptr, &count, kMaxCorners);
    float distance = 0.0f;
    Vector3 from = at;
    for (int i = 0; i < count; ++i) {
        const Vector3 corner = nav::ToVector(&corners[i * 3]);
        distance += Vector3::Distance(from, corner);
        from = corner;
    }
    // A partial corridor ends short of the destination; the rest is at least a straight line.
    return distance + Vector3::Distance(from, target_);
}

// ------------------------------------------------------------------ per frame

void NavMeshAgent::PreStep() {
    Sync();
    if (crowdIndex_ < 0) return;
    if (hasDestination_ && !stopped_) {
        float distance = 0.0f;
        if (!arrived_ && CornerDistance(distance) && distance <= stoppingDistance + kArriveSlack) {
            arrived_ = true;
            RequestMove();
        } else if (arrived_) {
            // Pushed well away from where it stopped: head back.
            const Vector3 at = nav::ToVector(CrowdAgent()->npos);
            if (Vector3::Distance(at, target_) > stoppingDistance + std::max(radius, 0.5f)) {
                arrived_ = false;
                RequestMove();
            }
        }
    }
    ApplyParameters();
}

void NavMeshAgent::PostStep(float dt) {
    const dtCrowdAgent* ag = CrowdAgent();
    if (ag == nullptr) return;
    Transform& t = transform();
    // Where it stands and where it faces, then one move of the object (and all it carries).
    const Vector3 pos = nav::ToVector(ag->npos) + Vector3{0, baseOffset, 0};
    const bool moves = updatePosition && pos != t.position();
    const Vector3 flat{ag->vel[0], 0.0f, ag->vel[2]};
    const bool turns = updateRotation && dt > 0.0f && flat.sqrMagnitude() > 1e-4f;
    const Quaternion facing =
        turns ? Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), angularSpeed * dt)
              : Quaternion::identity();
    if (moves && turns)
        t.SetPositionAndRotation(pos, facing);
    else if (moves)
        t.setPosition(pos);
    else if (turns)
        t.setRotation(facing);
    if (updatePosition) lastWritten_ = t.position();
}

}  // namespace fc
