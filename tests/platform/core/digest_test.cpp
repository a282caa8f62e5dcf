// SHA-256 against the published test vectors, including the lengths where the padding
// spills into a second block.
#include "platform/core/digest.h"

#include <gtest/gtest.h>

namespace {

std::string Of(const std::string& text) {
    engine::Sha256 d;
    d.Update(text);
    return d.Hex();
}

TEST(Sha256, MatchesTheStandardsTestVectors) {
    EXPECT_EQ(Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Of(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, GivesTheSameDigestWhateverPiecesTheBytesComeIn) {
    const std::string text(200, 'x');
    engine::Sha256 pieces;
    for (size_t at = 0; at < text.size(); at += 7) pieces.Update(text.substr(at, 7));
    EXPECT_EQ(pieces.Hex(), Of(text));
    // Reading the digest leaves the stream going.
    pieces.Update("y");
    EXPECT_EQ(pieces.Hex(), Of(text + "y"));
}

}  // namespace
