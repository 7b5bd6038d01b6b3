/*
 * Checks the helpers that find, destroy, re-layer and move the children of a transform. Every test
 * starts from the same tree, built in SetUp: Root holds A and B, and B holds C. Detaching shows at
 * once, while destruction is carried out by engine.Frame, so the tests look at the tree both
 * before and after a frame.
 */
#include <gtest/gtest.h>

#include "core/TransformExtension.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

class TransformExtensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        root = &GameObject::Create("Root");
        a = &GameObject::Create("A", &root->transform());
        // The false makes B inactive, and C with it, so the tests also cover helpers that must
        // reach inactive objects.
        b = &GameObject::Create("B", &root->transform(), false);
        c = &GameObject::Create("C", &b->transform());
    }
    Engine engine;
    GameObject* root = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
};

TEST_F(TransformExtensionTest, DestroyChildrenEmptiesAtOnceAndDestroysAtFrameEnd) {
    // Refs are taken before the destruction because they turn false once their object is gone; the
    // fixture's raw pointers would simply dangle after the frame.
    Ref<GameObject> refA(a), refC(c);
    TransformExtension::DestroyChildren(root->transform());
    EXPECT_EQ(root->transform().ChildCount(), 0);
    EXPECT_TRUE(refA) << "destruction waits for the frame's end";
    engine.Frame(0.02);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refC);
}

TEST_F(TransformExtensionTest, ChildLookupsAndDestruction) {
    EXPECT_EQ(TransformExtension::GetChildByName(root->transform(), "B"), &b->transform());
    EXPECT_EQ(TransformExtension::GetChildByName(root->transform(), "C"), nullptr) << "direct children only";
    Ref<GameObject> refC(c), refA(a);
    TransformExtension::DestroyChildWithName(root->transform(), "B/C");
    TransformExtension::DestroyChildSafe(root->transform(), "A");
    // A name that matches no child must pass without effect.
    TransformExtension::DestroyChildSafe(root->transform(), "Missing");
    EXPECT_EQ(c->transform().Parent(), &b->transform()) << "a path lookup destroys without detaching";
    EXPECT_EQ(a->transform().Parent(), nullptr);
    engine.Frame(0.02);
    EXPECT_FALSE(refC);
    EXPECT_FALSE(refA);
}

TEST_F(TransformExtensionTest, LayersOverTheWholeSubtree) {
    a->SetLayer(4);
    c->SetLayer(4);
    auto found = TransformExtension::GetChildrenByLayerIndex(root->transform(), 4);
    EXPECT_EQ(found, (std::vector<Transform*>{&a->transform(), &c->transform()}));
    TransformExtension::ReplaceChildrenLayer(root->transform(), 4, 9);
    EXPECT_EQ(c->Layer(), 9) << "inactive descendants too";
    EXPECT_EQ(b->Layer(), 0);
    TransformExtension::SetChildrenLayer(root->transform(), 2);
    // Four objects on layer 2 add up to 8, so the root itself is changed along with its
    // descendants.
    EXPECT_EQ(root->Layer() + a->Layer() + b->Layer() + c->Layer(), 8);
}

TEST_F(TransformExtensionTest, SetParentForAllChildrenKeepsWorldPlacement) {
    root->transform().SetPosition({10, 0, 0});
    a->transform().SetLocalPosition({1, 0, 0});
    GameObject& other = GameObject::Create("Other");
    other.transform().SetPosition({0, 5, 0});
    TransformExtension::SetParentForAllChildren(root->transform(), &other.transform());
    EXPECT_EQ(root->transform().ChildCount(), 0);
    EXPECT_EQ(other.transform().ChildCount(), 2);
    glm::vec3 p = a->transform().Position();
    // Root at x = 10 plus a local offset of 1 gives 11. Had the local offset been kept instead, A
    // would now stand at (1, 5, 0) under Other.
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace sv
