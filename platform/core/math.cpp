/*
 * Implements the engine's rotation, interpolation and vector helpers as functions without shared
 * state; the damping functions keep their velocity in the caller's variable between calls. Angles
 * come in and go out in degrees and become radians only around the trigonometry. Inputs too short
 * to have a direction get a fixed fallback instead of a division by zero. The angle versions
 * reduce to the plain ones by first taking the shortest signed difference.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = Math::Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

namespace Math {
namespace {
constexpr float kDeg = 57.29577951308232f;

// fmod keeps the sign of its input, so negatives need one more turn: 725 gives 5, and -90 stays
// -90 and becomes 270.
float Wrap360(float degrees) {
    float v = std::fmod(degrees, 360.0f);
    if (v < 0) v += 360.0f;
    // fmod can give exactly 360 after the shift for tiny negatives.
    if (v >= 360.0f) v -= 360.0f;
    return v;
}
}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float len = glm::length(axis);
    if (len < kEpsilon) return Identity();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quaternion Euler(const Vector3& d) {
    // z first, then x, then y: the y rotation is outermost.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vector3 EulerAngles(const Quaternion& q) {
    // With M = Ry * Rx * Rz: M[1][2] = -sin x, M[0][2]/M[2][2] give y, M[1][0]/M[1][1] give z
    // (row, column). GLM's matrices are column-major, so element (r, c) is m[c][r].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int r, int c) { return m[c][r]; };
    // Rounding can push the element just past 1, where asin would return NaN.
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near 90 degrees cos x approaches zero and so do all four atan2 arguments below, leaving only
    // noise. The limit is reached at about 89.7 degrees.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {Wrap360(x * kDeg), Wrap360(y * kDeg), Wrap360(z * kDeg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < kEpsilon) return Identity();
    Vector3 f = glm::normalize(forward);
    // The order of the cross products sets the handedness: up +y and forward +z give right +x, and
    // forward cross right then gives +y again.
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < kEpsilon) {
        // Forward is parallel to up: pick any right that is perpendicular.
        r = glm::cross(std::abs(f.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. It is the cosine
    // of half the angle, hence the doubling below.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kDeg;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < kEpsilon) return to;
    // Turns the step into a fraction of the whole angle: 30 degrees of 90 is t = 1/3. The cap at 1
    // stops it at `to`.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
float Repeat(float v, float length) {
    // floor rounds down for negatives too, so -30 with length 360 gives -30 + 360 = 330. The clamp
    // absorbs rounding at the ends.
    return Clamp(v - std::floor(v / length) * length, 0.0f, length);
}
float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    // Exactly half a turn stays +180.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
float LerpAngle(float a, float b, float t) {
    // The result isn't wrapped: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // A critically damped spring, integrated with a rational approximation of exp().
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees limits the speed; `goal` is then a nearer point on the
    // way to `target`.
    float change = Clamp(current - target, -maxChange, maxChange);
    float goal = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0 ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // Moves the target to the equivalent angle nearest `current`, so 350 to 10 runs to 370 rather
    // than back through 180.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

bool Approximately(float a, float b) {
    // The tolerance is relative above magnitude 1 (about 0.001 at 1000) and a fixed 1e-6 below it,
    // so values near zero can still match.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}
float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // The second test prevents dividing by a near-zero length when `maxDistance` is smaller still.
    if (len <= maxDistance || len < kEpsilon) return target;
    return current + d / len * maxDistance;
}
float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
float Magnitude(const Vector3& v) {
    return glm::length(v);
}
Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    return len < kEpsilon ? Vector3(0) : v / len;
}
float Angle(const Vector3& from, const Vector3& to) {
    float denom = glm::length(from) * glm::length(to);
    if (denom < kEpsilon) return 0.0f;
    return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kDeg;
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    // Positive when the cross product points along `axis`: about +y, +z to +x is 90 and +x to +z
    // is -90.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    float sq = glm::dot(normal, normal);
    if (sq < kEpsilon) return v;
    // Dividing by the squared length means `normal` needn't be a unit vector.
    return v - normal * glm::dot(v, normal) / sq;
}
}  // namespace Math
}  // namespace engine
