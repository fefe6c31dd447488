// Reads a fuzz input from the front, little-endian, answering zeros once it
// is used up, so that the seed files can be written by hand or by a short
// script (fuzz/make_seeds.py).
#ifndef KORFUZZ_INPUT_HPP
#define KORFUZZ_INPUT_HPP

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace korfuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : fData(data), fSize(size), fAt(0) {}

    std::uint8_t byte() { return fAt < fSize ? fData[fAt++] : 0; }
    std::uint16_t word()
    {
        std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    std::uint32_t dword()
    {
        std::uint32_t low = word();
        return low | (static_cast<std::uint32_t>(word()) << 16);
    }
    // Up to count bytes, fewer when the input ends first.
    std::vector<std::uint8_t> bytes(std::size_t count)
    {
        if (count > fSize - fAt)
            count = fSize - fAt;
        std::vector<std::uint8_t> taken(fData + fAt, fData + fAt + count);
        fAt += count;
        return taken;
    }
    bool empty() const { return fAt >= fSize; }

private:
    const std::uint8_t* fData;
    std::size_t fSize;
    std::size_t fAt;
};

// A broken property: says which, then stops the fuzzer with a crash.
[[noreturn]] inline void broken(const char* what)
{
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what)
{
    if (!holds)
        broken(what);
}

}  // namespace korfuzz

#endif
