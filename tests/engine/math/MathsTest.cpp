/*
 * Pins down the edge behaviour of the maths helpers: clamping, exact arrival, degenerate input,
 * rounding, angle wrapping, number formatting and seeded randomness. Helpers that move a value in
 * steps are called in loops that feed each result back in, with a cap on the rounds so that a
 * value that never arrives fails the test instead of hanging it. Two tests touch state shared by
 * the whole process, the C locale and the shared random source; the first restores it, the second
 * seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/math/Random.h"

namespace sv {
namespace {

TEST(Maths, LerpAndInverseLerpClamp) {
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(InverseLerp(3.0f, 3.0f, 3.0f), 0.0f) << "equal ends give 0";
    // (2.5 - 10) / (0 - 10) = 0.75: the signs cancel, so ends given high to low need no swap.
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 0.0f, 2.5f), 0.75f) << "reversed ends";
    EXPECT_FLOAT_EQ(InverseLerp(0.0f, 10.0f, 20.0f), 1.0f);
    EXPECT_EQ(Lerp(glm::vec3(0), glm::vec3(2), 3.0f), glm::vec3(2));
}

TEST(Maths, MoveTowardsLandsExactlyOnTheTarget) {
    float x = 0.0f;
    int steps = 0;
    // Comparing floats with != is deliberate: twelve steps reach about 1.2, and the thirteenth
    // must return the target itself rather than a sum close to it.
    while (x != 1.3f && steps < 1000) {
        x = MoveTowards(x, 1.3f, 0.1f);
        ++steps;
    }
    EXPECT_EQ(x, 1.3f);
    EXPECT_EQ(steps, 13);
    EXPECT_EQ(MoveTowards(5.0f, -1.0f, 2.0f), 3.0f);

    float angle = 350.0f;
    // The way is 30 degrees, so the fifth call arrives. The result has to be 20 itself, not the
    // equivalent 380, or the comparison would never match.
    for (int i = 0; i < 100 && angle != 20.0f; ++i) angle = MoveTowardsAngle(angle, 20.0f, 7.0f);
    EXPECT_EQ(angle, 20.0f) << "across 360, the short way";

    glm::vec3 p(0.0f);
    for (int i = 0; i < 100 && p != glm::vec3(3, 4, 0); ++i) p = MoveTowards(p, glm::vec3(3, 4, 0), 0.3f);
    EXPECT_EQ(p, glm::vec3(3, 4, 0));
}

TEST(Maths, RotateTowardsLandsEvenInTinySteps) {
    glm::quat from = EulerToQuat({0, 0, 0});
    glm::quat to = EulerToQuat({0, 0.5f, 0});
    glm::quat q = from;
    int steps = 0;
    while (q != to && steps < 1000) {
        q = RotateTowards(q, to, 0.005f);
        ++steps;
    }
    EXPECT_EQ(q, to);
    EXPECT_NEAR(steps, 100, 2) << "each step turns by the step";
    EXPECT_NEAR(Angle(from, RotateTowards(from, EulerToQuat({0, 90, 0}), 30.0f)), 30.0f, 1e-3f);
    // The cosine of half this angle differs from 1 by about 4e-11, which a float cannot hold, so
    // an angle taken from the dot product alone would read 0. The tiny steps above meet the same
    // limit.
    EXPECT_NEAR(Angle(from, EulerToQuat({0, 0.001f, 0})), 0.001f, 1e-5f) << "tiny angles stay accurate";
}

TEST(Maths, EulerConventions) {
    // Positive pitch puts the nose down; yaw 90 looks along +x (left-handed, +y up, +z forward).
    glm::vec3 nose = EulerToQuat({30, 0, 0}) * glm::vec3(0, 0, 1);
    EXPECT_LT(nose.y, 0.0f);
    glm::vec3 right = EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(right.x, 1.0f, 1e-6f);
    // Applied z, then x, then y; read back in [0, 360).
    glm::vec3 e = QuatToEuler(EulerToQuat({-20, 370, 45}));
    EXPECT_NEAR(e.x, 340.0f, 1e-3f);
    EXPECT_NEAR(e.y, 10.0f, 1e-3f);
    EXPECT_NEAR(e.z, 45.0f, 1e-3f);
    // The rightmost factor acts first: 10 degrees about z, then 20 about x, then 90 about y.
    glm::quat zxy = AngleAxis(90, {0, 1, 0}) * AngleAxis(20, {1, 0, 0}) * AngleAxis(10, {0, 0, 1});
    EXPECT_NEAR(Angle(zxy, EulerToQuat({20, 90, 10})), 0.0f, 1e-3f);
}

TEST(Maths, NormalisingZeroGivesZero) {
    EXPECT_EQ(Normalized(glm::vec3(0)), glm::vec3(0));
    EXPECT_EQ(Normalized(glm::vec2(0)), glm::vec2(0));
    EXPECT_FLOAT_EQ(glm::length(Normalized(glm::vec3(0, 3, 4))), 1.0f);
    EXPECT_EQ(Angle(glm::vec3(0), glm::vec3(1, 0, 0)), 0.0f);
    EXPECT_EQ(FromToRotation(glm::vec3(0), glm::vec3(1, 0, 0)), glm::quat(1, 0, 0, 0));
    // Opposite directions have a zero cross product and so no single turning axis. Any
    // perpendicular axis will do, which is why only z is checked.
    glm::vec3 flipped = FromToRotation({0, 0, 1}, {0, 0, -1}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(flipped.z, -1.0f, 1e-5f);
}

TEST(Maths, SmoothDampIsSafeAtZeroTimeAndReachesTheTarget) {
    float velocity = 3.0f;
    // With no time passed, both the value and the velocity must come back unchanged; a division by
    // the time step would give NaN.
    EXPECT_EQ(SmoothDamp(1.0f, 5.0f, velocity, 0.3f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    glm::vec3 v(0);
    EXPECT_EQ(SmoothDamp(glm::vec3(1), glm::vec3(5), v, 0.3f, 0.0f), glm::vec3(1));
    EXPECT_FALSE(std::isnan(v.x));

    float x = 0.0f;
    // SmoothDamp carries its state between calls in this variable, so the 3 left from above must
    // be cleared first.
    velocity = 0.0f;
    for (int i = 0; i < 120; ++i) {
        float next = SmoothDamp(x, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        EXPECT_LE(next, 10.0f) << "never overshoots";
        EXPECT_GE(next, x);
        x = next;
    }
    EXPECT_NEAR(x, 10.0f, 0.01f);
}

TEST(Maths, HalvesRoundToEven) {
    // A tie goes to the even neighbour on either side of zero: 2.5 gives 2, but 3.5 gives 4.
    const std::pair<float, int> cases[] = {{2.5f, 2},  {3.5f, 4},  {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0},
                                           {1.49f, 1}, {1.51f, 2}, {-0.6f, -1}, {7.0f, 7}};
    for (auto [value, expected] : cases) EXPECT_EQ(RoundToInt(value), expected) << value;
}

TEST(Maths, ApproximatelyAndAngles) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    // However small the other value, it does not count as equal to zero at this size.
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Repeat(-1.0f, 360.0f), 359.0f);
    // Up to 2 and back down again: 3 is one past the turn, so 2 - 1 = 1.
    EXPECT_FLOAT_EQ(PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f) << "clockwise from above";
}

TEST(Maths, NumbersPrintAlikeInEveryLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    std::string saved = previous ? previous : "C";
    bool commaLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    EXPECT_EQ(FormatNumber(1234.5678, 2), "1234.57");
    // 0.25 is exact in binary, so this is a true tie and goes to the even digit 2.
    EXPECT_EQ(FormatNumber(-0.25, 1), "-0.2") << "halves to even";
    EXPECT_EQ(FormatNumber(3.0, 0), "3");
    std::setlocale(LC_ALL, saved.c_str());
    if (!commaLocale) GTEST_LOG_(INFO) << "no comma locale installed; checked in the C locale only";
}

TEST(Maths, RandomIsSeededAndKeepsItsRanges) {
    Random::Seed(42);
    float a = Random::Value();
    int b = Random::Range(0, 10);
    Random::Seed(42);
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 10), b);
    // The upper end of an integer range is excluded, so 5 to 5 is empty; an empty or reversed
    // range gives its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        sawMin |= n == -2;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin);
}

TEST(Maths, AStreamOfItsOwnIgnoresDrawsFromTheSharedSource) {
    RandomStream quiet(7);
    RandomStream busy(7);
    for (int i = 0; i < 100; ++i) {
        float expected = quiet.Value();
        // Between 0 and 2 shared draws fall between the paired ones, so a stream leaning on the
        // shared source would drift out of step.
        for (int j = 0; j < i % 3; ++j) Random::Value();
        ASSERT_EQ(busy.Value(), expected) << i;
    }
    busy.Seed(7);
    EXPECT_EQ(busy.Range(0, 1000), RandomStream(7).Range(0, 1000)) << "seeding again starts the sequence over";
}

}  // namespace
}  // namespace sv
