#pragma once
// The object layers the engine gives a meaning to. An object's layer is a
// number from 0 to 31 (GameObject::setLayer); ray casts take a mask of them.
//
//   sensor->setLayer(fc::Layers::IgnoreRaycast);  // default ray casts look past it
//   marker->setLayer(fc::Layers::FirstSensor);     // so do they past a sensor layer
//   spawnerSphere->setExcludeLayers(~fc::Layers::Bit(fc::Layers::FirstSensor));  // meets those markers alone
namespace fc {

struct Layers {
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;  // large triggers and sensors ray casts should not hit
    // Layers 24 to 31 are for markers a trigger looks for (spawn points, say): default ray casts pass
    // them by as they pass IgnoreRaycast, and a trigger that needs one kind of marker alone meets that
    // layer only, so it costs nothing against the rest of the world.
    static constexpr int FirstSensor = 24;
    static constexpr int LastSensor = 31;

    static constexpr int Bit(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }
    static constexpr int SensorLayers = static_cast<int>(0xffu << FirstSensor);
};

}  // namespace fc
