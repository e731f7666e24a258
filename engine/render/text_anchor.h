#pragma once
// Where text sits inside its rect (UI text, the GUI) or which point of a text
// block sits at its object's position (3D text). Shared by the renderer and
// the UI kit.
namespace fc {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace fc
