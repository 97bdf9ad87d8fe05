/*
 * Encodes bytes to Base64 text and decodes them again, through both the string and the byte
 * decoder. Known pairs fix the alphabet and padding, a growing buffer covers lengths and byte
 * values, and a list of bad texts must give nullopt instead of a partial result.
 */
#include "engine/core/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64Test, EncodesTheStandardVectors) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    // The last pair reaches the two symbols that are not letters or digits: FB FF BF splits into
    // the six-bit groups 62, 63, 62, 63, which are + / + /.
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"},
                          {"\xFB\xFF\xBF", "+/+/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(eng::Base64Encode(std::string_view(c.bytes)), c.text);
        EXPECT_EQ(eng::Base64Decode(c.text), std::string(c.bytes));
    }
}

TEST(Base64Test, EveryLengthAndByteRoundTrips) {
    std::string bytes;
    for (int length = 0; length < 300; ++length) {
        SCOPED_TRACE(length);
        const std::string text = eng::Base64Encode(bytes);
        ASSERT_EQ(text.size(), eng::Base64EncodedSize(bytes.size()));
        ASSERT_EQ(eng::Base64Decode(text), bytes);
        const auto raw = eng::Base64DecodeBytes(text);
        ASSERT_TRUE(raw.has_value());
        ASSERT_EQ(std::string(raw->begin(), raw->end()), bytes);
        // 151 is odd, so 256 steps in a row give all 256 byte values. Appending at the end makes
        // each pass test exactly `length` bytes, from 0 to 299.
        bytes.push_back(static_cast<char>((length * 151 + 7) & 0xFF));
    }
}

TEST(Base64Test, RejectsTextThatIsNotCanonicalBase64) {
    // In "Zh==" the h is 100001 in binary, and its low four bits, which no byte uses, must be
    // zero. The case with an explicit length of 4 keeps its null character, where a plain literal
    // would stop short.
    const std::string cases[] = {
        "Zg=",           // length not a multiple of four
        "Zg",            // padding missing
        "Zg==Zg==",      // padding inside
        "Z===",          // too much padding
        "====",          //
        "Zh==",          // unused bits set
        "Zm9=",          //
        "Zm9v\n",        // white space
        "Zm 9v",         //
        "Zm-v",          // URL-safe alphabet
        "Zm_v",          //
        "Zm9v\xC3\xA9",  // beyond ASCII
        std::string("Zm9\0", 4),
        "Zm9vYmFyZm9vYmFy!mFy",  // bad character after the fast loop's stride
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(eng::Base64Decode(text), std::nullopt);
        EXPECT_EQ(eng::Base64DecodeBytes(text), std::nullopt);
    }
}

}  // namespace
