// Reading compiled resource files: a null entry, then one entry per resource.
#include "resfile.hpp"
#include "hostwin_private.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace hostwin {

namespace {

// Turns the bytes of a compiled resource file into a list of resources. For each entry,
// readResources reads the two sizes with one Reader, then the header fields with a second one that
// ends where the data begins, so a damaged key cannot run on into the data. Entries gather in a
// local list and reach the caller's list only once the last has parsed. A Reader keeps fAt at or
// below fEnd, and its reads return false rather than pass the end.
class Reader {
public:
    Reader(const BYTE* bytes, std::size_t begin, std::size_t end) : fBytes(bytes), fAt(begin), fEnd(end) {}

    bool word(WORD& value)
    {
        // The subtraction is unsigned, so it relies on fAt never exceeding fEnd.
        if (fEnd - fAt < 2)
            return false;
        value = static_cast<WORD>(fBytes[fAt] | (fBytes[fAt + 1] << 8));
        fAt += 2;
        return true;
    }

    bool dword(DWORD& value)
    {
        WORD low = 0;
        WORD high = 0;
        if (!word(low) || !word(high))
            return false;
        value = low | (static_cast<DWORD>(high) << 16);
        return true;
    }

    // Either 0xFFFF and an id, or a zero-terminated UTF-16LE string.
    bool key(ResourceKey& key)
    {
        WORD first = 0;
        if (!word(first))
            return false;
        if (first == 0xFFFF) {
            key.isId = true;
            key.name.clear();
            return word(key.id);
        }
        key.isId = false;
        key.id = 0;
        key.name.clear();
        // The word already read is the first character, or zero for an empty name. A unit of 0x80
        // or more becomes one '?', so a surrogate pair gives two.
        for (WORD c = first; c != 0;) {
            key.name += c < 0x80 ? static_cast<char>(c) : '?';
            if (!word(c))
                return false;
        }
        key.name = upperName(key.name);
        return true;
    }

    bool align()
    {
        // Rounds the offset in the whole buffer, not in the header: 30 becomes 32, and 32 stays.
        std::size_t aligned = (fAt + 3) & ~std::size_t(3);
        if (aligned > fEnd)
            return false;
        fAt = aligned;
        return true;
    }

private:
    const BYTE* fBytes;
    std::size_t fAt;
    std::size_t fEnd;
};

}  // namespace

bool readResourceFile(const char* path, Resources& resources)
{
    if (!path)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return false;
    return readResources(bytes.data(), bytes.size(), resources);
}

bool readResources(const BYTE* bytes, std::size_t size, Resources& resources)
{
    if (!bytes)
        return false;
    Resources found;
    std::size_t at = 0;
    bool first = true;
    while (at < size) {
        Reader sizes(bytes, at, size);
        DWORD dataSize = 0;
        DWORD headerSize = 0;
        if (!sizes.dword(dataSize) || !sizes.dword(headerSize))
            return false;
        // Added in 64 bits, so that sizes near 4 GB cannot wrap round and pass the check against
        // size where size_t has 32 bits.
        const std::uint64_t dataBegin = static_cast<std::uint64_t>(at) + headerSize;
        const std::uint64_t dataEnd = dataBegin + dataSize;
        if (headerSize < 8 || dataEnd > size)
            return false;

        auto resource = std::make_unique<Resource>();
        Reader header(bytes, at + 8, static_cast<std::size_t>(dataBegin));
        DWORD dataVersion = 0;
        DWORD version = 0;
        DWORD characteristics = 0;
        WORD memoryFlags = 0;
        if (!header.key(resource->type) || !header.key(resource->name) || !header.align() ||
            !header.dword(dataVersion) || !header.word(memoryFlags) || !header.word(resource->language) ||
            !header.dword(version) || !header.dword(characteristics))
            return false;

        // The null entry that opens every file is what tells a .res from any other file.
        if (first) {
            // 32 is 8 bytes of sizes, two id keys of 4 bytes each and 16 bytes of fixed fields.
            if (dataSize != 0 || headerSize != 32 || !resource->type.isId || resource->type.id != 0 ||
                !resource->name.isId || resource->name.id != 0)
                return false;
            first = false;
        } else {
            resource->size = dataSize;
            resource->data.assign(bytes + dataBegin, bytes + dataEnd);
            // An empty resource keeps size 0 but gets one zero byte of data.
            resource->data.resize(dataSize == 0 ? 1 : dataSize);
            found.push_back(std::move(resource));
        }
        // Entries start on DWORD boundaries; the last one's padding may be missing.
        at = static_cast<std::size_t>((dataEnd + 3) & ~std::uint64_t(3));
    }
    if (first)
        return false;
    for (auto& resource : found)
        resources.push_back(std::move(resource));
    return true;
}

}  // namespace hostwin
