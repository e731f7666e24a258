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

float EffectiveMass(const btRigidBody& body, const btVector3& point, const btVector3& dir) {
    const btScalar denom = body.computeImpulseDenominator(point, dir);
    return denom > 1e-9f ? 1.0f / denom : 0.0f;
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
    for (BodySlot* b : bodies) b->groundedWheels = 0;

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
        const Transform& t = w.transform();
        const Quaternion q = t.rotation();
        work.up = ToBt(q * Vector3::up());
        work.top = ToBt(t.position() + q * w.center);
        work.rotation = q;
        const float reach = std::max(0.0f, w.suspensionDistance) + std::max(0.01f, w.radius);
        RayFilter filter;
        filter.hitTriggers = false;
        filter.ignoreOwner = work.body != nullptr ? work.body->id : 0;
        work.grounded = RayClosest(work.top, work.top - work.up * reach, filter, work.hit, reach);
        if (work.grounded && work.body != nullptr) ++work.body->groundedWheels;
    }

    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& w = *wheels[i];
        const WheelWork& work = wheelWork[i];
        const float radius = std::max(0.01f, w.radius);
        const float inertia = std::max(0.01f, 0.5f * std::max(w.mass, 0.01f) * radius * radius);
        const float travelMax = std::max(0.0f, w.suspensionDistance);
        float omega = w.angularVelocity_ + (w.motorTorque - w.wheelDampingRate * w.angularVelocity_) / inertia * dt;
        const bool simulated = work.body != nullptr && work.body->inWorld && !work.body->rb->kinematic_;

        w.grounded_ = work.grounded;
        if (!work.grounded) {
            w.travel_ = travelMax;
            w.sprungMass_ = 0.0f;
            w.hit_ = WheelHit{};
        } else {
            w.travel_ = std::clamp(work.hit.distance - radius, 0.0f, travelMax);
            const btVector3 point = ToBt(work.hit.point);
            const btVector3 normal = ToBt(work.hit.normal);
            // Tyre axes on the ground plane: forward as steered, sideways to its right.
            const Quaternion steer = work.rotation * Quaternion::AngleAxis(w.steerAngle, Vector3::up());
            btVector3 forward = ToBt(steer * Vector3::forward());
            forward -= normal * forward.dot(normal);
            forward = forward.length2() > 1e-8f ? forward.normalized() : ToBt(steer * Vector3::forward());
            const btVector3 sideways = normal.cross(forward).normalized();

            float load = 0.0f, fx = 0.0f, fy = 0.0f, forwardSlip = 0.0f, sidewaysSlip = 0.0f;
            if (simulated) {
                btRigidBody& body = *work.body->body;
                const btVector3 rel = point - body.getCenterOfMassPosition();
                const btVector3 velocity = body.getVelocityInLocalPoint(rel) - GroundVelocity(*this, work.hit, point);
                const float mass = std::max(work.body->rb->mass_, 1e-3f);
                const float share = mass / static_cast<float>(std::max(1, work.body->groundedWheels));
                w.sprungMass_ = share;

                // Suspension: spring towards the target point of the travel, damper on its speed.
                const JointSpring& js = w.suspensionSpring;
                const float target = travelMax * (1.0f - std::clamp(js.targetPosition, 0.0f, 1.0f));
                const float compressionSpeed = -velocity.dot(work.up);
                float damping = js.damper * compressionSpeed;
                // An explicit damper stronger than the mass it carries would reverse the motion in one step.
                const float maxDamping = share * std::fabs(compressionSpeed) / dt;
                damping = std::clamp(damping, -maxDamping, maxDamping);
                load = std::max(0.0f, js.spring * (target - w.travel_) + damping);

                const float longSpeed = velocity.dot(forward);
                const float latSpeed = velocity.dot(sideways);

                // Longitudinal: the tyre pushes by the curve at this slip, but never more than
                // would bring wheel and ground to the same speed within this step.
                const float slipSpeed = omega * radius - longSpeed;
                const float reference = std::max(std::max(std::fabs(longSpeed), std::fabs(omega * radius)), kSlipFloor);
                forwardSlip = -slipSpeed / reference;
                const float longMass = std::min(EffectiveMass(body, rel, forward), share);
                const float stopForce =
                    longMass > 0.0f ? slipSpeed / ((radius * radius / inertia + 1.0f / longMass) * dt) : 0.0f;
                fx = std::copysign(w.forwardFriction.Evaluate(forwardSlip) * load, slipSpeed);
                if (std::fabs(fx) > std::fabs(stopForce)) fx = stopForce;

                // Lateral: by the curve at the slip angle, never more than stops the sideways slide.
                sidewaysSlip = (std::fabs(latSpeed) < 1e-4f && std::fabs(longSpeed) < 1e-4f)
                                   ? 0.0f
                                   : std::atan2(latSpeed, std::fabs(longSpeed));
                const float latMass = std::min(EffectiveMass(body, rel, sideways), share);
                const float stopLat = -latSpeed * latMass / dt;
                fy = -std::copysign(w.sidewaysFriction.Evaluate(sidewaysSlip) * load, latSpeed);
                if (std::fabs(fy) > std::fabs(stopLat)) fy = stopLat;

                // Both directions share one grip: a spinning or locked wheel holds less sideways.
                const float maxX = std::max(w.forwardFriction.extremumValue, w.forwardFriction.asymptoteValue) *
                                   w.forwardFriction.stiffness * load;
                const float maxY = std::max(w.sidewaysFriction.extremumValue, w.sidewaysFriction.asymptoteValue) *
                                   w.sidewaysFriction.stiffness * load;
                if (maxX > 1e-6f && maxY > 1e-6f) {
                    const float e = (fx / maxX) * (fx / maxX) + (fy / maxY) * (fy / maxY);
                    if (e > 1.0f) {
                        const float k = 1.0f / std::sqrt(e);
                        fx *= k;
                        fy *= k;
                    }
                } else {
                    fx = fy = 0.0f;
                }
                omega -= fx * radius / inertia * dt;

                const btVector3 force = work.up * load + forward * fx + sideways * fy;
                const btVector3 at = point + work.up * w.forceAppPointDistance - body.getCenterOfMassPosition();
                body.applyForce(force, at);
                if (force.length2() > 1e-6f || w.motorTorque != 0.0f) body.activate();
                if (work.hit.rigidbody != nullptr)
                    if (btRigidBody* ground = LiveBody(*work.hit.rigidbody);
                        ground != nullptr && !ground->isStaticOrKinematicObject()) {
                        ground->applyForce(-force, point - ground->getCenterOfMassPosition());
                        ground->activate();
                    }
            }
            w.hit_.point = work.hit.point;
            w.hit_.normal = work.hit.normal;
            w.hit_.forwardDir = FromBt(forward);
            w.hit_.sidewaysDir = FromBt(sideways);
            w.hit_.force = load;
            w.hit_.forwardSlip = forwardSlip;
            w.hit_.sidewaysSlip = sidewaysSlip;
            w.hit_.collider = work.hit.collider;
        }

        // The brake holds the wheel up to its torque and never turns it backwards.
        const float brake = std::max(0.0f, w.brakeTorque) / inertia * dt;
        omega = std::fabs(omega) <= brake ? 0.0f : omega - std::copysign(brake, omega);
        w.angularVelocity_ = omega;
        w.rpm_ = omega * 60.0f / (2.0f * Mathf::PI);
        w.spinAngle_ = std::fmod(w.spinAngle_ + omega * dt * Mathf::Rad2Deg, 360.0f);
    }
}

}  // namespace detail
}  // namespace fc
