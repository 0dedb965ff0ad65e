/*
 * Tests a pool that lives as a component on a holder object and hands out copies of a template.
 * SetInit names the template and the number of copies, Initialize makes that many idle ones ahead
 * of time, and GetObject takes an idle copy or makes a new one when none is left. ReturnObject and
 * Reset switch copies off and put them back in the queue. SetInit has to come before GetObject;
 * Initialize may be left out, as several tests do.
 */
#include "services/ObjectsPool.h"

#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ObjectCopier.h"
#include "platform/content/PrefabAsset.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "services/PooledObject.h"

namespace nl {
namespace {

// Added by the custom instantiator alone, so finding it on a copy proves which route made the
// copy.
struct Glow : Component {};

// A serialised component, as a prefab file would carry it.
struct TyreMark : Component {
    float width = 0;  // m
};
// The type name and the field name here are the ones the prefab text in the last test refers to;
// they must stay in step.
NL_REGISTER_COMPONENT(TyreMark, "PoolTest.TyreMark", .Field("width", &TyreMark::width));

class ObjectsPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        prefab = GameObject::Create("Toast");
        prefab->SetTag("UI");
        // The child and its offset let the tests see that the whole hierarchy is copied, not just
        // the root.
        GameObject* label = GameObject::Create("label", &prefab->transform());
        label->transform().SetLocalPosition(Vec3(0, 12, 0));
        prefab->SetActive(false);  // templates usually sit inactive
        pool = GameObject::Create("ToastPool")->AddComponent<ObjectsPool>();
    }
    void TearDown() override {
        // The instantiator is shared by all pools, and the one set below captures a local by
        // reference, so it must not outlive its test.
        ObjectsPool::SetInstantiator(nullptr);
        Log::SetEcho(true);
    }
    // Counts the holder's children, idle or in use; a copy moved to another parent is not
    // included.
    int CopiesUnderHolder() const { return pool->transform().childCount(); }

    Harness h;
    GameObject* prefab = nullptr;
    ObjectsPool* pool = nullptr;
};

TEST_F(ObjectsPoolTest, GetObjectOnAnEmptyPoolMakesAMarkedCopy) {
    // A count of 0 makes Initialize produce nothing, so the copy below is made on demand. It must
    // come out active although the template is inactive.
    pool->SetInit(prefab, 0);
    pool->Initialize();
    EXPECT_EQ(CopiesUnderHolder(), 0);

    GameObject* copy = pool->GetObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, prefab);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), &pool->transform());
    EXPECT_EQ(copy->name(), "Toast");
    EXPECT_EQ(copy->tag(), "UI");
    Transform* label = copy->transform().Find("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->localPosition(), Vec3(0, 12, 0));
    PooledObject* marker = copy->GetComponent<PooledObject>();
    ASSERT_NE(marker, nullptr);
    // The marker is how a copy knows the pool it came from.
    EXPECT_EQ(marker->Pool.get(), pool);
}

TEST_F(ObjectsPoolTest, InitializeQueuesIdleCopiesOldestFirst) {
    pool->SetInit(prefab, 3);
    pool->Initialize();
    EXPECT_EQ(CopiesUnderHolder(), 3);
    EXPECT_EQ(pool->IdleCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(pool->transform().GetChild(i)->gameObject().activeSelf());

    // Child 0 is the copy made first. Getting exactly this one back shows the idle copies form a
    // first-in, first-out queue.
    GameObject* first = &pool->transform().GetChild(0)->gameObject();
    EXPECT_EQ(pool->GetObject(), first);
    EXPECT_EQ(pool->IdleCount(), 2);
}

// If the second return queued the copy again, two callers of GetObject would share one object. The
// repeated call also leaves the parent set by the first one alone.
TEST_F(ObjectsPoolTest, ReturningTwiceQueuesOnce) {
    pool->SetInit(prefab, 0);
    GameObject* a = pool->GetObject();
    Transform* elsewhere = &GameObject::Create("Canvas")->transform();
    pool->ReturnObject(a, elsewhere);
    pool->ReturnObject(a);
    EXPECT_EQ(a->transform().parent(), elsewhere);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->IdleCount(), 1);

    EXPECT_EQ(pool->GetObject(), a);  // it stays where it was returned to
    EXPECT_EQ(a->transform().parent(), elsewhere);
    GameObject* b = pool->GetObject();
    EXPECT_NE(b, a);  // the second take is a new copy
    EXPECT_EQ(b->transform().parent(), &pool->transform());
}

// Reset walks the holder's children and returns the active ones. c is already idle and must not be
// queued twice, and away hangs under another parent, so one idle copy plus a and b makes three.
TEST_F(ObjectsPoolTest, ResetReturnsOnlyTheActiveCopiesUnderTheHolder) {
    pool->SetInit(prefab, 0);
    GameObject* a = pool->GetObject();
    GameObject* b = pool->GetObject();
    GameObject* c = pool->GetObject();
    GameObject* away = pool->GetObject();
    away->transform().SetParent(&GameObject::Create("Canvas")->transform());
    pool->ReturnObject(c);
    EXPECT_EQ(pool->IdleCount(), 1);

    pool->Reset();
    EXPECT_EQ(pool->IdleCount(), 3);  // a and b joined c
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(away->activeSelf());  // not under the holder any more
}

TEST_F(ObjectsPoolTest, DestroyedIdleCopiesAreSkippedAndTheInstantiatorIsUsed) {
    int made = 0;
    ObjectsPool::SetInstantiator([&made](const GameObject& source, Transform* parent) {
        ++made;
        GameObject* copy = ObjectCopier::Instantiate(source, parent);
        copy->AddComponent<Glow>();
        return copy;
    });
    pool->SetInit(prefab, 2);
    pool->Initialize();
    EXPECT_EQ(made, 2);
    // The destroyed copy is the oldest in the queue. GetObject has to pass over it and give the
    // second one, which leaves none idle, and made stays at 2 because no replacement was needed.
    Destroy(&pool->transform().GetChild(0)->gameObject());
    h.Step();

    GameObject* copy = pool->GetObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsDestroyed());
    EXPECT_NE(copy->GetComponent<Glow>(), nullptr);
    EXPECT_EQ(pool->IdleCount(), 0);
    EXPECT_EQ(made, 2);

    LogCapture log;
    // This pool never had SetInit, so there is nothing to copy: the answer is null with a logged
    // message.
    ObjectsPool* empty = GameObject::Create("EmptyPool")->AddComponent<ObjectsPool>();
    EXPECT_EQ(empty->GetObject(), nullptr);
    EXPECT_TRUE(log.Contains("no template object"));
}

// The width differs from its default of 0, so a match means the value was copied and the component
// was not merely added afresh. The copy must own a separate component.
TEST_F(ObjectsPoolTest, CopiesOfATemplateInTheSceneCarryItsComponents) {
    prefab->AddComponent<TyreMark>()->width = 0.25f;
    pool->SetInit(prefab, 1);
    pool->Initialize();
    GameObject* mark = pool->GetObject();
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(mark->GetComponent<TyreMark>(), nullptr);
    EXPECT_FLOAT_EQ(mark->GetComponent<TyreMark>()->width, 0.25f);
    EXPECT_NE(mark->GetComponent<TyreMark>(), prefab->GetComponent<TyreMark>());
    EXPECT_NE(mark->transform().Find("label"), nullptr);
}

// SetInit also takes a parsed prefab in place of a scene object. The prefab is marked inactive,
// and a taken copy must still be active, carry its field value and child, and point back to the
// pool.
TEST_F(ObjectsPoolTest, APrefabLoadedByAddressGivesFullCopies) {
    std::string error;
    auto asset = PrefabAsset::Parse(R"({"name": "TyreMark", "active": false,
        "components": [{"type": "PoolTest.TyreMark", "fields": {"width": 0.3}}],
        "children": [{"name": "trail"}]})", "TyreMark.prefab", error);
    ASSERT_TRUE(asset) << error;
    pool->SetInit(asset, 2);
    pool->Initialize();
    EXPECT_EQ(pool->IdleCount(), 2);

    GameObject* mark = pool->GetObject();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(mark->transform().parent(), &pool->transform());
    ASSERT_NE(mark->GetComponent<TyreMark>(), nullptr);
    EXPECT_FLOAT_EQ(mark->GetComponent<TyreMark>()->width, 0.3f);
    EXPECT_NE(mark->transform().Find("trail"), nullptr);
    EXPECT_EQ(mark->GetComponent<PooledObject>()->Pool.get(), pool);
}

}  // namespace
}  // namespace nl
