#include "platform/content/ObjectCopier.h"

#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/headless/Harness.h"

namespace nl {
namespace {

// A list row: a label it owns, an icon component on a child, a shared atlas object outside the
// row, and a list of its own markers.
struct RowLabel : Component {
    std::string text;
    Color color = Color::White();
};
NL_REGISTER_COMPONENT(RowLabel, "CopyTest.RowLabel", .Field("text", &RowLabel::text).Field("color", &RowLabel::color));

struct Row : Behaviour {
    int index = 0;
    Vec2 size{0};
    ObjRef<RowLabel> label;            // inside the tree
    ObjRef<GameObject> icon;           // inside the tree
    ObjRef<GameObject> self;           // the root itself
    ObjRef<GameObject> atlas;          // outside the tree
    ObjRef<RowLabel> outsideLabel;     // a component outside the tree
    ObjRef<GameObject> none;           // no reference
    std::vector<ObjRef<GameObject>> markers;
    int awakeIndex = -1;               // what Awake saw
    bool awakeSawLabel = false;
    void Awake() override {
        awakeIndex = index;
        awakeSawLabel = static_cast<bool>(label);
    }
};
NL_REGISTER_COMPONENT(Row, "CopyTest.Row",
    .Field("index", &Row::index).Field("size", &Row::size).Field("label", &Row::label).Field("icon", &Row::icon)
    .Field("self", &Row::self).Field("atlas", &Row::atlas).Field("outsideLabel", &Row::outsideLabel)
    .Field("none", &Row::none).Field("markers", &Row::markers));

// The icon points back up at its row.
struct RowIcon : Component {
    ObjRef<Row> row;
};
NL_REGISTER_COMPONENT(RowIcon, "CopyTest.RowIcon", .Field("row", &RowIcon::row));

// Not registered: nothing is known about its fields, so a copy leaves it out.
struct Scratch : Component {};

// A transform kind with a field of its own, like the UI's rectangles.
struct BoxTransform : Transform {
    Vec2 extent{0};
};
NL_REGISTER_TRANSFORM(BoxTransform, "CopyTest.BoxTransform", .Field("extent", &BoxTransform::extent));

TEST(ObjectCopier, CopiesComponentsAndRetargetsReferencesInsideTheTree) {
    Harness h;
    GameObject* atlas = GameObject::Create("Atlas");
    RowLabel* atlasLabel = atlas->AddComponent<RowLabel>();

    GameObject* root = GameObject::CreateWith<BoxTransform>("Row");
    static_cast<BoxTransform&>(root->transform()).extent = Vec2(300, 80);
    root->transform().SetLocalPosition(Vec3(5, -80, 0));
    root->SetTag("Row");
    GameObject* labelObj = GameObject::Create("label", &root->transform());
    GameObject* iconObj = GameObject::Create("icon", &root->transform());
    GameObject* hidden = GameObject::Create("hidden", &iconObj->transform());
    hidden->SetActive(false);
    hidden->SetLayer(5);

    RowLabel* label = labelObj->AddComponent<RowLabel>();
    label->text = "第 3 名";
    label->color = Color(1, 0.5f, 0, 1);
    Row* row = root->AddComponent<Row>();
    row->index = 3;
    row->size = Vec2(300, 80);
    row->label = label;
    row->icon = iconObj;
    row->self = root;
    row->atlas = atlas;
    row->outsideLabel = atlasLabel;
    row->markers = {ObjRef<GameObject>(hidden), ObjRef<GameObject>(atlas), ObjRef<GameObject>()};
    iconObj->AddComponent<RowIcon>()->row = row;
    root->AddComponent<Scratch>();

    Transform* holder = &GameObject::Create("Content")->transform();
    GameObject* copy = ObjectCopier::Instantiate(*root, holder);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    EXPECT_EQ(copy->transform().parent(), holder);
    EXPECT_EQ(copy->name(), "Row");
    EXPECT_EQ(copy->tag(), "Row");
    EXPECT_EQ(copy->transform().localPosition(), Vec3(5, -80, 0));
    auto* box = dynamic_cast<BoxTransform*>(&copy->transform());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->extent, Vec2(300, 80));

    Row* r = copy->GetComponent<Row>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r, row);
    EXPECT_EQ(r->index, 3);
    EXPECT_EQ(r->size, Vec2(300, 80));
    EXPECT_EQ(r->awakeIndex, 3);  // Awake ran with the fields in place
    EXPECT_TRUE(r->awakeSawLabel);
    EXPECT_EQ(copy->GetComponent<Scratch>(), nullptr);

    GameObject* copyLabel = &copy->transform().Find("label")->gameObject();
    GameObject* copyIcon = &copy->transform().Find("icon")->gameObject();
    GameObject* copyHidden = &copy->transform().Find("icon/hidden")->gameObject();
    // References inside the tree now point at the copy's own parts...
    EXPECT_EQ(r->label.get(), copyLabel->GetComponent<RowLabel>());
    EXPECT_EQ(r->icon.get(), copyIcon);
    EXPECT_EQ(r->self.get(), copy);
    EXPECT_EQ(copyIcon->GetComponent<RowIcon>()->row.get(), r);
    ASSERT_EQ(r->markers.size(), 3u);
    EXPECT_EQ(r->markers[0].get(), copyHidden);
    // ...and references outside it stay.
    EXPECT_EQ(r->atlas.get(), atlas);
    EXPECT_EQ(r->outsideLabel.get(), atlasLabel);
    EXPECT_EQ(r->markers[1].get(), atlas);
    EXPECT_EQ(r->markers[2].get(), nullptr);
    EXPECT_EQ(r->none.get(), nullptr);

    EXPECT_EQ(copyLabel->GetComponent<RowLabel>()->text, "第 3 名");
    EXPECT_EQ(copyLabel->GetComponent<RowLabel>()->color, Color(1, 0.5f, 0, 1));
    EXPECT_FALSE(copyHidden->activeSelf());
    EXPECT_EQ(copyHidden->layer(), 5);

    // The original is untouched.
    EXPECT_EQ(row->label.get(), label);
    EXPECT_EQ(row->self.get(), root);
    EXPECT_EQ(iconObj->GetComponent<RowIcon>()->row.get(), row);

    // Destroying the original leaves the copy's references whole.
    Destroy(root);
    h.Step();
    EXPECT_EQ(r->label.get(), copyLabel->GetComponent<RowLabel>());
    EXPECT_EQ(r->atlas.get(), atlas);
}

TEST(ObjectCopier, InactiveOriginalGivesADormantCopyAndWorldPlacementCanStay) {
    Harness h;
    GameObject* parent = GameObject::Create("Panel");
    parent->transform().SetLocalPosition(Vec3(100, 0, 0));
    GameObject* tmpl = GameObject::Create("Icon", &parent->transform());
    tmpl->transform().SetLocalPosition(Vec3(10, 20, 0));
    Row* row = tmpl->AddComponent<Row>();
    row->index = 7;
    tmpl->SetActive(false);

    GameObject* copy = ObjectCopier::Instantiate(*tmpl, nullptr, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), Vec3(110, 20, 0));
    Row* r = copy->GetComponent<Row>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->index, 7);
    EXPECT_EQ(r->awakeIndex, -1);  // dormant: no Awake yet
    copy->SetActive(true);
    EXPECT_EQ(r->awakeIndex, 7);
}

}  // namespace
}  // namespace nl
