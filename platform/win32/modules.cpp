// Modules with Windows-form file names, their resources, and the host's
// controls over them.
#include "hostcontrol.hpp"
#include "hostwin_private.hpp"
#include "resfile.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

using hostwin::fail;
using hostwin::Resource;
using hostwin::ResourceKey;
using hostwin::StateGuard;

namespace {

// A module's resources by type and name, as they are added: the first of a
// type and name is the one found.
typedef std::map<std::pair<ResourceKey, ResourceKey>, const Resource*> ResourceIndex;

// The resources vector owns the Resource objects; the index here and the manager's handle table
// only point at them. A later duplicate of a type and name is owned and has a handle, but the
// index does not list it.
struct Module {
    std::string fileName;
    // Starts at 1 on creation. LoadLibraryA raises it for a path already loaded, and FreeLibrary
    // removes the module when it reaches zero.
    int references;
    hostwin::Resources resources;
    ResourceIndex byTypeAndName;
};

struct ModuleManager {
    std::map<HMODULE, Module> modules;
    // Every resource handle of every module.
    std::unordered_map<HRSRC, const Resource*> handles;
    // The module that a null handle stands for in find().
    HMODULE executable;
    UINT_PTR nextHandle = 0x10000000;

    ModuleManager()
    {
        executable = reinterpret_cast<HMODULE>(UINT_PTR(0x400000));
        modules[executable] = Module{"C:\\korhost\\host.exe", 1, {}, {}};
    }

    HMODULE create(const std::string& fileName)
    {
        // Never reused, so that a freed module's handle stays invalid.
        HMODULE h = reinterpret_cast<HMODULE>(nextHandle);
        // The first created modules get 0x10000000 and 0x10010000, well above the executable's
        // 0x400000.
        nextHandle += 0x10000;
        modules[h] = Module{fileName, 1, {}, {}};
        return h;
    }

    Module* find(HMODULE h)
    {
        // Null means the executable. Callers for which null must not mean that, such as
        // FreeLibrary, test it first.
        auto it = modules.find(h ? h : executable);
        return it == modules.end() ? nullptr : &it->second;
    }

    const Resource* findResource(HRSRC h)
    {
        // The handle is looked up and not followed, so an unknown one, or one whose module was
        // freed, gives null instead of a read of dead memory.
        auto it = handles.find(h);
        return it == handles.end() ? nullptr : it->second;
    }

    // All or nothing: a failed allocation leaves the module as it was.
    void addResources(Module& module, hostwin::Resources& added)
    {
        std::size_t before = module.resources.size();
        std::vector<ResourceIndex::iterator> indexed;
        std::vector<HRSRC> handled;
        try {
            // Room for them all first, growing by doubling, as push_back would.
            if (module.resources.capacity() < before + added.size())
                module.resources.reserve(std::max(before + added.size(), 2 * module.resources.capacity()));
            // Reserved up front so that the push_backs in the loop cannot throw. Otherwise an
            // entry could already be in a map without being noted for the rollback.
            indexed.reserve(added.size());
            handled.reserve(added.size());
            for (auto& resource : added) {
                auto key = std::make_pair(resource->type, resource->name);
                auto entry = module.byTypeAndName.emplace(key, resource.get());
                // Only entries made by this call are noted. When the type and name were already
                // there, the rollback must not remove the earlier resource from the index.
                if (entry.second)
                    indexed.push_back(entry.first);
                // The handle is the address of the Resource object, which stays the same when its
                // owning pointer moves into the module below.
                HRSRC handle = reinterpret_cast<HRSRC>(resource.get());
                handles.emplace(handle, resource.get());
                handled.push_back(handle);
            }
        } catch (...) {
            // Undoes both maps while added still owns the objects, so no pointer to them is left
            // behind when the caller's list is destroyed.
            for (auto entry : indexed)
                module.byTypeAndName.erase(entry);
            for (HRSRC handle : handled)
                handles.erase(handle);
            throw;
        }
        // Cannot fail, as the room was reserved above and moving the owning pointers does not
        // throw.
        for (auto& resource : added)
            module.resources.push_back(std::move(resource));
        added.clear();
    }

    void erase(HMODULE h)
    {
        auto it = modules.find(h);
        if (it == modules.end())
            return;
        // The handles go first, while the resources still exist to give their addresses. A handle
        // left behind would point at freed memory.
        for (auto& resource : it->second.resources)
            handles.erase(reinterpret_cast<HRSRC>(resource.get()));
        modules.erase(it);
    }
};

ModuleManager& manager()
{
    // Never deleted, so module calls made while the process shuts down still find their state.
    static ModuleManager* theManager = new ModuleManager;
    return *theManager;
}

std::string baseName(const std::string& path)
{
    // Both kinds of slash count: "C:\korhost\host.exe" gives "host.exe". A path without a slash is
    // returned whole.
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withoutExtension(const std::string& name)
{
    // Cuts at the last dot only, so "a.b.dll" gives "a.b".
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// "#123" is the integer 123, as Windows reads resource names and types.
ResourceKey keyOf(LPCSTR name)
{
    // Null would count as integer 0 here, so the callers reject it beforehand.
    if (IS_INTRESOURCE(name))
        return ResourceKey{true, LOWORD(name), {}};
    // A lone "#" stays a name. This test also keeps the terminator away from strchr below, which
    // would report it as found.
    if (name[0] == '#' && name[1] != '\0') {
        char* end = nullptr;
        unsigned long id = std::strtoul(name + 1, &end, 10);
        // The first character must be a digit because strtoul also accepts blanks and signs. "#12"
        // is the integer 12, while "#-1", "#12x" and "#70000" stay names.
        if (*end == '\0' && id <= 0xFFFF && std::strchr("0123456789", name[1]))
            return ResourceKey{true, static_cast<WORD>(id), {}};
    }
    // Stored in upper case, which makes the lookup of names and types ignore case.
    return ResourceKey{false, 0, hostwin::upperName(name)};
}

bool sameKey(const ResourceKey& a, const ResourceKey& b)
{
    // Keys that order neither before the other are equal, which is the same rule the index map
    // uses.
    return !(a < b) && !(b < a);
}

// Adds to a module what a reader reads, all of it or, when the reader fails,
// nothing.
template <typename Reader>
BOOL addReadResources(HMODULE module, Reader read)
{
    // Held while the reader runs, so a reader must not call a service that takes this lock.
    StateGuard guard(hostwin::stateLock());
    ModuleManager& m = manager();
    Module* found = m.find(module);
    if (!found)
        return hostwin::fail(ERROR_MOD_NOT_FOUND, FALSE);
    // Read into a separate list first, so a reader that fails halfway leaves the module untouched.
    hostwin::Resources resources;
    if (!read(resources))
        return FALSE;
    m.addResources(*found, resources);
    return TRUE;
}

}  // namespace

extern "C" {

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    StateGuard guard(hostwin::stateLock());
    ModuleManager& m = manager();
    if (!lpModuleName)
        return m.executable;
    std::string wanted(lpModuleName);
    // For "C:\korhost\host.exe" the full path, "host.exe" and "host" all match, in any case. When
    // several modules match, the lowest handle wins. The reference count is not raised.
    for (auto& entry : m.modules) {
        const std::string& fileName = entry.second.fileName;
        std::string base = baseName(fileName);
        if (hostwin::sameName(fileName, wanted) || hostwin::sameName(base, wanted) ||
            hostwin::sameName(withoutExtension(base), wanted))
            return entry.first;
    }
    return fail(ERROR_MOD_NOT_FOUND, HMODULE(0));
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    StateGuard guard(hostwin::stateLock());
    Module* module = manager().find(hModule);
    if (!module)
        return fail(ERROR_MOD_NOT_FOUND, DWORD(0));
    if (nSize == 0 || !lpFilename)
        return 0;
    const std::string& name = module->fileName;
    // Strictly less, to leave room for the terminator. The executable's first name has 19
    // characters, so it needs a buffer of 20.
    if (name.size() < nSize) {
        std::memcpy(lpFilename, name.c_str(), name.size() + 1);
        return static_cast<DWORD>(name.size());
    }
    // With nSize 10 the buffer gets the first 9 characters and a terminator, and the answer is 10
    // with ERROR_INSUFFICIENT_BUFFER.
    std::memcpy(lpFilename, name.data(), nSize - 1);
    lpFilename[nSize - 1] = '\0';
    return fail(ERROR_INSUFFICIENT_BUFFER, nSize);
}

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName)
{
    if (!lpLibFileName)
        return fail(ERROR_INVALID_PARAMETER, HMODULE(0));
    StateGuard guard(hostwin::stateLock());
    ModuleManager& m = manager();
    for (auto& entry : m.modules) {
        // Only the full file name is compared, not the base name as in GetModuleHandleA. A match
        // shares the module and its handle.
        if (hostwin::sameName(entry.second.fileName, lpLibFileName)) {
            ++entry.second.references;
            return entry.first;
        }
    }
    hostwin::Resources resources;
    // Read before the module is created, so a file that cannot be read leaves no empty module
    // behind.
    if (!hostwin::readResourceFile(lpLibFileName, resources))
        return fail(ERROR_MOD_NOT_FOUND, HMODULE(0));
    HMODULE h = m.create(lpLibFileName);
    m.addResources(m.modules[h], resources);
    return h;
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule)
{
    StateGuard guard(hostwin::stateLock());
    ModuleManager& m = manager();
    // Null is refused here, because find() would take it for the executable.
    Module* module = hLibModule ? m.find(hLibModule) : nullptr;
    if (!module)
        return fail(ERROR_MOD_NOT_FOUND, FALSE);
    // The executable stays loaded for the life of the process.
    if (hLibModule != m.executable && --module->references == 0)
        m.erase(hLibModule);
    return TRUE;
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
    // Also turns away the integer id 0, which has the same value as null.
    if (!lpName || !lpType)
        return fail(ERROR_INVALID_PARAMETER, HRSRC(0));
    StateGuard guard(hostwin::stateLock());
    Module* module = manager().find(hModule);
    if (!module)
        return fail(ERROR_MOD_NOT_FOUND, HRSRC(0));
    ResourceKey type = keyOf(lpType);
    auto key = std::make_pair(type, keyOf(lpName));
    auto found = module->byTypeAndName.find(key);
    if (found != module->byTypeAndName.end())
        return reinterpret_cast<HRSRC>(const_cast<Resource*>(found->second));
    // In the index's order the type's first resource follows the least name.
    auto first = module->byTypeAndName.lower_bound(std::make_pair(type, ResourceKey{false, 0, {}}));
    // The search may land on a resource of a later type or on the end of the index, so the type
    // found there must be compared before it counts.
    bool typeFound = first != module->byTypeAndName.end() && sameKey(first->first.first, type);
    return fail(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND, HRSRC(0));
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo)
{
    // A resource handle names its resource whatever module is given, as on Windows.
    StateGuard guard(hostwin::stateLock());
    const Resource* resource = manager().findResource(hResInfo);
    if (!resource)
        return fail(ERROR_RESOURCE_DATA_NOT_FOUND, HGLOBAL(0));
    // Points into the module's own copy, which stays in place until the module is erased.
    return const_cast<BYTE*>(resource->data.data());
}

LPVOID WINAPI LockResource(HGLOBAL hResData)
{
    // Resource data is never moved, so its handle is its address.
    return hResData;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo)
{
    StateGuard guard(hostwin::stateLock());
    const Resource* resource = manager().findResource(hResInfo);
    if (!resource)
        return fail(ERROR_RESOURCE_DATA_NOT_FOUND, DWORD(0));
    // The stored size, not the length of data: hostAddResource gives an empty resource one byte of
    // data but keeps its size at 0.
    return resource->size;
}

HMODULE hostCreateModule(const char* windowsPath)
{
    if (!windowsPath)
        return fail(ERROR_INVALID_PARAMETER, HMODULE(0));
    StateGuard guard(hostwin::stateLock());
    return manager().create(windowsPath);
}

BOOL hostSetModuleFileName(HMODULE module, const char* windowsPath)
{
    if (!windowsPath)
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    StateGuard guard(hostwin::stateLock());
    // A null module renames the executable, because find() reads null that way.
    Module* found = manager().find(module);
    if (!found)
        return fail(ERROR_MOD_NOT_FOUND, FALSE);
    found->fileName = windowsPath;
    return TRUE;
}

BOOL hostAddResources(HMODULE module, const char* resFilePath)
{
    return addReadResources(module, [resFilePath](hostwin::Resources& read) {
        return hostwin::readResourceFile(resFilePath, read);
    });
}

BOOL hostAddCompiledResources(HMODULE module, const void* bytes, DWORD size)
{
    return addReadResources(module, [bytes, size](hostwin::Resources& read) {
        return hostwin::readResources(static_cast<const BYTE*>(bytes), size, read);
    });
}

BOOL hostAddResource(HMODULE module, LPCSTR type, WORD id, const void* data, DWORD size)
{
    StateGuard guard(hostwin::stateLock());
    ModuleManager& m = manager();
    Module* found = m.find(module);
    if (!found)
        return fail(ERROR_MOD_NOT_FOUND, FALSE);
    // Null data is accepted only together with size 0.
    if (type == 0 || (size > 0 && data == 0))
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    std::unique_ptr<Resource> resource(new Resource);
    resource->type = keyOf(type);
    // The name is always an integer, so FindResourceA reaches it through MAKEINTRESOURCEA(id) or,
    // for id 5, through "#5".
    resource->name = ResourceKey{true, id, {}};
    resource->language = 0;
    const BYTE* bytes = static_cast<const BYTE*>(data);
    resource->data.assign(bytes, bytes + size);
    // An empty vector may have a null data pointer, which LoadResource would return as if it had
    // failed. One zero byte gives it a real address.
    if (resource->data.empty())
        resource->data.push_back(0);
    resource->size = size;
    hostwin::Resources added;
    added.push_back(std::move(resource));
    // Goes through the same path as resource files, so an existing resource of this type and id
    // remains the one that is found.
    m.addResources(*found, added);
    return TRUE;
}

}  // extern "C"
