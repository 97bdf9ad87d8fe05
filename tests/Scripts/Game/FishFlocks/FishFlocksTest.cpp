/*
 * Tests schools of fish from the bottom up, with clips, textures and a mesh made in memory. An
 * animator turns clip and clock into the vectors a shader reads, a fish steers itself and picks
 * its clips, a container keeps fish and animators paired and draws them in one instanced call, and
 * a flock gives the fish targets relative to the player. The system passes activity, ticks and
 * quality changes on to the flocks. Three rigs build these layers; time, the player's position and
 * random draws are set by the tests, so results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Game/FishFlocks/FishFlock.h"
#include "Scripts/Game/FishFlocks/FishFlocksSystem.h"
#include "Scripts/Game/FishFlocks/FishSwimSettings.h"
#include "Scripts/Game/FishFlocks/InstancedFlockingFish.h"
#include "Scripts/Game/FishFlocks/InstancedGpuMeshAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/BakedMesh.h"
#include "engine/render/RenderView.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

namespace fish_flocks_test {
namespace {

using eng::Vector3;
using eng::Vector4;

// Fills four channels per texel with one value, so that a texture can be recognised later by its
// first number.
eng::Texture2D MakeTexture(const std::string& name, int width, int height, std::uint16_t fill) {
    eng::Texture2D texture;
    texture.name = name;
    texture.width = width;
    texture.height = height;
    texture.texels.assign(static_cast<std::size_t>(width) * height * 4, fill);
    return texture;
}

// Clips, textures and a mesh made in memory: the swim clip has 3 textures, the turns 2 and 1.
struct Clips {
    testing_support::TestWorld& tw;
    std::vector<eng::Texture2D> textures;
    std::vector<eng::BakedMeshAnimation*> clips;
    eng::BakedMesh mesh;

    explicit Clips(testing_support::TestWorld& world, std::vector<int> textureCounts = {3, 2, 1},
                   int size = 4)
        : tw(world) {
        // The clips keep pointers to elements of this vector. Without the reserve a push could
        // move the elements and leave those pointers dangling, so a rig must not ask for more than
        // 16 textures in total.
        textures.reserve(16);
        // Runs on across the clips. With 3, 2 and 1 textures the fills are 1 to 6, in the order
        // expected of the texture array.
        std::uint16_t fill = 1;
        // One name per clip, so at most four texture counts can be passed in.
        const char* names[] = {"swim", "turn_left", "turn_right", "fourth"};
        for (std::size_t c = 0; c < textureCounts.size(); ++c) {
            auto& clip = tw.world.CreateObject(names[c]).AddComponent<eng::BakedMeshAnimation>();
            clip.animationName = names[c];
            clip.length = 1.0f;
            clip.vertexCount = 6;
            clip.totalFrames = 24;
            clip.textureCount = textureCounts[c];
            clip.textureWidth = size;
            clip.textureHeight = size;
            // The last component is 1, 2 or 3 by clip, which lets a test see whose scalar was
            // used.
            clip.animScalar = Vector3(0.5f, 0.25f, 1.0f + static_cast<float>(c));
            for (int t = 0; t < textureCounts[c]; ++t) {
                textures.push_back(
                    MakeTexture(std::string(names[c]) + std::to_string(t), size, size, fill++));
                clip.textures.push_back(&textures.back());
            }
            clips.push_back(&clip);
        }
        mesh.name = "fish";
        mesh.positions.assign(6, Vector3(0.0f));
        mesh.colors.assign(6, Vector4(1.0f));
    }
};

// One animator on three clips with a clock set by hand. The world is declared before the clips
// because they are built from it.
struct AnimatorRig {
    testing_support::TestWorld tw;
    Clips clips{tw};
    game::GpuAnimationTime time;
    game::InstancedGpuMeshAnimator animator;

    AnimatorRig() {
        animator.SetClock(&time);
        // The 60 is the tick rate: at speed 1 the next tick is due a sixtieth of a second later.
        animator.Init(60, clips.clips[0], &clips.clips);
    }
    // Moves both clocks together. This alone does not tick the animator; a test calls it to do so.
    void At(float seconds) { time.engineTime = time.shaderTime = seconds; }
};

// The four parts are the first texture counted from one, the vertex count, the texture size and
// the wrap mode. The third clip follows 3 + 2 textures, so its first part is 1 + 5 = 6.
TEST(InstancedGpuMeshAnimatorTest, ClipVectorsCountTexturesFromOneAndReportTheWrapMode) {
    struct Case {
        int clip;
        int wrapMode;
        Vector4 info;
    };
    const Case cases[] = {
        {0, 2, {1, 6, 4, 2}},
        // The second clip starts after the 3 textures of the first: x is 4, its first element 3.
        {1, 4, {4, 6, 4, 4}},
        {2, 1, {6, 6, 4, 1}},
        // Clamp forever (8) is no wrap mode the shader knows.
        {2, 8, {6, 6, 4, 0}},
    };
    for (const Case& c : cases) {
        // Joins both inputs in one number: 28 is clip 2 with wrap mode 8.
        SCOPED_TRACE(c.clip * 10 + c.wrapMode);
        AnimatorRig rig;
        rig.clips.clips[static_cast<std::size_t>(c.clip)]->wrapMode = c.wrapMode;
        rig.At(10.0f);
        rig.animator.Play(c.clip);
        EXPECT_EQ(rig.animator.AnimInfo(), c.info);
        // First and last frame, then start and end time: played at 10 with a length of 1 second,
        // the clip ends at 11.
        EXPECT_EQ(rig.animator.AnimTimeInfo(), Vector4(0, 24, 10, 11));
        const Vector3 scalar = rig.clips.clips[static_cast<std::size_t>(c.clip)]->animScalar;
        EXPECT_EQ(rig.animator.AnimScalar(), Vector4(scalar, 0.0f));
    }
}

TEST(InstancedGpuMeshAnimatorTest, TheTextureArrayHoldsEveryClipTextureInOrderByEitherCopyPath) {
    for (const bool gpuCopy : {true, false}) {
        SCOPED_TRACE(gpuCopy ? "copy on the GPU" : "copy through the pixels");
        testing_support::TestWorld tw;
        Clips clips(tw);
        auto& device = tw.world.Service<eng::GraphicsCapabilities>();
        device.copyTextureSupport = gpuCopy;
        // A limit other than zero, so that an initialisation that changes it and does not put it
        // back is noticed below.
        device.globalTextureMipmapLimit = 2;
        auto& container =
            tw.world.CreateObject("Flock").AddComponent<game::InstancedGpuMeshAnimatorsContainer>();
        container.SetClips(clips.clips[0], clips.clips);
        container.Init(3);
        const eng::Texture2DArray* array = container.AnimationTextureArray();
        ASSERT_NE(array, nullptr);
        // One element for each clip texture, 3 + 2 + 1 = 6.
        EXPECT_EQ(array->Depth(), 6);
        EXPECT_EQ(array->Width(), 4);
        EXPECT_TRUE(array->IsPointFiltered());
        EXPECT_FALSE(array->HasMipmaps());
        // Element 3 is the second clip's first texture.
        const std::size_t element = array->ElementTexels() * 4;
        // An element spans its texels times four channels, so this reads the first value of each
        // one; element 3 must hold 4.
        for (int e = 0; e < 6; ++e) EXPECT_EQ(array->Texels()[element * static_cast<std::size_t>(e)], e + 1);
        // The two paths leave the array in different states: the pixel path applies it and makes
        // it unreadable, the copy on the GPU does neither.
        EXPECT_EQ(array->IsApplied(), !gpuCopy);
        EXPECT_EQ(array->IsReadable(), gpuCopy);
        EXPECT_EQ(device.globalTextureMipmapLimit, 2);
        // Kept across a second initialisation.
        container.Init(5);
        EXPECT_EQ(container.TextureArrayGenerations(), 1);
    }
}

TEST(InstancedGpuMeshAnimatorTest, ClipsOfDifferentSizesKeepTheContainerOffAndNoClipsDrawNothing) {
    testing_support::TestWorld tw;
    eng::LogCapture log;
    Clips clips(tw);
    // Index 3 is the first texture of the second clip, after the three of the swim clip. It is
    // overwritten in place, so the clip's pointer now leads to the 8x4 texture.
    clips.textures[3] = MakeTexture("odd", 8, 4, 9);
    auto& object = tw.world.CreateObject("Flock");
    auto& container = object.AddComponent<game::InstancedGpuMeshAnimatorsContainer>();
    container.SetClips(clips.clips[0], clips.clips);
    container.SetMeshes(&clips.mesh, &clips.mesh);
    container.Init(2);
    EXPECT_TRUE(container.HasClipError());
    EXPECT_EQ(container.AnimationTextureArray(), nullptr);
    EXPECT_TRUE(
        log.Contains("Flock. Clip 'turn_left' has a 8x4 texture, clip 'swim' 4x4: every clip texture must "
                     "have one size; the container stays off"));
    tw.Frames(1);
    container.PerFrameProcess(1.0, 0.016f, true);
    EXPECT_EQ(tw.world.Service<eng::InstancedDrawQueue>().DrawsThisFrame(), 0);

    // This container gets meshes but no clips. It must log the lack, leave its animators
    // uninitialised and still survive a frame.
    auto& empty = tw.world.CreateObject("Empty").AddComponent<game::InstancedGpuMeshAnimatorsContainer>();
    empty.SetMeshes(&clips.mesh, &clips.mesh);
    empty.Init(2);
    EXPECT_TRUE(log.Contains("No animations for InstancedGpuMeshAnimator"));
    EXPECT_EQ(empty.AnimationTextureArray(), nullptr);
    empty.PerFrameProcess(1.0, 0.016f, true);
    EXPECT_EQ(tw.world.Service<eng::InstancedDrawQueue>().DrawsThisFrame(), 0);
    EXPECT_FALSE(empty.AnimatorAt(0).IsInitialized());
}

TEST(InstancedGpuMeshAnimatorTest, CrossfadeToTheCurrentClipReturnsFalseAfterSettingTheFadeVectors) {
    AnimatorRig rig;
    rig.At(2.0f);
    rig.animator.Play(1);
    const Vector4 info = rig.animator.AnimInfo();
    rig.At(3.0f);
    rig.animator.Crossfade(1, 0.2f);
    EXPECT_EQ(rig.animator.CurrentAnimIndex(), 1);
    // The return value says whether the clip changed. Even when it did not, the fade vectors
    // checked below have been set.
    EXPECT_FALSE(rig.animator.StartCrossfade(1, 0.2f));
    // Start, end and duration of the fade: begun at 3 and lasting 0.2, it ends at 3.2.
    EXPECT_EQ(rig.animator.CrossfadeData(), Vector4(3.0f, 3.2f, 0.2f, 0.0f));
    EXPECT_EQ(rig.animator.CrossfadeAnimInfo(), info);
    EXPECT_EQ(rig.animator.CrossfadeAnimScalar(), Vector4(rig.clips.clips[1]->animScalar, 0.0f));

    // To another clip: the fade remembers the clip it leaves.
    rig.animator.Crossfade(2, 0.2f);
    EXPECT_EQ(rig.animator.CurrentAnimIndex(), 2);
    // The info stored before belongs to clip 1, the clip being left, while the main vector already
    // shows clip 2 with its first texture 6.
    EXPECT_EQ(rig.animator.CrossfadeAnimInfo(), info);
    EXPECT_EQ(rig.animator.AnimInfo().x, 6.0f);
}

// The time vector is not rebuilt by a new speed, nor by the tick that follows it. Playing again
// without naming a clip refreshes it.
TEST(InstancedGpuMeshAnimatorTest, ASpeedChangeAloneLeavesTheTimeVectorUntilTheNextRefresh) {
    AnimatorRig rig;
    rig.At(5.0f);
    rig.animator.Play(0);
    const Vector4 before = rig.animator.AnimTimeInfo();
    rig.animator.SetSpeed(2.0f);
    rig.At(5.5f);
    rig.animator.PerFrameProcess(5.5f);
    EXPECT_EQ(rig.animator.AnimTimeInfo(), before);
    rig.animator.Play();
    // The refresh: started the clip time ago, ending a clip length at the new speed later.
    const float animTime = rig.animator.CurrentAnimTime();
    // The start is put back by the clip time already played. At speed 2 the clip of 1 second lasts
    // 1 / 2 = 0.5, which gives the end.
    EXPECT_FLOAT_EQ(rig.animator.AnimTimeInfo().z, 5.5f - animTime);
    EXPECT_FLOAT_EQ(rig.animator.AnimTimeInfo().w, 5.5f - animTime + 0.5f);
}

// The frame is the played part times 24, rounded down: 0.25 gives 6 and 0.99 gives 23.76, so 23.
// At 11.5 the clip is in its second round, and 0.5 gives 12.
TEST(InstancedGpuMeshAnimatorTest, PauseFreezesTheFrameTheShaderShowed) {
    struct Case {
        float now;
        float frame;
    };
    // The clip runs from 10 to 11 over 24 frames.
    const Case cases[] = {{10.0f, 0.0f}, {10.25f, 6.0f}, {10.5f, 12.0f}, {10.99f, 23.0f}, {11.5f, 12.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        AnimatorRig rig;
        rig.At(10.0f);
        rig.animator.Play(0);
        rig.At(c.now);
        rig.animator.Pause();
        EXPECT_TRUE(rig.animator.IsPaused());
        EXPECT_EQ(rig.animator.CurrentFrame(), static_cast<int>(c.frame));
        // With first and last frame equal, and start and end time equal too, the vector describes
        // a single frame that no longer moves.
        EXPECT_EQ(rig.animator.AnimTimeInfo(), Vector4(c.frame, c.frame, c.now, c.now));
    }
}

// Ticks come at the animator's own rate, and a call before the next tick is due does nothing. A
// due tick advances the clip by the time since the last real tick, multiplied by the speed.
TEST(InstancedGpuMeshAnimatorTest, TheClockTicksAtItsOwnRateAndWrapsOrStops) {
    AnimatorRig rig;
    rig.At(1.0f);
    // The first tick plays the default clip.
    rig.animator.PerFrameProcess(1.0f);
    EXPECT_EQ(rig.animator.CurrentAnimIndex(), 0);
    EXPECT_FLOAT_EQ(rig.animator.NextTick(), 1.0f + 1.0f / 60.0f);
    // Not yet due: nothing moves.
    rig.animator.PerFrameProcess(1.01f);
    EXPECT_FLOAT_EQ(rig.animator.CurrentAnimTime(), 0.0f);
    rig.animator.SetSpeed(2.0f);
    rig.animator.PerFrameProcess(1.02f);
    // Doubling the speed halves the time to the next tick.
    EXPECT_FLOAT_EQ(rig.animator.NextTick(), 1.02f + 1.0f / 60.0f / 2.0f);
    // Counted from the tick at 1.0, because the early call at 1.01 was ignored: 0.02 * 2 = 0.04.
    EXPECT_NEAR(rig.animator.CurrentAnimTime(), 0.04f, 1e-5f);
    rig.animator.PerFrameProcess(1.3f);
    // 0.28 seconds at speed 2 add 0.56 to the 0.04. The frame is then 0.6 * 24 = 14.4, rounded
    // down to 14.
    EXPECT_NEAR(rig.animator.CurrentAnimTime(), 0.6f, 1e-5f);
    EXPECT_EQ(rig.animator.CurrentFrame(), 14);
    rig.animator.PerFrameProcess(1.8f);
    // Half a second at speed 2 is one full clip length, so the time wraps back to where it was.
    EXPECT_NEAR(rig.animator.CurrentAnimTime(), 0.6f, 1e-4f);

    // A clip that plays once stops at its end and pauses itself.
    rig.clips.clips[1]->wrapMode = 1;
    rig.animator.Play(1);
    rig.animator.PerFrameProcess(1.8f);
    rig.animator.PerFrameProcess(3.0f);
    EXPECT_TRUE(rig.animator.IsPaused());
    // The 1.2 seconds at speed 2 go well past the end. The time is held at the clip length, and
    // the frame at 24, one beyond the last frame a looping clip reaches.
    EXPECT_FLOAT_EQ(rig.animator.CurrentAnimTime(), 1.0f);
    EXPECT_EQ(rig.animator.CurrentFrame(), 24);
}

// Fish that have not yet played a clip still have entries in the seven property arrays, and those
// must be zero rather than left undefined.
TEST(InstancedGpuMeshAnimatorTest, AnAnimatorWithoutAClipWritesZeroVectors) {
    testing_support::TestWorld tw;
    Clips clips(tw);
    auto& container = tw.world.CreateObject("Flock").AddComponent<game::InstancedFishesContainer>();
    auto& settings = tw.world.CreateObject("Swim").AddComponent<game::FishSwimSettings>();
    container.SetClips(clips.clips[0], clips.clips);
    container.SetMeshes(&clips.mesh, &clips.mesh);
    container.SetDefaultFishesCount(2);
    container.PostStartGame(&settings, 1.0f);
    container.UpdateMaterialPropertyBlock();
    for (int k = 0; k < 7; ++k) EXPECT_EQ(container.PropertyArray(k)[0], Vector4(0.0f)) << k;
}

// Fish

struct FishRig {
    testing_support::TestWorld tw;
    Clips clips{tw};
    eng::ScriptedRandom random;
    game::FishSwimSettings& settings = tw.world.CreateObject("Swim").AddComponent<game::FishSwimSettings>();
    game::InstancedFishesContainer& container =
        tw.world.CreateObject("Fishes").AddComponent<game::InstancedFishesContainer>();

    // Clips, meshes, random source and count must be set before PostStartGame, which creates the
    // fish from them.
    explicit FishRig(int count = 1) {
        container.SetClips(clips.clips[0], clips.clips);
        container.SetMeshes(&clips.mesh, &clips.mesh);
        container.SetRandom(&random);
        container.SetDefaultFishesCount(count);
        container.PostStartGame(&settings, 1.0f);
    }
    game::InstancedFlockingFishLogic& Logic(int i = 0) { return container.FishAt(i).Logic(); }
};

// The three calm choices change just the acceleration the fish aims for and leave its speed at 0.
// In flight the speed is set together with the aim, so the fish does not have to build it up.
TEST(InstancedFlockingFishTest, AccelerationIsChosenByDistanceFacingAndFlight) {
    struct Case {
        const char* name;
        Vector3 target;
        bool running;
        float aim;
        float speed;
    };
    // The fish sits at the origin facing +Z with an aim of 0.7 it had before.
    const Case cases[] = {
        {"far behind keeps its aim", {0, 0, -5}, false, 0.7f, 0.0f},
        {"far in front sprints", {0, 0, 5}, false, 3.0f, 0.0f},
        {"close swims normally", {0, 0, -1}, false, 1.0f, 0.0f},
        {"very close slows down", {0, 0.2f, 0}, false, 0.2f, 0.0f},
        {"fleeing bolts at once", {0, 0, -1}, true, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FishRig rig;
        rig.Logic().TeleportToPosition(Vector3(0.0f));
        // 0.7 is none of the values that the rules assign, so a kept aim can be told from a newly
        // chosen one.
        rig.Logic().SetFinalAccelerationForTest(0.7f);
        rig.Logic().SetAcceleration(c.target, c.running);
        EXPECT_FLOAT_EQ(rig.Logic().FinalAcceleration(), c.aim);
        EXPECT_FLOAT_EQ(rig.Logic().Speed(), c.speed);
    }
}

TEST(InstancedFlockingFishTest, TheTurnClipFollowsHowHardTheFishBends) {
    struct Case {
        Vector3 target;
        int clip;
    };
    // A target almost straight behind asks for nearly a half turn, and the small x decides the
    // side. The last target is atan(0.3 / 10), about 1.7 degrees, off the heading, too little for
    // a turn clip.
    const Case cases[] = {
        // A half turn to the right bends fully; one to the left the other way; a few degrees swims on.
        {{0.01f, 0, -10}, 2},
        {{-0.01f, 0, -10}, 1},
        {{0.3f, 0, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        FishRig rig;
        rig.Logic().TeleportToPosition(Vector3(0.0f));
        rig.container.AnimatorAt(0).Play(0);
        rig.Logic().StartTurnTowards(c.target);
        EXPECT_TRUE(rig.Logic().IsTurning());
        rig.Logic().PerFrameProcess(0.25f);
        EXPECT_EQ(rig.container.AnimatorAt(0).CurrentAnimIndex(), c.clip);
    }
}

TEST(InstancedFlockingFishTest, TheFirstTurnStartsFromIdentityWithTheFullTurningTime) {
    FishRig rig;
    rig.Logic().TeleportToPosition(Vector3(0.0f));
    // The target after this one lies in the same direction, so a turn towards it would not spoil
    // the heading checked at the end.
    rig.Logic().SetNextTargetForTest(Vector3(100, 0, 0));
    rig.Logic().StartTurnTowards(Vector3(10, 0, 0));
    EXPECT_NEAR(rig.Logic().TurnAngleTotal(), 90.0f, 1e-3f);
    EXPECT_GT(rig.Logic().TurningSide(), 0.0f);
    // After half a second the turn must still be going on. The 31 further frames bring it just
    // past one second, when the fish must have arrived.
    for (int i = 0; i < 30; ++i) rig.Logic().PerFrameProcess(1.0f / 60.0f);
    EXPECT_TRUE(rig.Logic().IsTurning());
    for (int i = 0; i < 31; ++i) rig.Logic().PerFrameProcess(1.0f / 60.0f);
    // Facing +X now.
    const glm::mat4& m = rig.Logic().TransformMatrix();
    // The third column of the matrix is the fish's forward axis.
    EXPECT_NEAR(glm::normalize(Vector3(m[2])).x, 1.0f, 1e-3f);
}

TEST(InstancedFlockingFishTest, AnimationSpeedFollowsTheSwimSpeedUpToItsLimit) {
    struct Case {
        float speed;
        float animation;
    };
    const Case cases[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 0.8f}, {2.0f, 2.0f}, {9.0f, 3.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        FishRig rig;
        rig.Logic().SetAnimationSwimSpeed(c.speed);
        EXPECT_FLOAT_EQ(rig.container.AnimatorAt(0).Speed(), c.animation);
    }
}

TEST(InstancedFlockingFishTest, ATeleportScattersWithinSevenOnEveryAxis) {
    FishRig rig;
    for (float v : {1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.5f}) rig.random.PushFloat(v);
    rig.container.TeleportFishesToPosition(Vector3(10, -20, 30));
    const glm::mat4& m = rig.Logic().TransformMatrix();
    EXPECT_EQ(Vector3(m[3]), Vector3(17, -27, 30));
    EXPECT_EQ(Vector3(m[0]), Vector3(1, 0, 0));
}

TEST(InstancedFlockingFishTest, ATargetIsScatteredAroundTheFlockTargetWithinTheBand) {
    FishRig rig;
    // (u, v, w) of the unit ball: straight up at full radius.
    for (float v : {0.0f, 1.0f, 1.0f}) rig.random.PushFloat(v);
    // The scattered point would lie above the flock target at -10, so its height is cut to the
    // upper limit of -10.02. Sideways it stays at x 1.
    rig.container.SetFishedTargetPosition(Vector3(1, -10, 2), -30.0f, -10.02f, true);
    EXPECT_NEAR(rig.Logic().NextTargetPosition().y, -10.02f, 1e-5f);
    EXPECT_TRUE(rig.Logic().IsNextRunningFromEnemy());
    EXPECT_NEAR(rig.Logic().NextTargetPosition().x, 1.0f, 1e-5f);
}

// Growing and shrinking must keep fish, animators and property arrays the same size. The animator
// pointer of each fish is compared too, since a changed count could leave it on an old or foreign
// animator.
TEST(InstancedFlockingFishTest, CountChangesPairEachFishWithItsOwnAnimator) {
    FishRig rig(3);
    rig.container.TeleportFishesToPosition(Vector3(5, -10, 5));
    rig.container.ProcessEntities(0.0, 0.0f, false);
    rig.container.ChangeEntitiesCount(5);
    ASSERT_EQ(rig.container.FishCount(), 5);
    EXPECT_EQ(rig.container.AnimatorCount(), 5);
    EXPECT_EQ(rig.container.Count(), 5);
    EXPECT_EQ(rig.container.RealFishesCount(), 5);
    EXPECT_EQ(rig.container.PropertyArray(0).size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rig.container.FishAt(i).AnimatorWrapper().Animator(), &rig.container.AnimatorAt(i)) << i;
    // The new ones start round the first fish and play the default clip.
    const Vector3 first(rig.container.FishAt(0).TransformMatrix()[3]);
    // A scatter of up to 7 on three axes puts a new fish at most sqrt(3) * 7, about 12.1, from the
    // first.
    EXPECT_LE(glm::length(Vector3(rig.container.FishAt(4).TransformMatrix()[3]) - first),
              std::sqrt(3.0f) * 7.0f);
    EXPECT_EQ(rig.container.AnimatorAt(4).CurrentAnimIndex(), 0);
    rig.container.ChangeEntitiesCount(2);
    EXPECT_EQ(rig.container.FishCount(), 2);
    EXPECT_EQ(rig.container.AnimatorCount(), 2);
    EXPECT_EQ(rig.container.FishAt(1).AnimatorWrapper().Animator(), &rig.container.AnimatorAt(1));
}

TEST(InstancedFlockingFishTest, NoDrawWithoutInstancingWhileTheFishStillMove) {
    FishRig rig(4);
    rig.tw.world.Service<eng::GraphicsCapabilities>().supportsInstancing = false;
    // The rig's constructor has already prepared the container once. It is prepared again after
    // each change of the capability, so that the new value is taken up.
    rig.container.PostStartGame(&rig.settings, 1.0f);
    rig.container.TeleportFishesToPosition(Vector3(0.0f));
    rig.container.ForceProcessNextTarget();
    rig.Logic().SetSpeedForTest(1.0f);
    rig.tw.Frames(1);
    const Vector3 before(rig.container.FishAt(0).TransformMatrix()[3]);
    rig.container.PerFrameProcess(1.0, 0.1f, true);
    EXPECT_EQ(rig.tw.world.Service<eng::InstancedDrawQueue>().DrawsThisFrame(), 0);
    EXPECT_NE(Vector3(rig.container.FishAt(0).TransformMatrix()[3]), before);

    rig.tw.world.Service<eng::GraphicsCapabilities>().supportsInstancing = true;
    rig.container.PostStartGame(&rig.settings, 1.0f);
    rig.container.PerFrameProcess(1.1, 0.1f, true);
    ASSERT_EQ(rig.tw.world.Service<eng::InstancedDrawQueue>().DrawsThisFrame(), 1);
    // The four fish are one draw with four instances, not four draws.
    EXPECT_EQ(rig.tw.world.Service<eng::InstancedDrawQueue>().CurrentDraws()[0].count, 4);
}

// The tag decides and is compared with its case, so "player" is not the player. What is reported
// is the position of the object that came in.
TEST(InstancedFlockingPlayerCollisionCheckerTest, OnlyThePlayerAndBigFishAreReported) {
    testing_support::TestWorld tw;
    auto& checker =
        tw.world.CreateObject("Trigger").AddComponent<game::InstancedFlockingPlayerCollisionChecker>();
    std::vector<Vector3> reported;
    checker.SetCollisionAction([&](Vector3 p) { reported.push_back(p); });
    struct Case {
        const char* tag;
        bool reports;
    };
    const Case cases[] = {{"Player", true}, {"BigFish", true}, {"Untagged", false}, {"player", false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto& object = tw.world.CreateObject(c.tag);
        // Each object stands one further along x, so the reported position shows which of them it
        // came from.
        object.GetTransform().SetPosition(Vector3(x += 1.0f, 0, 0));
        auto& collider = object.AddComponent<eng::SphereCollider>();
        collider.SetTag(c.tag);
        const std::size_t before = reported.size();
        checker.OnTriggerEnter(collider);
        EXPECT_EQ(reported.size() - before, c.reports ? 1u : 0u);
        if (c.reports) {
            EXPECT_EQ(reported.back(), Vector3(x, 0, 0));
        }
    }
}

// Flocks

struct FlockRig {
    testing_support::TestWorld tw;
    Clips clips{tw};
    eng::ScriptedRandom random;
    Vector3 player{0.0f, -20.0f, 0.0f};
    float terrain = -100.0f;
    float surface = 0.0f;
    float multiplier = 1.0f;
    std::vector<Vector3> sounds;
    game::FishSwimSettings& settings = tw.world.CreateObject("Swim").AddComponent<game::FishSwimSettings>();
    game::FishFlocksSystem& system = tw.world.CreateObject("System").AddComponent<game::FishFlocksSystem>();
    eng::SceneObject& cameraObject = tw.world.CreateObject("Camera");
    std::vector<game::FishFlock*> flocks;
    bool withCamera = true;

    explicit FlockRig(int count = 1, int fish = 4) {
        for (int i = 0; i < count; ++i) {
            auto& object = tw.world.CreateObject("Flock" + std::to_string(i));
            // The first flock stands at (10, -15, 20), the second at (20, -15, 20). The first is
            // the scene offset that the distance test expects.
            object.GetTransform().SetPosition(Vector3(10.0f * static_cast<float>(i + 1), -15.0f, 20.0f));
            auto& flock = object.AddComponent<game::FishFlock>();
            auto& container = object.AddComponent<game::InstancedFishesContainer>();
            container.SetClips(clips.clips[0], clips.clips);
            container.SetMeshes(&clips.mesh, &clips.mesh);
            container.SetRandom(&random);
            container.SetDefaultFishesCount(fish);
            auto& target = tw.world.CreateObject("Target", &object);
            auto& end = tw.world.CreateObject("End", &object);
            flock.SetParts(&target, &end, &settings, &container, nullptr);
            flocks.push_back(&flock);
        }
        system.SetFlocks(flocks);
        game::FishFlockWorld world;
        world.playerPosition = [this] { return player; };
        world.underWaterDistanceView = [] { return 250.0f; };
        // Gives the band between ground and surface, each narrowed by the margin. When the water
        // is too shallow the ends cross: with ground at -8, surface 0 and a margin of 5 they are
        // -3 and -5, and both become -1.
        world.heightLimits = [this](Vector3, float margin, float& low, float& high) {
            low = terrain + margin;
            high = surface - margin;
            if (high < low) low = high = surface - 1.0f;
        };
        world.fishesCountMultiplier = [this] { return multiplier; };
        world.random = &random;
        // The first callback supplies no camera. The other one stores where a sound would play, so
        // tests can count the sounds.
        system.InitWith(
            std::move(world), [] { return nullptr; },
            [this](eng::AudioClip*, Vector3 p) { sounds.push_back(p); });
        system.PostInit();
    }
    // Prepares the flocks at once, without the system's routine that spreads this over frames.
    void Prepare() {
        tw.world.GetRandom();
        for (game::FishFlock* flock : flocks) flock->PostStartGame();
    }
    game::FishFlock& Flock(int i = 0) { return *flocks[static_cast<std::size_t>(i)]; }
};

// At 301 the flock is put 300 beyond the player, 301 + 300 = 601, at the height of its target. At
// 400 it lands at the player's x plus its offset, 400 + 10 = 410, with the height and depth of its
// place in the scene.
TEST(FishFlockTest, ThePlayerDistanceCheckWrapsTheFlockAheadOfThePlayer) {
    struct Case {
        const char* name;
        float distance;
        bool moved;
        Vector3 flockAt;
        bool lod;
    };
    const Case cases[] = {
        // Just past view + radius (300): onto the 300 circle on the side the player swims to.
        {"301 onto the circle", 301.0f, true, {601.0f, -30.0f, 0.0f}, true},
        // Far past it: to the player plus the flock's scene offset.
        {"400 to the offset", 400.0f, true, {410.0f, -15.0f, 20.0f}, true},
        {"at the target", 0.0f, false, {0, 0, 0}, false},
        {"beyond the detail distance", 190.0f, false, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlockRig rig;
        rig.Prepare();
        game::FishFlock& flock = rig.Flock();
        // With the target at x 0, the player's x is the horizontal distance between them.
        flock.SetTargetPositionForTest(Vector3(0.0f, -30.0f, 0.0f));
        rig.player = Vector3(c.distance, -50.0f, 0.0f);
        const Vector3 before = flock.Object().GetTransform().Position();
        // A step of zero time, so a changed position comes from the distance check and not from
        // swimming.
        flock.PerFrameProcess(1.0, 0.0f, eng::Frustum(glm::mat4(1.0f)), 0);
        const Vector3 after = flock.Object().GetTransform().Position();
        if (c.moved) {
            EXPECT_NEAR(after.x, c.flockAt.x, 1e-3f);
            EXPECT_NEAR(after.y, c.flockAt.y, 1e-3f);
            EXPECT_NEAR(after.z, c.flockAt.z, 1e-3f);
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(flock.Container()->UseLod(), c.lod);
    }
}

TEST(FishFlockTest, ShallowWaterPutsTargetsOneBelowTheSurface) {
    FlockRig rig;
    // Must be set before preparing, because the first targets are chosen there.
    rig.terrain = -8.0f;
    rig.Prepare();
    EXPECT_FLOAT_EQ(rig.Flock().TargetPosition().y, -1.0f);
    EXPECT_FLOAT_EQ(rig.Flock().TargetEndPosition().y, -1.0f);
    rig.Flock().PerSecProcess();
    EXPECT_FLOAT_EQ(rig.Flock().TargetPosition().y, -1.0f);
    // The fish get their own scattered targets, which have to obey the same collapsed band.
    EXPECT_FLOAT_EQ(rig.Flock().Container()->FishAt(0).Logic().NextTargetPosition().y, -1.0f);
}

TEST(FishFlockTest, AContactStartsAFourSecondFlightThatAnotherContactRestarts) {
    FlockRig rig;
    rig.Prepare();
    game::FishFlock& flock = rig.Flock();
    flock.SetTargetPositionForTest(Vector3(0, -30, 0));
    // The contact is one unit to the -X side of the target, so the direction away from it is +X.
    flock.OnPlayerCollision(Vector3(-1, -30, 0));
    EXPECT_TRUE(flock.IsRunningFromEnemy());
    EXPECT_FLOAT_EQ(flock.RunningFromEnemyTimer(), 4.0f);
    // Away from the player: 50 ahead along +X, within a third of that.
    EXPECT_GT(flock.TargetPosition().x, 50.0f - 50.0f / 3.0f - 1e-3f);
    // Start and end of the target's path are the same point, so the target does not drift during
    // the flight.
    EXPECT_EQ(flock.TargetPosition(), flock.TargetEndPosition());
    EXPECT_FLOAT_EQ(flock.Container()->FishAt(0).Logic().Speed(), rig.settings.RunAcceleration);
    ASSERT_EQ(rig.sounds.size(), 1u);
    rig.player = flock.TargetPosition();
    flock.PerSecProcess();
    flock.PerSecProcess();
    EXPECT_FLOAT_EQ(flock.RunningFromEnemyTimer(), 2.0f);
    flock.OnPlayerCollision(flock.TargetPosition() - Vector3(1, 0, 0));
    // The second contact sets the timer back to 4 instead of adding 4 to the 2 that were left.
    EXPECT_FLOAT_EQ(flock.RunningFromEnemyTimer(), 4.0f);
    // Three seconds leave 1 on the timer and the school still flees; the fourth ends the flight.
    for (int i = 0; i < 3; ++i) flock.PerSecProcess();
    EXPECT_TRUE(flock.IsRunningFromEnemy());
    flock.PerSecProcess();
    EXPECT_FALSE(flock.IsRunningFromEnemy());
}

TEST(FishFlockTest, AFlockOutsideTheFrustumMovesItsFishButDrawsNothing) {
    FlockRig rig;
    rig.Prepare();
    rig.system.SetActivity(true);
    game::FishFlock& flock = rig.Flock();
    game::InstancedFishesContainer& container = *flock.Container();
    container.FishAt(0).Logic().SetSpeedForTest(2.0f);
    rig.tw.Frames(1);
    // A step of zero time before the position is read, so the difference checked below comes from
    // the step of 0.1.
    container.ProcessEntities(0.0, 0.0f, false);
    const Vector3 before = container.GetFirstFishPosition();
    // No camera: nothing is in view.
    rig.system.PerFrameProcess(1.0, 0.1f);
    EXPECT_FALSE(flock.WasOnScreen());
    EXPECT_NE(container.GetFirstFishPosition(), before);
    EXPECT_EQ(rig.tw.world.Service<eng::InstancedDrawQueue>().DrawsThisFrame(), 0);
    // The animator has no clip or has not ticked at 1.0: fish out of view move on while their
    // animation is not advanced.
    EXPECT_FALSE(container.AnimatorAt(0).CurrentAnimation() && container.AnimatorAt(0).NextTick() > 1.0f);

    const glm::mat4 lookingAt = glm::mat4(1.0f);
    // An identity matrix puts the side planes one unit from the origin, so the flock around (10,
    // -15, 20) is outside this frustum as well.
    const eng::Frustum everything(lookingAt);
    flock.PerFrameProcess(1.1, 0.1f, everything, 0);
    EXPECT_FALSE(flock.WasOnScreen());
}

// The count is the flock's own 100 times the multiplier, so 0.45 gives 45 and 3 gives 300. Zero is
// allowed: the flock stays, has no fish and counts as not on screen.
TEST(FishFlockTest, QualityChangesTheCountAndAFlockOfNoneShowsNothing) {
    FlockRig rig(1, 100);
    rig.multiplier = 0.2f;
    rig.Prepare();
    EXPECT_EQ(rig.Flock().Container()->FishCount(), 20);
    struct Case {
        float multiplier;
        int count;
    };
    for (const Case& c : {Case{0.45f, 45}, Case{1.4f, 140}, Case{3.0f, 300}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.count);
        // A new multiplier has no effect by itself; the flocks read it when the quality change is
        // announced.
        rig.multiplier = c.multiplier;
        rig.system.OnGeneralQualityChanged();
        EXPECT_EQ(rig.Flock().Container()->FishCount(), c.count);
        EXPECT_EQ(rig.Flock().Container()->AnimatorCount(), c.count);
    }
    rig.system.SetActivity(true);
    rig.tw.Frames(1);
    rig.system.PerFrameProcess(1.0, 0.1f);
    EXPECT_FALSE(rig.Flock().WasOnScreen());
    // Grown from none, the fish start round the flock's target.
    rig.multiplier = 0.2f;
    rig.system.OnGeneralQualityChanged();
    const Vector3 fish(rig.Flock().Container()->FishAt(0).TransformMatrix()[3]);
    // With no first fish to gather round, the flock target takes its place. The bound is again 7
    // on each of three axes, plus a little for rounding.
    EXPECT_LE(glm::length(fish - rig.Flock().TargetPosition()), std::sqrt(3.0f) * 7.0f + 1e-3f);
}

TEST(FishFlocksSystemTest, ActivityReachesTheFlocksOnlyWhenItChanges) {
    FlockRig rig(2);
    rig.Prepare();
    // Preparing a flock leaves it inactive; it appears when the system's activity is switched on.
    EXPECT_FALSE(rig.Flock(0).Object().ActiveSelf());
    rig.system.SetActivity(true);
    EXPECT_TRUE(rig.Flock(0).IsVisible());
    EXPECT_TRUE(rig.Flock(1).Object().ActiveSelf());
    // The timer stands for the tick as a whole: it moves when a second reaches the flock and keeps
    // its value when none does.
    const float timer = rig.Flock(0).ChangeTargetPositionTimer();
    rig.system.PerSecondProcess();
    EXPECT_NE(rig.Flock(0).ChangeTargetPositionTimer(), timer);
    rig.system.SetActivity(false);
    EXPECT_FALSE(rig.Flock(1).Object().ActiveSelf());
    // Inactive, the ticks reach no flock.
    const float kept = rig.Flock(0).ChangeTargetPositionTimer();
    rig.system.PerSecondProcess();
    EXPECT_EQ(rig.Flock(0).ChangeTargetPositionTimer(), kept);
}

TEST(FishFlocksSystemTest, PostStartGamePreparesOneFlockPerFrame) {
    FlockRig rig(3);
    rig.system.StartRoutine(rig.system.PostStartGame());
    // The first flock in the frame the routine starts, then one a frame.
    std::vector<int> prepared{rig.system.PreparedFlocks()};
    for (int i = 0; i < 4; ++i) {
        rig.tw.Frames(1);
        prepared.push_back(rig.system.PreparedFlocks());
    }
    // One at the start, then two and three; the further frames find no flock left and the number
    // stays.
    EXPECT_EQ(prepared, (std::vector<int>{1, 2, 3, 3, 3}));
    EXPECT_EQ(rig.Flock(2).Container()->FishCount(), 4);
}

}  // namespace
}  // namespace fish_flocks_test
