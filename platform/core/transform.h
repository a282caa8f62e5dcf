// The transform hierarchy: position, rotation and scale of an object relative to its parent.
//
// Conventions: left-handed, +x right, +y up, +z forward; angles in degrees; Euler angles
// applied z, x, y and read back in 0..360; Rotate and Translate act in the object's own space
// unless told otherwise.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }
    static void Reflect(TypeBuilder<Transform>& t);
    bool IsPassive() const override { return true; }

    // Local pose, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    void SetForward(const Vector3& f);

    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(float x, float y, float z, Space space = Space::Self) { Rotate(Vector3(x, y, z), space); }
    void Rotate(const Vector3& axis, float angle, Space space);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void Translate(const Vector3& translation, Space space = Space::Self);
    void Translate(float x, float y, float z, Space space = Space::Self) {
        Translate(Vector3(x, y, z), space);
    }
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3(0, 1, 0));
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0));

    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformVector(const Vector3& v) const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Bumped on every pose change of this transform or an ancestor; physics and renderers use
    // it to notice moves made by code.
    uint64_t poseVersion() const;
    // The newest poseVersion of any transform: unchanged means nothing moved anywhere.
    static uint64_t LatestPoseVersion();

private:
    friend class GameObject;
    friend class World;
    void Touch();
    void RemoveChild(Transform* child);

    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
    // The world matrix as last worked out, and the poseVersion() it was worked out at: every
    // change to this transform or one above it makes a newer version, so a kept matrix is
    // the one the same sums would give again (a creature's bones are a dozen levels deep).
    mutable glm::mat4 world_{1};
    mutable uint64_t worldVersion_ = UINT64_MAX;
    // The same for the world rotation.
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable uint64_t worldRotationVersion_ = UINT64_MAX;
};

}  // namespace engine
