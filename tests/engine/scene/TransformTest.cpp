/*
 * Checks transforms against a plain recomputation of the same poses. World matrices are cached and
 * may lie stale after a write, so ComposedWorld multiplies the local poses up the parent chain and
 * ExpectWorldMatches compares the result with LocalToWorld. The fixture builds Root with Middle
 * and Sibling below it and Leaf below Middle, and puts its own function in the static pose hook,
 * which writes to gToldOf. Other tests cover clones, pose versions, watching and how world poses
 * are turned into local ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Quaternions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sv {
namespace {

/// The world matrix composed afresh from the local poses, without any transform's cache.
glm::mat4 ComposedWorld(const Transform& t) {
    // Scale applies first, then rotation, then translation; each parent's matrix is multiplied on
    // the left. The recursion ends at a transform without a parent.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                      glm::scale(glm::mat4(1.0f), t.LocalScale());
    return t.Parent() ? ComposedWorld(*t.Parent()) * local : local;
}

void ExpectWorldMatches(const Transform& t, const std::string& when) {
    const glm::mat4 expected = ComposedWorld(t);
    const glm::mat4& cached = t.LocalToWorld();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // ASSERT leaves this helper alone, not the test that called it, so a long loop has to
            // look at HasFatalFailure itself. glm indexes the column first.
            ASSERT_NEAR(cached[column][row], expected[column][row], 1e-3f) << t.gameObject().name << " " << when;
        }
    }
}

/// A component with nothing to do, to be found on objects.
class Passenger : public Component {};

std::vector<Transform*> gToldOf;
// The hook is a plain function pointer and cannot carry captures, hence a free function and a
// global list.
void RecordWatched(Transform& changed) {
    gToldOf.push_back(&changed);
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        // The hook is static and outlives the fixture, so the former value is kept and TearDown
        // puts it back.
        _hook = Transform::onWatchedPoseChanged;
        Transform::onWatchedPoseChanged = &RecordWatched;
        gToldOf.clear();
        root = &GameObject::Create("Root").transform();
        middle = &GameObject::Create("Middle", root).transform();
        leaf = &GameObject::Create("Leaf", middle).transform();
        sibling = &GameObject::Create("Sibling", root).transform();
    }
    void TearDown() override { Transform::onWatchedPoseChanged = _hook; }

    Engine engine;
    Transform* root = nullptr;
    Transform* middle = nullptr;
    Transform* leaf = nullptr;
    Transform* sibling = nullptr;

private:
    void (*_hook)(Transform&) = nullptr;
};

TEST_F(TransformTest, WorldMatricesLeftStaleAreRightWhenReadAfterAnyRunOfEdits) {
    // Random edits, reparenting and reads over a small forest: whichever matrices were read in between, every one
    // read afterwards equals the product of the local poses above it.
    std::vector<Transform*> all{root, middle, leaf, sibling};
    for (int i = 0; i < 6; ++i) {
        // The list grows by one per round, so the index is i itself: the extras go below Root,
        // Middle, Leaf, Sibling, Extra0 and Extra1.
        Transform* parent = all[static_cast<std::size_t>(i) % all.size()];
        all.push_back(&GameObject::Create("Extra" + std::to_string(i), parent).transform());
    }
    all.push_back(&GameObject::Create("OtherRoot").transform());
    // A fixed seed repeats the same run of edits, so the edit number in a failure message can be
    // traced again.
    std::mt19937 random(20261231u);
    auto pick = [&] { return all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)]; };
    auto unit = [&] { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random); };
    for (int edit = 0; edit < 2000; ++edit) {
        Transform* t = pick();
        const std::string when = "after edit " + std::to_string(edit);
        // Values 0 to 4 edit, while 5 and 6 read, so about two rounds in seven, some 570 of 2000,
        // check a matrix and refresh it. The others leave stale matrices to pile up.
        switch (std::uniform_int_distribution<int>(0, 6)(random)) {
            case 0: t->SetLocalPosition({unit() * 10.0f, unit() * 10.0f, unit() * 10.0f}); break;
            case 1: t->SetLocalEulerAngles({unit() * 180.0f, unit() * 180.0f, unit() * 180.0f}); break;
            // One factor for all axes between 0.5 and 2.5: not zero, so a world pose can still be
            // turned into a local one below it.
            case 2: t->SetLocalScale(glm::vec3(1.5f + unit())); break;
            case 3:
                t->SetPositionAndRotation({unit(), unit(), unit()}, EulerToQuat({0.0f, unit() * 90.0f, 0.0f}));
                break;
            case 4: t->SetParent(pick(), unit() > 0.0f); break;  // Refused when it would make a cycle.
            default: ExpectWorldMatches(*t, when); break;
        }
        if (HasFatalFailure()) return;
    }
    for (Transform* t : all) ExpectWorldMatches(*t, "at the end");
}

TEST_F(TransformTest, ClonesAndTransformsLeftByADestroyedParentMakeTheirWorldMatricesAfresh) {
    Transform& older = GameObject::Create("Older").transform();
    older.SetLocalPosition({0.0f, 0.0f, -4.0f});
    ExpectWorldMatches(older, "at the start");
    root->SetLocalPosition({1.0f, 0.0f, 0.0f});
    middle->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    leaf->SetLocalPosition({0.0f, 0.0f, 2.0f});
    ExpectWorldMatches(*leaf, "before the clone");

    // The copy's matrices are its own, made from its own poses.
    Transform& copy = GameObject::Instantiate(root->gameObject()).transform();
    Transform* copiedLeaf = copy.Find("Middle/Leaf");
    ASSERT_NE(copiedLeaf, nullptr);
    copy.SetLocalPosition({0.0f, 7.0f, 0.0f});
    ExpectWorldMatches(*copiedLeaf, "in the moved clone");
    // The clone's root is at y = 7, and Middle's turn about the y axis leaves the height
    // unchanged, so the leaf is at 7 while the original stays at 0.
    EXPECT_FLOAT_EQ(copiedLeaf->Position().y, 7.0f);
    ExpectWorldMatches(*leaf, "in the original");

    // Taken from a parent that is then destroyed, to one whose poses were all written before the leaf's own.
    leaf->SetParent(&older, false);
    GameObject::DestroyImmediate(middle->gameObject());
    ExpectWorldMatches(*leaf, "once its old parent was destroyed");
    // older is at z = -4 and unrotated, so the leaf's kept local z of 2 gives -4 + 2 = -2.
    EXPECT_FLOAT_EQ(leaf->Position().z, -2.0f);
}

TEST_F(TransformTest, EveryComponentReachesTheTransformOfItsOwnObject) {
    leaf->gameObject().AddComponent<Passenger>();
    GameObject& rect = GameObject::CreateWith<RectTransform>("Rect", middle);
    rect.AddComponent<Passenger>();
    // A clone's components and transforms are its own, not the original's.
    GameObject& copy = GameObject::Instantiate(root->gameObject());
    for (GameObject* object : {&leaf->gameObject(), &rect, &copy, &copy.transform().Find("Middle/Leaf")->gameObject(),
                               &copy.transform().Find("Middle/Rect")->gameObject()}) {
        for (const auto& component : object->Components()) {
            EXPECT_EQ(&component->transform(), &object->transform()) << object->Path() << " " << component->TypeName();
        }
        // A transform is a component too, and its own transform is itself.
        EXPECT_EQ(&object->transform().transform(), &object->transform()) << object->Path();
    }
    EXPECT_TRUE(copy.transform().Find("Middle/Rect")->IsRect());
}

TEST_F(TransformTest, PoseVersionMovesWithEveryWriteAboveEvenBelowAStaleTransform) {
    std::uint64_t leafVersion = leaf->PoseVersion();
    const std::uint64_t siblingVersion = sibling->PoseVersion();
    // Nothing reads the middle's matrix between these writes, so it stays stale throughout.
    for (int move = 1; move <= 3; ++move) {
        root->SetLocalPosition({static_cast<float>(move), 0.0f, 0.0f});
        // The second and third moves are the telling ones: Middle is stale already, and a walk
        // that stopped at stale transforms would not reach the leaf.
        EXPECT_NE(leaf->PoseVersion(), leafVersion) << "move " << move << " of the root";
        leafVersion = leaf->PoseVersion();
    }
    middle->SetLocalRotation(EulerToQuat({0.0f, 30.0f, 0.0f}));
    EXPECT_NE(leaf->PoseVersion(), leafVersion);
    leafVersion = leaf->PoseVersion();

    sibling->SetLocalPosition({0.0f, 5.0f, 0.0f});
    EXPECT_EQ(leaf->PoseVersion(), leafVersion) << "a sibling's move is not the leaf's";
    EXPECT_NE(sibling->PoseVersion(), siblingVersion);
    (void)leaf->Position();
    EXPECT_EQ(leaf->PoseVersion(), leafVersion) << "reading the pose writes nothing";

    // A new parent is a new pose, even one whose own writes are older than the leaf's.
    Transform& older = GameObject::Create("Older").transform();
    leaf->SetParent(&older, false);
    EXPECT_NE(leaf->PoseVersion(), leafVersion);
}

TEST_F(TransformTest, EveryMoveAtOrAboveAWatchedTransformTellsIt) {
    leaf->SetPoseWatched(true);
    for (int move = 1; move <= 3; ++move) {
        gToldOf.clear();
        root->SetLocalPosition({0.0f, 0.0f, static_cast<float>(move)});
        // Exactly one entry: the moved root is not watched and is not reported, and the leaf is
        // told once per write.
        EXPECT_EQ(gToldOf, std::vector<Transform*>{leaf}) << "move " << move << ", with no matrix read between";
    }
    gToldOf.clear();
    leaf->SetLocalPosition({0.0f, 2.0f, 0.0f});
    EXPECT_EQ(gToldOf, std::vector<Transform*>{leaf}) << "its own move";
    gToldOf.clear();
    sibling->SetLocalPosition({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(gToldOf.empty());

    // Watching follows the transform to its new parent, and leaves the old one.
    Transform& other = GameObject::Create("Other").transform();
    leaf->SetParent(&other, true);
    // Drops what the reparenting itself may have reported, so that the next checks see the later
    // moves alone.
    gToldOf.clear();
    root->SetLocalPosition({0.0f, 0.0f, 9.0f});
    EXPECT_TRUE(gToldOf.empty()) << "the leaf is no longer below the root";
    other.SetLocalPosition({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(gToldOf, std::vector<Transform*>{leaf});

    leaf->SetParent(middle, true);
    leaf->SetPoseWatched(false);
    gToldOf.clear();
    root->SetLocalPosition({0.0f, 0.0f, 3.0f});
    EXPECT_TRUE(gToldOf.empty()) << "no longer watched";
    ExpectWorldMatches(*leaf, "after it came back");
}

TEST_F(TransformTest, PositionAndRotationTogetherLandWhereTheyDoOneByOne) {
    root->SetLocalPosition({3.0f, 1.0f, -2.0f});
    root->SetLocalEulerAngles({10.0f, 70.0f, 5.0f});
    middle->SetLocalScale({2.0f, 2.0f, 2.0f});
    Transform& apart = GameObject::Create("Apart", middle).transform();
    const glm::vec3 position{4.0f, -1.0f, 7.0f};
    const glm::quat rotation = EulerToQuat({0.0f, 200.0f, 30.0f});
    // Both children hang below the same turned and scaled parents, and EXPECT_EQ compares exactly,
    // so the combined call must reach the same values as the two single ones, not just a near
    // result.
    leaf->SetPositionAndRotation(position, rotation);
    apart.SetPosition(position);
    apart.SetRotation(rotation);
    EXPECT_EQ(leaf->LocalPosition(), apart.LocalPosition());
    EXPECT_EQ(leaf->LocalRotation(), apart.LocalRotation());
}

}  // namespace
}  // namespace sv
