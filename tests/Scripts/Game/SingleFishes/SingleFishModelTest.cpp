/*
 * Checks how a fish model turns the animator's state into shader vectors and queued draws for a
 * baked vertex animation. ModelRig builds a three-vertex mesh, a swim clip with two textures and
 * an attack clip with one, and fills the model's references through a field visitor. The tests
 * then run world frames, read the vectors and count the draws of the last frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Game/SingleFishes/SingleFishModel.h"
#include "engine/anim/Animator.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/BakedMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

namespace single_fish_model_test {
namespace {

using eng::Vector4;

// Sets a component's serialised references the way content does.
class Refs final : public eng::FieldVisitor {
public:
    std::string mesh;
    eng::Component* swim = nullptr;
    eng::Component* attack = nullptr;
    eng::Component* animator = nullptr;

    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, double&) override {}
    // Writes one string by its field name; the other plain fields keep the values the component
    // was built with.
    void Field(std::string_view name, std::string& value) override {
        if (name == "_mesh") value = mesh;
    }
    void Field(std::string_view, eng::Vector2&) override {}
    void Field(std::string_view, eng::Vector3&) override {}
    void Field(std::string_view, eng::Vector4&) override {}
    void Field(std::string_view, std::vector<int>&) override {}
    void Field(std::string_view, std::vector<float>&) override {}
    void Field(std::string_view, std::vector<std::string>&) override {}
    void Field(std::string_view, eng::SceneObject*&) override {}
    void Field(std::string_view, std::vector<eng::SceneObject*>&) override {}

protected:
    // The matcher argument is not used, so nothing here checks a component's type: the pointers
    // set on this visitor must already be of the right kind. A name outside these three leaves the
    // value as it was.
    bool ComponentField(std::string_view name, eng::Component*& value, ComponentMatcher) override {
        if (name == "_swimClip") value = swim;
        if (name == "_attackClip") value = attack;
        if (name == "_animator") value = animator;
        return true;
    }
    bool ComponentListField(std::string_view, std::vector<eng::Component*>&, ComponentMatcher) override {
        return false;
    }
    // Record lists and nested values are declined with false, like the component lists above, so
    // nothing is written into them.
    bool BeginRecords(std::string_view, std::size_t&) override { return false; }
    void BeginRecord(std::size_t) override {}
    void EndRecord() override {}
    void EndRecords() override {}
    bool BeginNested(std::string_view) override { return false; }
    void EndNested() override {}
};

struct ModelRig {
    testing_support::TestWorld tw;
    std::vector<eng::Texture2D> textures;
    eng::BakedMeshAnimation& swim = tw.world.CreateObject("swim").AddComponent<eng::BakedMeshAnimation>();
    eng::BakedMeshAnimation& attack = tw.world.CreateObject("attack").AddComponent<eng::BakedMeshAnimation>();
    eng::SceneObject& fish = tw.world.CreateObject("Fish");
    eng::Animator& animator = fish.AddComponent<eng::Animator>();
    game::SingleFishModel* model = nullptr;

    ModelRig() {
        // The clips keep addresses of these elements, so the vector must not grow once they are
        // taken below; room for all three is made first.
        textures.reserve(3);
        for (int i = 0; i < 3; ++i) {
            eng::Texture2D& texture = textures.emplace_back();
            texture.width = texture.height = 2;
            // 16 values for 2 by 2 texels, four to a texel. Each texture is filled with its own
            // index, so the three differ.
            texture.texels.assign(16, static_cast<std::uint16_t>(i));
        }
        swim.animationName = "swim";
        swim.length = 1.0f;
        swim.vertexCount = 3;
        swim.totalFrames = 24;
        swim.textureCount = 2;
        swim.textureWidth = 2;
        swim.textures = {&textures[0], &textures[1]};
        attack.animationName = "attack";
        attack.length = 0.8f;
        attack.vertexCount = 3;
        attack.totalFrames = 24;
        attack.textureCount = 1;
        attack.textureWidth = 2;
        attack.textures = {&textures[2]};
        eng::BakedMesh mesh;
        mesh.name = "fish.mesh";
        // Three vertices, to agree with the vertexCount of both clips.
        mesh.positions.assign(3, eng::Vector3(0.0f));
        mesh.colors.assign(3, Vector4(1.0f));
        tw.world.Service<eng::BakedAssetLibrary>().Add(std::move(mesh));
        model = &fish.AddComponent<game::SingleFishModel>();
        Refs refs;
        refs.mesh = "fish.mesh";
        refs.swim = &swim;
        refs.attack = &attack;
        refs.animator = &animator;
        // Runs before the first world frame, so the model already has its mesh and clips when it
        // is first updated.
        model->VisitFields(refs);
    }
    int Draws() { return tw.world.Service<eng::InstancedDrawQueue>().DrawsThisFrame(); }
};

TEST(SingleFishModelTest, TheAnimatorPicksTheSwimOrTheAttackClipAndAHiddenFishDrawsNothing) {
    ModelRig rig;
    rig.tw.Frames(30);
    ASSERT_EQ(rig.Draws(), 1);
    EXPECT_FALSE(rig.model->IsAttacking());
    // The swim clip's textures come first, so its vector counts from 1 and the attack's from 3.
    EXPECT_EQ(rig.model->Vectors()[1], Vector4(1, 3, 2, 2));
    // Zero while no change of clip is under way.
    EXPECT_EQ(rig.model->Vectors()[3], Vector4(0.0f));

    rig.animator.SetTrigger("Attacking");
    rig.tw.Frames(10);
    EXPECT_TRUE(rig.model->IsAttacking());
    EXPECT_EQ(rig.model->Vectors()[1].x, 3.0f);
    // The bite fades in from the swim beat it left.
    EXPECT_EQ(rig.model->Vectors()[5], Vector4(1, 3, 2, 2));
    EXPECT_FLOAT_EQ(rig.model->Vectors()[3].z, 0.2f);
    // 150 frames at 1/60 s are 2.5 s, well past the 0.8 s attack clip, and the model is back to
    // swimming without a second trigger.
    rig.tw.Frames(150);
    EXPECT_FALSE(rig.model->IsAttacking());

    // A stunned fish (animator off) holds its pose: the swim phase stands still.
    rig.animator.SetEnabled(false);
    rig.tw.Frames(1);
    const Vector4 held = rig.model->Vectors()[0];
    rig.tw.Frames(5);
    // Five frames of 1/60 s: this component of the first vector goes on counting time while the
    // animator is off.
    EXPECT_NEAR(rig.model->Vectors()[0].z - held.z, 5.0f / 60.0f, 1e-5f);

    rig.fish.SetActive(false);
    rig.tw.Frames(1);
    // The count covers one frame, so a single frame after hiding the fish is enough to see it drop
    // to 0.
    EXPECT_EQ(rig.Draws(), 0);
}

TEST(SingleFishModelTest, AModelWithoutItsMeshLogsOnceAndDrawsNothing) {
    ModelRig rig;
    eng::LogCapture log;
    // Its fields are not visited, so it has neither a mesh nor clips. Three frames must still give
    // one log line, not three.
    auto& other = rig.tw.world.CreateObject("Other").AddComponent<game::SingleFishModel>();
    rig.tw.Frames(3);
    EXPECT_EQ(log.Count("SingleFishModel on 'Other' has no mesh or no swim clip; it is not drawn"), 1);
    // The one draw belongs to the rig's own fish; the incomplete model adds none and does not
    // disturb it.
    EXPECT_EQ(rig.Draws(), 1);
    (void)other;
}

}  // namespace
}  // namespace single_fish_model_test
