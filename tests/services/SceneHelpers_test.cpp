/*
 * Covers small helpers for transforms, child lookup, textures and creating components by name.
 * Tests that build scene objects start their own Harness, so no hierarchy carries over; the
 * texture test works on files alone. Where a helper is meant to log a failure, echo is turned off
 * and a LogCapture reads the message.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <fstream>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "platform/render/Texture.h"
#include "services/ComponentExtend.h"
#include "services/TransformExtend.h"
#include "services/Util.h"

namespace nl {
namespace {

// Found by its C++ type, so it needs no registration. Blink is registered because the last test
// creates it from a string.
struct Marker : Component {};

struct Blink : Component {
    int times = 3;
};
NL_REGISTER_COMPONENT(Blink, "SceneHelpersTest.Blink", .Field("times", &Blink::times));

// Compares axis by axis with a tolerance, since converting between world and local space leaves
// rounding errors.
void ExpectVec(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(SceneHelpersTest, TransformExtendLocalAndWorld) {
    Harness h;
    GameObject* parent = GameObject::Create("parent");
    // With the parent at x = 10 and a scale of 2, world x is 10 + 2 × local x, while y and z are
    // just doubled. The numbers below follow from this.
    parent->transform().SetPosition(Vec3(10, 0, 0));
    parent->transform().SetLocalScale(Vec3(2));
    GameObject* child = GameObject::Create("child", &parent->transform());
    Transform& tr = child->transform();
    tr.SetLocalPosition(Vec3(1, 2, 3));

    // The last argument chooses the space: true sets the local value, false the world value. The
    // other two axes must keep their values.
    TransformExtend::SetX(tr, 5, true);
    ExpectVec(tr.localPosition(), Vec3(5, 2, 3));
    TransformExtend::SetY(tr, 0, false);  // world y = 0
    // x is 10 + 2 × 5 = 20 and z is 2 × 3 = 6; neither moves when world y is set.
    ExpectVec(tr.position(), Vec3(20, 0, 6));
    TransformExtend::SetZ(tr, 1, false);
    ExpectVec(tr.position(), Vec3(20, 0, 1));

    TransformExtend::ResetPosition(tr, false);
    ExpectVec(tr.position(), Vec3(0));
    // To sit at the world origin under this parent, local x must be (0 − 10) / 2 = -5.
    ExpectVec(tr.localPosition(), Vec3(-5, 0, 0));
    TransformExtend::ResetPosition(tr, true);
    ExpectVec(tr.position(), Vec3(10, 0, 0));

    // The parent is turned so that the two resets differ: the world reset cancels the parent's 90
    // degrees, while the local reset leaves the child facing as the parent does.
    parent->transform().SetEulerAngles(Vec3(0, 90, 0));
    tr.SetLocalEulerAngles(Vec3(0, 45, 0));
    TransformExtend::ResetRotation(tr, false);
    EXPECT_NEAR(math::Angle(tr.rotation(), math::Identity()), 0, 1e-3f);
    TransformExtend::ResetRotation(tr, true);
    EXPECT_NEAR(math::Angle(tr.rotation(), parent->transform().rotation()), 0, 1e-3f);
    tr.SetLocalScale(Vec3(3));
    TransformExtend::ResetScale(tr);
    ExpectVec(tr.localScale(), Vec3(1));
}

TEST(SceneHelpersTest, ComponentExtendFindsChildrenByPath) {
    Harness h;
    GameObject* view = GameObject::Create("MainView");
    Marker* self = view->AddComponent<Marker>();
    GameObject* bar = GameObject::Create("bar", &view->transform());
    GameObject* fill = GameObject::Create("fill", &bar->transform());
    Marker* fillMarker = fill->AddComponent<Marker>();
    bar->SetActive(false);

    EXPECT_EQ(ComponentExtend::Find(*self, "bar/fill"), &fill->transform());  // inactive included
    EXPECT_EQ(ComponentExtend::GetComponent<Marker>(*self, "bar/fill"), fillMarker);
    EXPECT_EQ(ComponentExtend::GetComponent<Marker>(*self, "bar"), nullptr);  // no such component
    EXPECT_EQ(ComponentExtend::GetComponent<Marker>(*self, "bar/none"), nullptr);  // no such child
    // Called on a component, it switches the object that component sits on, here fill.
    ComponentExtend::SetActive(*fillMarker, false);
    EXPECT_FALSE(fill->activeSelf());
}

// The search covers descendants and leaves out the root, although the root has a Marker as well.
// Parents come before their children, and an object without the component, like c, is still
// searched through. Without the inactive flag, b hides its whole branch, so b1 is missing even
// though it was never switched off itself.
TEST(SceneHelpersTest, FindObjectsOfTypeAndGetTransform) {
    Harness h;
    // root(M) { a(M) { a1(M) }, b inactive (M) { b1(M) }, c { c1(M) } }
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Marker>();
    auto make = [](const char* name, GameObject* parent, bool marker) {
        GameObject* go = GameObject::Create(name, &parent->transform());
        if (marker) go->AddComponent<Marker>();
        return go;
    };
    GameObject* a = make("a", root, true);
    GameObject* a1 = make("a1", a, true);
    GameObject* b = make("b", root, true);
    GameObject* b1 = make("b1", b, true);
    GameObject* c = make("c", root, false);
    GameObject* c1 = make("c1", c, true);
    b->SetActive(false);

    auto names = [](const std::vector<Marker*>& found) {
        std::vector<std::string> out;
        for (Marker* m : found) out.push_back(m->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(Util::FindObjectsOfType<Marker>(root->transform(), false)), (std::vector<std::string>{"a", "a1", "c1"}));
    EXPECT_EQ(names(Util::FindObjectsOfType<Marker>(root->transform(), true)),
              (std::vector<std::string>{"a", "a1", "b", "b1", "c1"}));

    // Unlike the component search, the search by name also considers the starting transform. The
    // last argument again decides whether inactive branches count.
    EXPECT_EQ(Util::GetTransform(root->transform(), "root", false), &root->transform());
    EXPECT_EQ(Util::GetTransform(root->transform(), "c1", false), &c1->transform());
    EXPECT_EQ(Util::GetTransform(root->transform(), "b1", false), nullptr);
    EXPECT_EQ(Util::GetTransform(root->transform(), "b1", true), &b1->transform());
    EXPECT_EQ(Util::GetTransform(root->transform(), "none", true), nullptr);
    (void)a1;
}

// The first transform is judged against the facing of the second, which looks along +z when
// unrotated. An offset of -5 on z is therefore behind it, and in front once the car has turned by
// 180 degrees. An offset purely to the side counts as not in front.
TEST(SceneHelpersTest, CheckIsInFront) {
    Harness h;
    Transform& car = GameObject::Create("car")->transform();
    Transform& other = GameObject::Create("other")->transform();
    other.SetPosition(Vec3(0, 0, 5));
    EXPECT_TRUE(Util::CheckIsInFront(other, car));
    other.SetPosition(Vec3(0, 0, -5));
    EXPECT_FALSE(Util::CheckIsInFront(other, car));
    car.SetEulerAngles(Vec3(0, 180, 0));  // turned round
    EXPECT_TRUE(Util::CheckIsInFront(other, car));
    other.SetPosition(Vec3(5, 0, 0));  // level with it
    EXPECT_FALSE(Util::CheckIsInFront(other, car));
}

TEST(SceneHelpersTest, LoadTextureFromFile) {
    Log::SetEcho(false);
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/nl_tex_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string png = dir + "/icon.png";
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};  // red, blue
    // Two pixels wide, one high, four channels, so a row is 2 × 4 = 8 bytes.
    ASSERT_NE(stbi_write_png(png.c_str(), 2, 1, 4, pixels, 8), 0);
    auto texture = Util::LoadTextureFromFile(png);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 1);
    // Byte 0 is the red of the first pixel, and byte 6 (4 + 2) the blue of the second. Swapped
    // channels or swapped pixels would fail here.
    EXPECT_EQ(texture->pixels()[0], 255);
    EXPECT_EQ(texture->pixels()[6], 255);

    LogCapture log;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(dir + "/broken.png") << "not an image";
    EXPECT_EQ(Util::LoadTextureFromFile(dir + "/broken.png"), nullptr);
    EXPECT_EQ(Util::LoadTextureFromFile(dir + "/missing.png"), nullptr);
    // A file that cannot be decoded and one that does not exist log the same message, once each.
    EXPECT_EQ(log.Count("读取数据转图片失败"), 2);
    // The files go first because a directory can be removed only when it is empty.
    std::remove((dir + "/broken.png").c_str());
    std::remove(png.c_str());
    std::remove(dir.c_str());
    Log::SetEcho(true);
}

TEST(SceneHelpersTest, ComponentsByTypeName) {
    Harness h;
    Log::SetEcho(false);
    GameObject* go = GameObject::Create("lamp");
    Component* added = Util::AddComponent(*go, "SceneHelpersTest.Blink");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(go->GetComponent<Blink>(), added);

    LogCapture log;
    // An unknown name gives null and a message, and the object is left as it was.
    EXPECT_EQ(Util::AddComponent(*go, "NoSuchType"), nullptr);
    EXPECT_TRUE(log.Contains("no component type \"NoSuchType\""));
    EXPECT_EQ(go->components().size(), 2u);  // transform and Blink only

    // Namespace and class are joined with a dot to form the registered name
    // "SceneHelpersTest.Blink". With an empty namespace the class name is used as it stands, with
    // no leading dot.
    auto made = Util::CreateInstance("Assembly-CSharp", "SceneHelpersTest", "Blink");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dynamic_cast<Blink*>(made.get())->times, 3);
    EXPECT_NE(Util::CreateInstance("Assembly-CSharp", "", "SceneHelpersTest.Blink"), nullptr);
    EXPECT_EQ(Util::CreateInstance("Assembly-CSharp", "Game", "Missing"), nullptr);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace nl
