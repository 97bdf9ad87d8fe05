/*
 * Checks turning towards a direction, stepping between two rotations and measuring angles, in
 * degrees and with +Z as forward and +Y as up. Results are compared with tolerances, since they
 * come from float trigonometry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Rotation.h"

namespace rotation_test {
namespace {

void ExpectNear(eng::Vector3 a, eng::Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Rotation, LookRotationTurnsForwardOntoTheDirectionWithUpKeptUp) {
    const std::vector<eng::Vector3> directions = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0},
                                                  {1, 1, 1}, {0.3f, -0.8f, 0.2f}, {0, 1, 0}, {0, -1, 0}};
    for (eng::Vector3 direction : directions) {
        SCOPED_TRACE(::testing::Message() << direction.x << "," << direction.y << "," << direction.z);
        const glm::quat r = eng::LookRotation(direction);
        ExpectNear(r * eng::Vector3(0, 0, 1), glm::normalize(direction));
        const eng::Vector3 up = r * eng::Vector3(0, 1, 0);
        // Close to straight up or down there is no clear up side, so those directions check
        // forward alone. (1,1,1) still takes part: 1 is less than 1.73 * 0.99.
        if (std::abs(direction.y) < glm::length(direction) * 0.99f) {
            EXPECT_GT(up.y, 0.0f) << "no roll onto the back";
            // Left-handed, Y up: the right axis is up x forward.
            ExpectNear(r * eng::Vector3(1, 0, 0), glm::normalize(glm::cross(eng::Vector3(0, 1, 0), direction)));
        }
    }
    // A zero vector has no direction; the result is the identity, whose w is 1.
    const glm::quat none = eng::LookRotation(eng::Vector3(0.0f));
    EXPECT_FLOAT_EQ(none.w, 1.0f);
}

TEST(Rotation, RotateTowardsStepsAtMostTheGivenDegrees) {
    const glm::quat from = eng::LookRotation({0, 0, 1});
    const glm::quat to = eng::LookRotation({1, 0, 0});
    EXPECT_NEAR(eng::Angle(from, to), 90.0f, 1e-3f);
    struct Case {
        float step;
        float left;
    };
    // The rotations lie 90 degrees apart, so a step of 10 leaves 80, and a step of 500 stops at
    // the target instead of passing it.
    for (const Case c : {Case{10.0f, 80.0f}, Case{45.0f, 45.0f}, Case{90.0f, 0.0f}, Case{500.0f, 0.0f}}) {
        SCOPED_TRACE(c.step);
        EXPECT_NEAR(eng::Angle(eng::RotateTowards(from, to, c.step), to), c.left, 1e-2f);
    }
}

TEST(Rotation, AngleBetweenDirections) {
    EXPECT_NEAR(eng::Angle(eng::Vector3(0, 0, 1), eng::Vector3(1, 0, 1)), 45.0f, 1e-3f);
    // The inputs need not have unit length. With a zero vector, as on the next line, the angle is
    // 0 and not NaN.
    EXPECT_NEAR(eng::Angle(eng::Vector3(0, 0, 1), eng::Vector3(0, 0, -3)), 180.0f, 1e-3f);
    EXPECT_FLOAT_EQ(eng::Angle(eng::Vector3(0.0f), eng::Vector3(1, 0, 0)), 0.0f);
}

}  // namespace
}  // namespace rotation_test
