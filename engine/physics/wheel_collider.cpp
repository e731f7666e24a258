#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"

namespace fc {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float value;
    if (extremumSlip <= 1e-6f) {
        value = s <= 0.0f ? 0.0f : extremumValue;
    } else if (s <= extremumSlip) {
        // Rises from zero and flattens into the extremum.
        const float t = s / extremumSlip;
        value = extremumValue * (1.5f * t - 0.5f * t * t * t);
    } else if (s < asymptoteSlip) {
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * (t * t * (3.0f - 2.0f * t));
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const Quaternion q = t.rotation();
    position = t.position() + q * center - q * Vector3::up() * travel_;
    rotation =
        q * Quaternion::AngleAxis(steerAngle, Vector3::up()) * Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

namespace detail {
namespace {

constexpr float kSlipFloor = 0.5f;  // m/s: below this the slip ratio is taken against this speed
constexpr float kHoldSpeed = 1.0f;  // m/s: below this the tyre blends towards static grip
constexpr int kTyreIterations = 4;
constexpr float kStopPush = 0.2f;  // share of a sink past full compression the bump stop undoes per step

// Mass the body shows to an impulse along dir at a point given relative to its centre of mass.
float EffectiveMass(const btRigidBody& body, const btVector3& rel, const btVector3& dir) {
    const btScalar denom = body.computeImpulseDenominator(body.getCenterOfMassPosition() + rel, dir);
    return denom > 1e-9f ? 1.0f / denom : 0.0f;
}

// Each direction grips by its own curve, and both share the tyre's peak grip:
// a spinning or locked wheel holds less sideways.
void ClampGrip(const WheelWork& work, float& px, float& py) {
    px = std::clamp(px, -work.limitX, work.limitX);
    py = std::clamp(py, -work.limitY, work.limitY);
    const float ex = work.peakX > 1e-9f ? px / work.peakX : 0.0f;
    const float ey = work.peakY > 1e-9f ? py / work.peakY : 0.0f;
    const float e = ex * ex + ey * ey;
    if (e > 1.0f) {
        const float k = 1.0f / std::sqrt(e);
        px *= k;
        py *= k;
    }
}

btVector3 GroundVelocity(PhysicsImpl& impl, const RaycastHit& hit, const btVector3& point) {
    if (hit.rigidbody == nullptr) return {0, 0, 0};
    const btRigidBody* ground = impl.LiveBody(*hit.rigidbody);
    return ground != nullptr ? ground->getVelocityInLocalPoint(point - ground->getCenterOfMassPosition())
                             : btVector3(0, 0, 0);
}

}  // namespace

void PhysicsImpl::AddWheel(WheelCollider& w) {
    if (std::find(wheels.begin(), wheels.end(), &w) == wheels.end()) wheels.push_back(&w);
    w.body_.reset();
}

void PhysicsImpl::RemoveWheel(WheelCollider& w) {
    std::erase(wheels, &w);
    w.grounded_ = false;
    w.body_.reset();
}

void PhysicsImpl::UpdateWheels(float dt) {
    if (wheels.empty()) return;
    wheelWork.resize(wheels.size());
    for (BodySlot* b : bodies) {
        b->groundedWheels = 0;
        b->predicted = false;
    }

    // Cast every wheel first: each wheel's share of its body's mass needs the count of grounded ones.
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& w = *wheels[i];
        WheelWork& work = wheelWork[i];
        work = WheelWork{};
        Rigidbody* rb = w.body_.get();
        if (rb == nullptr || rb->slot_ == nullptr || !w.transform().IsChildOf(&rb->transform())) {
            rb = FindBody(w, true);
            w.body_ = rb;
        }
        work.body = rb != nullptr ? rb->slot_ : nullptr;
        work.simulated = work.body != nullptr && work.body->inWorld && !work.body->rb->kinematic_;
        const Transform& t = w.transform();
        const Quaternion q = t.rotation();
        work.up = ToBt(q * Vector3::up());
        work.top = ToBt(t.position() + q * w.center);
        work.rotation = q;
        work.radius = std::max(0.01f, w.radius);
        work.inertia = std::max(0.01f, 0.5f * std::max(w.mass, 0.01f) * work.radius * work.radius);
        // The motor and the wheel's own damping act first; brake and tyre are solved together below.
        work.omega = w.angularVelocity_ + (w.motorTorque - w.wheelDampingRate * w.angularVelocity_) / work.inertia * dt;
        work.brakeLimit = std::max(0.0f, w.brakeTorque) * dt;
        const float reach = std::max(0.0f, w.suspensionDistance) + work.radius;
        RayFilter filter;
        filter.hitTriggers = false;
        filter.ignoreOwner = work.body != nullptr ? work.body->id : 0;
        work.grounded = RayClosest(work.top, work.top - work.up * reach, filter, work.hit, reach);
        if (work.grounded && work.body != nullptr) ++work.body->groundedWheels;
    }

    // Solve against the velocity the body will have after this step's gravity and
    // forces, so a parked car holds instead of creeping a little every step.
    for (const WheelWork& work : wheelWork) {
        if (!work.grounded || !work.simulated || work.body->predicted) continue;
        BodySlot& b = *work.body;
        btRigidBody& body = *b.body;
        b.predicted = true;
        b.predictedLinear =
            (body.getGravity() + body.getTotalForce() * body.getInvMass()) * dt * body.getLinearFactor();
        b.predictedAngular = (body.getInvInertiaTensorWorld() * body.getTotalTorque()) * dt * body.getAngularFactor();
        body.setLinearVelocity(body.getLinearVelocity() + b.predictedLinear);
        body.setAngularVelocity(body.getAngularVelocity() + b.predictedAngular);
    }

    // Suspension.
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& w = *wheels[i];
        WheelWork& work = wheelWork[i];
        const float travelMax = std::max(0.0f, w.suspensionDistance);
        w.grounded_ = work.grounded;
        if (!work.grounded) {
            w.travel_ = travelMax;
            w.sprungMass_ = 0.0f;
            w.hit_ = WheelHit{};
            continue;
        }
        w.travel_ = std::clamp(work.hit.distance - work.radius, 0.0f, travelMax);
        work.point = ToBt(work.hit.point);
        const btVector3 normal = ToBt(work.hit.normal);
        // Tyre axes on the ground plane: forward as steered, sideways to its right.
        const Quaternion steer = work.rotation * Quaternion::AngleAxis(w.steerAngle, Vector3::up());
        btVector3 forward = ToBt(steer * Vector3::forward());
        forward -= normal * forward.dot(normal);
        work.forward = forward.length2() > 1e-8f ? forward.normalized() : ToBt(steer * Vector3::forward());
        work.sideways = normal.cross(work.forward).normalized();
        if (work.hit.rigidbody != nullptr) {
            btRigidBody* ground = LiveBody(*work.hit.rigidbody);
            if (ground != nullptr && !ground->isStaticOrKinematicObject()) work.ground = ground;
        }
        if (!work.simulated) continue;

        btRigidBody& body = *work.body->body;
        work.rel = work.point - body.getCenterOfMassPosition();
        const float mass = std::max(work.body->rb->mass_, 1e-3f);
        const float grounded = static_cast<float>(std::max(1, work.body->groundedWheels));
        const float share = mass / grounded;
        w.sprungMass_ = share;
        const btVector3 velocity = body.getVelocityInLocalPoint(work.rel) - GroundVelocity(*this, work.hit, work.point);

        // Spring towards the target point of the travel, damper on its speed.
        const JointSpring& js = w.suspensionSpring;
        const float target = travelMax * (1.0f - std::clamp(js.targetPosition, 0.0f, 1.0f));
        const float compressionSpeed = -velocity.dot(work.up);
        // An explicit damper stronger than the mass it carries would reverse the motion in one step.
        const float maxDamping = share * std::fabs(compressionSpeed) / dt;
        const float damping = std::clamp(js.damper * compressionSpeed, -maxDamping, maxDamping);
        work.load = std::max(0.0f, js.spring * (target - w.travel_) + damping);
        // Along the ground's normal, as the ground pushes: along the strut, a tilted body would
        // push itself sideways and a parked car would creep.
        const btVector3 lift = normal * (work.load * dt);
        body.applyImpulse(lift, work.rel);
        if (work.ground != nullptr)
            work.ground->applyImpulse(-lift, work.point - work.ground->getCenterOfMassPosition());
        work.normal = normal;
        work.gap = (work.hit.distance - work.radius) * std::fabs(work.up.dot(normal));
        const float groundShare =
            work.ground != nullptr ? work.ground->computeImpulseDenominator(work.point, normal) : 0;
        const float denom = body.computeImpulseDenominator(work.point, normal) + groundShare;
        work.massN = denom > 1e-9f ? 1.0f / denom : 0.0f;
    }

    // Bump stops: at full compression the wheel carries whatever the spring cannot,
    // so the body stops there instead of sinking through. A contact that would
    // close this step is met now, not a step late.
    for (int round = 0; round < kTyreIterations; ++round) {
        for (WheelWork& work : wheelWork) {
            if (!work.grounded || !work.simulated || work.massN <= 0.0f) continue;
            btRigidBody& body = *work.body->body;
            const btVector3 velocity =
                body.getVelocityInLocalPoint(work.rel) - GroundVelocity(*this, work.hit, work.point);
            const float closing = velocity.dot(work.normal);
            const float allowed = work.gap > 0.0f ? -work.gap / dt : -work.gap * kStopPush / dt;
            const float total = std::max(0.0f, work.stopImpulse + (allowed - closing) * work.massN);
            const btVector3 push = work.normal * (total - work.stopImpulse);
            work.stopImpulse = total;
            body.applyImpulse(push, work.rel);
            if (work.ground != nullptr)
                work.ground->applyImpulse(-push, work.point - work.ground->getCenterOfMassPosition());
        }
    }

    // The tyre's limits for this step, from the slip it meets the ground with.
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& w = *wheels[i];
        WheelWork& work = wheelWork[i];
        if (!work.grounded || !work.simulated) continue;
        btRigidBody& body = *work.body->body;
        work.load += work.stopImpulse / dt;
        const btVector3 velocity = body.getVelocityInLocalPoint(work.rel) - GroundVelocity(*this, work.hit, work.point);
        const float longSpeed = velocity.dot(work.forward);
        const float latSpeed = velocity.dot(work.sideways);
        const float wheelSpeed = work.omega * work.radius;
        const float reference = std::max(std::max(std::fabs(longSpeed), std::fabs(wheelSpeed)), kSlipFloor);
        work.forwardSlip = (longSpeed - wheelSpeed) / reference;
        const bool moving = std::fabs(latSpeed) > 0.05f || std::fabs(longSpeed) > 0.05f;
        work.sidewaysSlip = moving ? std::atan2(latSpeed, std::fabs(longSpeed)) : 0.0f;
        // Near standstill the tyre grips like static friction, so parked and braked cars stay put.
        const float hold = Mathf::Clamp01(1.0f - std::max(std::fabs(longSpeed), std::fabs(wheelSpeed)) / kHoldSpeed);
        const WheelFrictionCurve& fc = w.forwardFriction;
        const WheelFrictionCurve& sc = w.sidewaysFriction;
        const float peakX = std::max(fc.extremumValue, fc.asymptoteValue) * fc.stiffness;
        const float peakY = std::max(sc.extremumValue, sc.asymptoteValue) * sc.stiffness;
        work.peakX = peakX * work.load * dt;
        work.peakY = peakY * work.load * dt;
        work.limitX = std::max(fc.Evaluate(work.forwardSlip), hold * peakX) * work.load * dt;
        work.limitY = std::max(sc.Evaluate(work.sidewaysSlip), hold * peakY) * work.load * dt;
        work.tyre = work.rel + work.up * w.forceAppPointDistance;
        work.massX = EffectiveMass(body, work.tyre, work.forward);
        work.massY = EffectiveMass(body, work.tyre, work.sideways);
    }

    // Tyres and brakes as impulses, wheel by wheel, a few rounds: each wheel sees
    // what the others already did to the body, so together they never overshoot.
    for (int round = 0; round < kTyreIterations; ++round) {
        for (WheelWork& work : wheelWork) {
            if (!work.grounded || !work.simulated) continue;
            btRigidBody& body = *work.body->body;
            const btVector3 velocity =
                body.getVelocityInLocalPoint(work.tyre) - GroundVelocity(*this, work.hit, work.point);
            const float longSpeed = velocity.dot(work.forward);
            float py = work.impulseY - velocity.dot(work.sideways) * work.massY;
            float px = 0.0f;
            bool locked = false;
            if (work.brakeLimit > 0.0f) {
                // A brake that can hold the wheel still makes wheel and body one piece: the tyre then
                // stops the body by its whole mass, not through the light wheel's spin, so a braked
                // car at a standstill stays put, on a slope too.
                px = work.impulseX - longSpeed * work.massX;
                float pyLocked = py;
                ClampGrip(work, px, pyLocked);
                const float held = work.brakeImpulse + (px - work.impulseX) * work.radius - work.omega * work.inertia;
                if (std::fabs(held) <= work.brakeLimit) {
                    locked = true;
                    py = pyLocked;
                    work.brakeImpulse = held;
                    work.omega = 0.0f;
                } else {
                    // Too much to hold at once: the brake slips at its full torque, the way it must hold.
                    const float total = std::copysign(work.brakeLimit, held);
                    work.omega += (total - work.brakeImpulse) / work.inertia;
                    work.brakeImpulse = total;
                }
            }
            if (!locked) {
                const float slipSpeed = work.omega * work.radius - longSpeed;
                const float kx =
                    work.massX > 0.0f ? 1.0f / (work.radius * work.radius / work.inertia + 1.0f / work.massX) : 0.0f;
                px = work.impulseX + slipSpeed * kx;
                ClampGrip(work, px, py);
            }
            const float dx = px - work.impulseX, dy = py - work.impulseY;
            work.impulseX = px;
            work.impulseY = py;
            const btVector3 impulse = work.forward * dx + work.sideways * dy;
            body.applyImpulse(impulse, work.tyre);
            if (work.ground != nullptr)
                work.ground->applyImpulse(-impulse, work.point - work.ground->getCenterOfMassPosition());
            if (!locked) work.omega -= dx * work.radius / work.inertia;
        }
    }

    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& w = *wheels[i];
        WheelWork& work = wheelWork[i];
        if (!work.grounded || !work.simulated) {
            // Off the ground the brake simply stops the wheel.
            work.omega = std::fabs(work.omega) * work.inertia <= work.brakeLimit
                             ? 0.0f
                             : work.omega - std::copysign(work.brakeLimit / work.inertia, work.omega);
        }
        if (work.grounded) {
            w.hit_.point = work.hit.point;
            w.hit_.normal = work.hit.normal;
            w.hit_.forwardDir = FromBt(work.forward);
            w.hit_.sidewaysDir = FromBt(work.sideways);
            w.hit_.force = work.load;
            w.hit_.forwardSlip = work.forwardSlip;
            w.hit_.sidewaysSlip = work.sidewaysSlip;
            w.hit_.collider = work.hit.collider;
            if (work.simulated && (work.load > 0.0f || w.motorTorque != 0.0f)) work.body->body->activate();
            if (work.ground != nullptr) work.ground->activate();
        }
        w.angularVelocity_ = work.omega;
        w.rpm_ = work.omega * 60.0f / (2.0f * Mathf::PI);
        w.spinAngle_ = std::fmod(w.spinAngle_ + work.omega * dt * Mathf::Rad2Deg, 360.0f);
    }

    // Bullet adds gravity and forces itself during the step.
    for (BodySlot* b : bodies) {
        if (!b->predicted) continue;
        b->body->setLinearVelocity(b->body->getLinearVelocity() - b->predictedLinear);
        b->body->setAngularVelocity(b->body->getAngularVelocity() - b->predictedAngular);
        b->predicted = false;
    }
}

}  // namespace detail
}  // namespace fc
