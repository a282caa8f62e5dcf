// SHA-256 of a stream of bytes, for files that must notice when they were cut or changed
// (recordings end with the digest of their lines).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    void Update(std::string_view bytes);
    // The digest of everything so far as 64 lower-case hex digits; the object stays usable.
    std::string Hex() const;

private:
    void Block(const uint8_t* block);

    std::array<uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<uint8_t, 64> pending_{};
    size_t pendingSize_ = 0;
    uint64_t length_ = 0;  // bytes seen
};

}  // namespace engine
