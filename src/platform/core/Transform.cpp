/*
 * Stores each object's local placement and works out its world placement only when someone asks.
 * Setters write local values and call LocalChanged, which marks the whole subtree dirty; the world
 * getters call Refresh, which climbs to the parents first and then rebuilds the cached matrices.
 * World setters convert their input into the parent's space, so the local values stay the only
 * source. The hierarchy half moves the owning pointers between a parent's child list and a scene's
 * root list, and SetParent ties both halves together.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace nl {

Transform::~Transform() = default;

// Marks this transform first, then its descendants depth first in sibling order. The walk does not
// stop at a child that is already dirty, because version_ must rise and OnTransformChanged must
// run for each change.
void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    OnTransformChanged();
    // Most objects under a moving one are leaves (meshes, effects, labels): marked here in the
    // same order, without a call of their own.
    for (auto& child : children_) {
        Transform* t = child->transform_;
        if (!t->children_.empty()) {
            t->MarkDirty();
            continue;
        }
        t->dirty_ = true;
        ++t->version_;
        t->OnTransformChanged();
    }
}

void Transform::LocalChanged() {
    localDirty_ = true;
    MarkDirty();
}

// Does nothing when the cache is current. Otherwise the parent is refreshed first, since its world
// matrix is a factor here; the recursion ends at the first clean ancestor or at the root. That
// holds because a change to an ancestor marks everything below it dirty.
void Transform::Refresh() const {
    if (!dirty_) return;
    // The local matrix changes only with the local values; a move of a parent reuses it.
    if (localDirty_) {
        // Applied to a point from right to left: scale, then rotation, then translation.
        local_ = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
        localDirty_ = false;
    }
    const Mat4& local = local_;
    // The inverse belongs to the old world matrix; worldToLocal makes a new one only if it is
    // asked for.
    inverseValid_ = false;
    if (parent_) {
        parent_->Refresh();
        world_ = parent_->world_ * local;
        // Normalised again so that rounding does not build up along a deep chain. The rotation is
        // kept beside the matrix because scale is mixed into the matrix's axes.
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldPosition_ = Vec3(world_[3]);
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    LocalChanged();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    LocalChanged();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    LocalChanged();
}

void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    LocalChanged();
}

Vec3 Transform::position() const {
    Refresh();
    return worldPosition_;
}

Quat Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

void Transform::SetPosition(const Vec3& p) {
    if (parent_) {
        // Expresses the world point in the parent's space. With a parent at (10, 0, 0), unrotated
        // and unscaled, p = (12, 0, 0) gives the local position (2, 0, 0).
        localPosition_ = Vec3(parent_->worldToLocal() * Vec4(p, 1));
    } else {
        localPosition_ = p;
    }
    LocalChanged();
}

void Transform::SetRotation(const Quat& q) {
    // Solves parent * local = q for local, hence the inverse on the left.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    LocalChanged();
}

// Same conversions as SetPosition and SetRotation, but the subtree is marked once instead of
// twice.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_) {
        localPosition_ = Vec3(parent_->worldToLocal() * Vec4(p, 1));
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    LocalChanged();
}

Vec3 Transform::lossyScale() const {
    // Multiplies component by component up the chain: a local scale of 3 under a parent of 2 gives
    // 6. Rotations between the levels are not taken into account.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

const Mat4& Transform::localToWorldMatrix() const {
    Refresh();
    return world_;
}

// Returns a reference to the cached matrix, whose contents change with a later refresh; copy it to
// keep a value across a move.
const Mat4& Transform::worldToLocal() const {
    Refresh();
    if (!inverseValid_) {
        inverse_ = glm::inverse(world_);
        inverseValid_ = true;
    }
    return inverse_;
}

Mat4 Transform::worldToLocalMatrix() const { return worldToLocal(); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }

// The 0 in w drops the translation; the point versions pass 1 to keep it.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }

Vec3 Transform::InverseTransformVector(const Vec3& v) const { return Vec3(worldToLocal() * Vec4(v, 0)); }

void Transform::Translate(const Vec3& delta, Space space) {
    // For Space::Self the delta is turned by the object's rotation but not scaled, so its length
    // stays in world units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

// A turn multiplied on the right happens about the object's own axes, one on the left about the
// world axes. The same rule holds in the axis and angle version below.
void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat r = math::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    Quat r = math::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat r = math::AngleAxis(degrees, axis);
    // Turns the offset from the point and the object itself by the same rotation. An object at (3,
    // 0, 0) given a half turn about the y axis through (1, 0, 0) has its offset (2, 0, 0) become
    // (-2, 0, 0) and ends at (-1, 0, 0).
    SetPositionAndRotation(point + r * (position() - point), r * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 dir = worldPoint - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays
    // as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) {
        Log::Error("Transform child out of bounds: " + std::to_string(index) + " of " +
                   std::to_string(children_.size()) + " on '" + name() + "'");
        return nullptr;
    }
    return children_[size_t(index)]->transform_;
}

// Walks one name per level and takes the first living child that matches, without going back to
// try a second child of the same name. Empty pieces are skipped, so "a//b" equals "a/b", and an
// empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view piece = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (piece.empty()) continue;
        const Transform* next = nullptr;
        for (auto& child : t->children_)
            if (!child->IsDestroyed() && child->name() == piece) {
                next = child->transform_;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

// For a root the order is that of its scene's root list. Without a scene the answer is 0.
int Transform::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : nullptr;
    if (!list) {
        Scene* scene = gameObject().scene_;
        if (!scene) return 0;
        list = &scene->roots_;
    }
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == &gameObject()) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    std::vector<std::shared_ptr<GameObject>>* list = parent_ ? &parent_->children_ : nullptr;
    if (!list) {
        Scene* scene = gameObject().scene_;
        if (!scene) return;
        list = &scene->roots_;
    }
    int from = GetSiblingIndex();
    // This copy keeps the object alive while its list entry is erased.
    auto self = (*list)[size_t(from)];
    list->erase(list->begin() + from);
    // Clamped after the removal, so the index counts places among the other siblings: in A, B, C,
    // moving A to 1 gives B, A, C.
    index = std::clamp(index, 0, int(list->size()));
    list->insert(list->begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself, which SetParent relies on to refuse an object as its
// own parent. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Hands the owning pointer to the caller but leaves the child's parent_ untouched; SetParent sets
// that afterwards.
std::shared_ptr<GameObject> Transform::TakeChild(GameObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            auto sp = std::move(*it);
            children_.erase(it);
            return sp;
        }
    return nullptr;
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->transform_->SetParent(nullptr, true);
}

// Moves the owning pointer from the old list to the new one, corrects the local values if the
// world placement is to stay, and then runs the activation change if the new place calls for one.
// A move to the same parent, a destroyed object on either side or a cycle leaves everything
// unchanged.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject& go = gameObject();
    if (go.IsDestroyed() || (newParent && newParent->gameObject().IsDestroyed())) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + name() + "' cannot become a child of its own descendant");
        return;
    }
    // World values and the active state must be read before parent_ changes, since they are worked
    // out through the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool before = go.activeInHierarchy();

    // Take the owning pointer from where the object is now.
    std::shared_ptr<GameObject> self;
    Scene* oldScene = go.scene();
    if (parent_) {
        self = parent_->TakeChild(&go);
    } else if (oldScene) {
        auto& roots = oldScene->roots_;
        for (auto it = roots.begin(); it != roots.end(); ++it)
            if (it->get() == &go) {
                self = std::move(*it);
                roots.erase(it);
                break;
            }
    }
    // An object that no list holds yet still has an owner elsewhere; a share is taken from that.
    if (!self) self = go.shared_from_this();

    parent_ = newParent;
    if (newParent) {
        go.scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        // An object that was in a scene stays in it; only one without a scene goes to the current
        // creation scene.
        Scene* scene = oldScene ? oldScene : SceneManager::CreationScene();
        go.scene_ = scene;
        scene->roots_.push_back(std::move(self));
    }

    if (worldPositionStays) {
        if (newParent) {
            Quat parentRot = newParent->rotation();
            localPosition_ = Vec3(newParent->worldToLocal() * Vec4(worldPos, 1));
            localRotation_ = glm::normalize(glm::inverse(parentRot) * worldRot);
            Vec3 ps = newParent->lossyScale();
            // Divides out the parent's scale per axis: world scale 6 under a parent of 2 gives 3.
            // An axis on which the parent is 0 gets 0 instead of a division by zero.
            localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                               ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values were kept, because the same values under another parent
    // give another world placement.
    LocalChanged();

    // Comes last, so that the callbacks see the final parent and placement.
    bool after = go.activeInHierarchy();
    if (before && !after)
        GameObject::DeactivateTree(go);
    else if (!before && after)
        GameObject::ActivateTree(go);
}

}  // namespace nl
