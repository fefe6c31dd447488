// Compiled Win32 resource files (.res), the form our modules' resources take.
#ifndef KOR_RESFILE_HPP
#define KOR_RESFILE_HPP

#include "hostwin.hpp"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace hostwin {

// A resource's type or name: an integer id or an upper-cased ASCII string.
struct ResourceKey {
    bool isId;
    WORD id;
    std::string name;
};

// The order of the modules' resource indexes: names before ids.
inline bool operator<(const ResourceKey& a, const ResourceKey& b)
{
    return std::tie(a.isId, a.id, a.name) < std::tie(b.isId, b.id, b.name);
}

struct Resource {
    ResourceKey type;
    ResourceKey name;
    WORD language;
    std::vector<BYTE> data;  // never empty, so that its address is never null
    DWORD size;
};

typedef std::vector<std::unique_ptr<Resource>> Resources;

// Reads a host file; false, with nothing added, unless all of it is well formed.
bool readResourceFile(const char* path, Resources& resources);
// The same for the bytes of a compiled resource file held in memory.
bool readResources(const BYTE* bytes, std::size_t size, Resources& resources);

}  // namespace hostwin

#endif
