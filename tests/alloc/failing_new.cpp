// The program's allocation, with a switch that makes one chosen allocation
// fail. On Windows only the code linked into the program (the product, the
// tests) allocates through it; on the host every library of the process does.
#include "alloc/failing_new.hpp"

#include <cstdlib>
#include <new>

namespace {
long countdown = 0;  // 0: never fail
}

namespace kortest {

void failAllocation(long nth) { countdown = nth; }

bool allocationFailed() { return countdown < 0; }

}  // namespace kortest

void* operator new(std::size_t size)
{
    if (countdown > 0 && --countdown == 0) {
        countdown = -1;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
