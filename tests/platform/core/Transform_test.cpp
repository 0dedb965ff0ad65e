#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/headless/Harness.h"

using namespace nl;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Marker : public Behaviour {};

TEST(MathTest, ConventionsYUpZForwardXRight) {
    // A positive turn about Y swings forward toward right; positive X pitches the nose down.
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, math::kRight);
    ExpectNear(math::Euler(90, 0, 0) * math::kForward, -math::kUp);
    // Euler round trip (Z, then X, then Y).
    Vec3 e(10, 200, 30);
    ExpectNear(math::EulerAngles(math::Euler(e)), e, 1e-3f);
    // LookRotation aims forward and keeps up.
    Quat q = math::LookRotation(Vec3(1, 0, 1), math::kUp);
    ExpectNear(q * math::kForward, glm::normalize(Vec3(1, 0, 1)));
    ExpectNear(q * math::kUp, math::kUp);
    EXPECT_NEAR(math::Angle(math::Identity(), math::RotateTowards(math::Identity(), math::Euler(0, 90, 0), 30)), 30, 1e-3f);
    ExpectNear(math::ProjectOnPlane(Vec3(1, 2, 3), Vec3(0, 2, 0)), Vec3(1, 0, 3));
    EXPECT_NEAR(math::DeltaAngle(350, 10), 20, 1e-4f);
    EXPECT_NEAR(math::SignedAngle(math::kForward, math::kRight, math::kUp), 90, 1e-3f);
    ExpectNear(math::FromToRotation(math::kForward, -math::kForward) * math::kForward, -math::kForward);
}

TEST(TransformTest, WorldAndLocalPlacementThroughTheHierarchy) {
    Harness h;
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition(Vec3(10, 0, 0));
    parent->transform().SetRotation(math::Euler(0, 90, 0));
    parent->transform().SetLocalScale(Vec3(2));
    auto* child = GameObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition(Vec3(0, 0, 1));
    ExpectNear(child->transform().position(), Vec3(12, 0, 0));
    ExpectNear(child->transform().forward(), math::kRight);

    // Re-parenting keeps the world placement by default, the local one on request.
    child->transform().SetParent(nullptr);
    ExpectNear(child->transform().position(), Vec3(12, 0, 0));
    ExpectNear(child->transform().localScale(), Vec3(2));
    child->transform().SetParent(&parent->transform(), false);
    ExpectNear(child->transform().localPosition(), Vec3(12, 0, 0));

    // Moving the parent moves the child.
    child->transform().SetLocalPosition(Vec3(0));
    parent->transform().SetPosition(Vec3(0, 5, 0));
    ExpectNear(child->transform().position(), Vec3(0, 5, 0));
    ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint(Vec3(1, 2, 3))), Vec3(1, 2, 3));
}

TEST(TransformTest, KeptMatricesFollowEveryChange) {
    // The local matrix and the inverse are kept between changes: each kind of change must reach
    // them, read in between so that a stale copy would show.
    Harness h;
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", &root->transform());
    auto* leaf = GameObject::Create("leaf", &mid->transform());
    Transform& r = root->transform();
    Transform& m = mid->transform();
    Transform& l = leaf->transform();
    l.SetLocalPosition(Vec3(0, 0, 1));
    ExpectNear(l.position(), Vec3(0, 0, 1));
    ExpectNear(m.InverseTransformPoint(Vec3(0, 0, 1)), Vec3(0, 0, 1));

    r.SetPosition(Vec3(5, 0, 0));  // an ancestor moves: the leaf's own matrix is unchanged
    ExpectNear(l.position(), Vec3(5, 0, 1));
    ExpectNear(m.InverseTransformPoint(Vec3(5, 0, 1)), Vec3(0, 0, 1));
    m.SetLocalRotation(math::Euler(0, 90, 0));
    ExpectNear(l.position(), Vec3(6, 0, 0));
    ExpectNear(m.InverseTransformPoint(Vec3(6, 0, 0)), Vec3(0, 0, 1));
    m.SetLocalScale(Vec3(3));
    ExpectNear(l.position(), Vec3(8, 0, 0));
    ExpectNear(l.InverseTransformVector(Vec3(3, 0, 0)), Vec3(0, 0, 1));

    // World setters under a parent go through the parent's inverse.
    l.SetPosition(Vec3(5, 0, 3));
    ExpectNear(l.position(), Vec3(5, 0, 3));
    ExpectNear(l.localPosition(), Vec3(-1, 0, 0));
    r.SetPosition(Vec3(0));
    l.SetPositionAndRotation(Vec3(0, 0, 3), math::Identity());
    ExpectNear(l.localPosition(), Vec3(-1, 0, 0));
    ExpectNear(l.forward(), math::kForward);
    l.SetRotation(math::Euler(0, 90, 0));
    ExpectNear(l.forward(), math::kRight);
    l.SetLocalPositionAndRotation(Vec3(0, 0, 2), math::Identity());
    ExpectNear(l.position(), Vec3(6, 0, 0));

    // Re-parenting with the world placement kept.
    l.SetParent(&r, true);
    ExpectNear(l.position(), Vec3(6, 0, 0));
    r.SetPosition(Vec3(0, 1, 0));
    ExpectNear(l.position(), Vec3(6, 1, 0));
    ExpectNear(r.InverseTransformPoint(l.position()), Vec3(6, 0, 0));
}

TEST(TransformTest, FindBySiblingOrderPathAndInScenes) {
    Harness h;
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("a", &root->transform());
    auto* b = GameObject::Create("b", &a->transform());
    GameObject::Create("c", &root->transform());
    EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
    EXPECT_EQ(root->transform().Find("a/x"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/a/b"), b);
    EXPECT_EQ(GameObject::Find("b"), b);
    a->transform().SetAsLastSibling();
    EXPECT_EQ(root->transform().GetChild(1), &a->transform());
    // Inactive objects are not found by name, but component lookups can include them.
    b->AddComponent<Marker>();
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), nullptr);
    EXPECT_NE(GameObject::FindObjectOfType<Marker>(true), nullptr);
    a->SetActive(true);
    EXPECT_EQ(b->GetComponentInParent<Transform>(), &b->transform());
    EXPECT_EQ(GameObject::FindObjectsOfType<Marker>().size(), 1u);
}

TEST(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    Harness h;
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* go = GameObject::Create("go");
    auto* m = go->AddComponent<Marker>();
    EXPECT_TRUE(m->receivesCallbacks());
    go->transform().SetParent(&off->transform());
    EXPECT_FALSE(m->receivesCallbacks());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_TRUE(go->activeSelf());
}

}  // namespace
