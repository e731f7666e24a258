#pragma once
// A 4x4 float matrix, column-major as OpenGL takes it: element (row, col) is
// m[col * 4 + row]. Camera matrices follow the GL convention (view space looks
// down -Z, clip space -1..1), so the desktop backend uploads them unchanged.
#include "engine/core/math.h"

namespace fc {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Vector4&) const = default;
};

struct Matrix4x4 {
    float m[16] = {0};

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }

    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    bool operator==(const Matrix4x4&) const = default;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    // With the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine only: ignores the bottom row.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 transpose() const;
    // The zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    float determinant() const;

    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

}  // namespace fc
