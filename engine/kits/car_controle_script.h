#pragma once
// Stand-in for a simple drivable car controller: it holds the car's tuning
// and reads its state; the wheels act on it through their own scripts (one
// per wheel collider, driven by the "Horizontal" and "Vertical" axes).
// Each frame: currentSpeed = km/h along the car's forward axis (negative
// backwards), braked = the hand brake is held (the virtual axis
// brakeAxisName past half, or the key handBrakeKey).
#include <string>

#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace fc {

class CarControleScript : public Component {
public:
    float maxTorque = 40.0f;           // N m per driven wheel, per unit of "Vertical"
    float topSpeed = 120.0f;           // km/h
    float maxReverseSpeed = 30.0f;     // km/h
    float lowestSteerAtSpeed = 50.0f;  // m/s at which steering is down to highSpeedSteerAngel
    float lowSpeedSteerAngel = 30.0f;  // degrees
    float highSpeedSteerAngel = 5.0f;  // degrees
    float decellarationSpeed = 30.0f;  // brake torque while coasting
    float maxBrakeTorque = 400.0f;     // hand brake
    Ref<GameObject> backLightObject;   // its renderer shows the brake or idle material
    MaterialPtr idleLightMaterial, brakeLightMaterial;
    std::string brakeAxisName = "Brake";
    KeyCode handBrakeKey = KeyCode::Space;

    bool braked = false;
    float currentSpeed = 0.0f;

    void Update() override;
};

}  // namespace fc
