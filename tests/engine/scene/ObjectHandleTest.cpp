/*
 * Checks when handles to scene objects and components stop giving out their pointer: as soon as
 * destruction is asked for, even through a parent, and still after the object is gone. The handles
 * are made while the target lives and read again after each step.
 */
#include "engine/scene/ObjectHandle.h"

#include <gtest/gtest.h>

#include "engine/scene/Component.h"
#include "tests/support/TestWorld.h"

namespace {

class Marker : public eng::Component {
    ENG_COMPONENT("Marker")
};

TEST(ObjectHandleTest, AHandleReadsNullOnceItsObjectIsAskedToGoOrIsGone) {
    testing_support::TestWorld tw;
    eng::SceneObject& parent = tw.world.CreateObject("Parent");
    eng::SceneObject& child = tw.world.CreateObject("Child", &parent);
    Marker& marker = child.AddComponent<Marker>();
    const eng::ObjectHandle handle(&child);
    const eng::ObjectHandle copy = handle;
    const eng::ComponentHandle<Marker> component(&marker);
    EXPECT_EQ(handle.Get(), &child);
    EXPECT_EQ(component.Get(), &marker);
    EXPECT_TRUE(handle.Refers(&child));

    // Destroying the parent takes the child with it: asked for now, gone at the end of the frame.
    tw.world.Destroy(&parent);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(component.Get(), nullptr);
    tw.world.EndOfFrame();
    EXPECT_EQ(handle.Get(), nullptr);
    // IsSet still answers true, which tells a handle whose target has gone from one that never had
    // a target.
    EXPECT_TRUE(handle.IsSet());
    // Raw gives the stored address without the check Get makes. By now it may be compared but not
    // dereferenced.
    EXPECT_EQ(component.Raw(), &marker);

    const eng::ObjectHandle none;
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_FALSE(none.IsSet());
    EXPECT_EQ(eng::ObjectHandle(nullptr).Get(), nullptr);
}

TEST(ObjectHandleTest, AnObjectDestroyedAtOnceClearsItsHandles) {
    testing_support::TestWorld tw;
    eng::SceneObject& object = tw.world.CreateObject("Object");
    const eng::ObjectHandle handle(&object);
    tw.world.DestroyImmediate(&object);
    EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
