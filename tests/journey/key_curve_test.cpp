/*
 * Checks that KeyCurve runs straight between its keys, holds the end values outside them, gives 0
 * without keys, and refuses JSON that is a bare number or whose keys fall in x.
 */
#include "journey/key_curve.hpp"

#include <gtest/gtest.h>

namespace Tollerby {
namespace {

TEST(KeyCurveTest, StraightLinesBetweenKeysAndFlatBeyond) {
    const KeyCurve c{{{6, 8}, {14, 11}, {24, 16}}};
    // At 10, half way from 6 to 14, the value is 8 + 0.5 * 3 = 9.5; at 19 it is 11 + 0.5 * 5 =
    // 13.5.
    const struct {
        float x, y;
    } cases[] = {{-5, 8}, {6, 8}, {10, 9.5f}, {14, 11}, {19, 13.5f}, {24, 16}, {100, 16}};
    for (const auto& k : cases) EXPECT_FLOAT_EQ(c.Evaluate(k.x), k.y) << "at " << k.x;
    EXPECT_EQ(KeyCurve{}.Evaluate(3), 0.0f);
}

TEST(KeyCurveTest, KeysOutOfOrderAreRefused) {
    engine::FieldContext ctx;
    std::string err;
    KeyCurve c;
    EXPECT_TRUE(engine::FieldCodec<KeyCurve>::Read(engine::Json::parse("[[0, 1], [2, 3]]"), c, ctx, err));
    EXPECT_FALSE(engine::FieldCodec<KeyCurve>::Read(engine::Json::parse("[[2, 1], [0, 3]]"), c, ctx, err));
    EXPECT_NE(err.find("rise in x"), std::string::npos);
    EXPECT_FALSE(engine::FieldCodec<KeyCurve>::Read(engine::Json::parse("7"), c, ctx, err));
}

}  // namespace
}  // namespace Tollerby
