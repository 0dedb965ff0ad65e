#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Children are kept in sibling order; world values are cached and refreshed when a local value
// of the object or of an ancestor changes.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace nl {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // Local placement, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    /// Local rotation as Euler angles in degrees.
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);
    /// Sets local position and rotation together (one refresh of the subtree).
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

    // World placement.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    /// World scale, ignoring rotation shear.
    Vec3 lossyScale() const;

    /// Unit axes of the object in world space.
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    Vec3 forward() const { return rotation() * math::kForward; }
    /// Turns the object so that its forward points along `dir`.
    void SetForward(const Vec3& dir) { SetRotation(math::LookRotation(dir, math::kUp)); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    /// Rotates a direction (no scale).
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    /// Rotates and scales a vector (no translation).
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = math::kUp);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Moves under `parent` (null: to the scene root). With `worldPositionStays` the world
    /// placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    /// Child by name, or descendant by path "a/b/c" (inactive ones included); null if none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    /// Removes every child from this transform's list without destroying them (engine use).
    void DetachChildren();

    /// Bumped whenever the world placement of this transform may have changed.
    uint64_t version() const { return version_; }

protected:
    /// Called after the world placement of this transform or an ancestor changed.
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void MarkDirty();
    /// A local value changed: the local matrix is made again at the next refresh.
    void LocalChanged();
    void Refresh() const;
    /// The inverse of the world matrix, kept until the world matrix changes.
    const Mat4& worldToLocal() const;
    std::shared_ptr<GameObject> TakeChild(GameObject* child);

    Vec3 localPosition_{0};
    Quat localRotation_ = math::Identity();
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    uint64_t version_ = 0;

    mutable bool dirty_ = true;
    mutable bool localDirty_ = true;
    mutable bool inverseValid_ = false;
    mutable Mat4 local_{1};
    mutable Mat4 world_{1};
    mutable Mat4 inverse_{1};
    mutable Vec3 worldPosition_{0};
    mutable Quat worldRotation_ = math::Identity();
};

}  // namespace nl
