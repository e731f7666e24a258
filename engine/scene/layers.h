#pragma once
// The object layers the engine gives a meaning to. An object's layer is a
// number from 0 to 31 (GameObject::setLayer); ray casts take a mask of them.
//
//   sensor->setLayer(fc::Layers::IgnoreRaycast);  // default ray casts look past it
namespace fc {

struct Layers {
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;  // large triggers and sensors ray casts should not hit
};

}  // namespace fc
