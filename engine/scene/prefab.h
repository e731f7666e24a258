#pragma once
// Templates: a prefab is a factory that builds a fresh object tree with its
// internal references wired. Prefabs are held in fields or registered under an
// asset path ("Car/Car_Ai3", "COIN", "fx_fire") and loaded by that path.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace fc {

class GameObject;
class Transform;

class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab() = default;
    Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    explicit operator bool() const { return static_cast<bool>(build_); }
    const std::string& name() const { return name_; }

    // Builds a copy; Awake and OnEnable of its components run once it is complete.
    // The first form keeps the pose the builder gave the root.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;

private:
    GameObject* Build(const Vector3* position, const Quaternion* rotation, Transform* parent) const;
    std::string name_;
    Builder build_;
};

inline GameObject* Instantiate(const Prefab& prefab) {
    return prefab.Instantiate();
}
inline GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return prefab.Instantiate(position, rotation, parent);
}

// Prefabs by asset path.
class Resources {
public:
    static void Register(std::string path, Prefab prefab);
    static void Register(std::string path, Prefab::Builder build) { Register(path, Prefab(path, std::move(build))); }
    // An empty prefab (reads false) when nothing is registered under the path.
    static Prefab Load(std::string_view path);
    static bool Has(std::string_view path);
    static void Clear();
};

}  // namespace fc
