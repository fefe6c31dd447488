// The edition check on arbitrary module paths, against the rule written out
// here once more. The input, up to its first NUL byte, is the path; an
// empty input is a null path.
#include "iedition.hpp"

#include "input.hpp"

#include <cstring>
#include <memory>
#include <string>

using korfuzz::check;

namespace {

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The configuration path for a module path, or false.
bool expectedConfiguration(const std::string& modulePath, std::string& configuration)
{
    std::string path = modulePath.substr(0, 254);
    std::string::size_type slash = path.rfind('\\');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() < 7 || upper(name.substr(0, 7)) != "KWTQHM3" || slash == std::string::npos)
        return false;
    std::string directory = upper(path.substr(0, slash));
    const std::string suffix = "\\ZOQ\\BIN";
    if (directory.size() < 10 || directory.compare(directory.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    configuration = directory.substr(0, directory.size() - 7) + "doc\\kwthlp.cfg";
    return true;
}

// Calls the check with storage of exactly the size given, on the heap, so
// that the address sanitizer sees any byte written past it.
bool call(const char* path, std::size_t size, std::string& text)
{
    std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
    std::memset(buffer.get(), 'x', size == 0 ? 1 : size);
    bool found = editionConfigurationPath(path, size == 0 ? buffer.get() + 1 : buffer.get(), size);
    text.clear();
    if (size > 0) {
        check(std::memchr(buffer.get(), '\0', size) != 0, "the answer is a terminated text within its storage");
        text = buffer.get();
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libraryEntry(GetModuleHandleA(0), DLL_PROCESS_ATTACH, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string path(reinterpret_cast<const char*>(data), size);
    path = path.substr(0, path.find('\0'));
    const char* modulePath = size == 0 ? nullptr : path.c_str();

    std::string want;
    bool matches = modulePath && expectedConfiguration(path, want);
    std::string text;
    if (matches) {
        check(call(modulePath, want.size() + 1, text), "a path of the edition is found in storage just large enough");
        check(text == want, "the configuration path");
        check(!call(modulePath, want.size(), text), "one byte short, the path is not given");
        check(text.empty(), "one byte short, the answer is empty");
        check(call(modulePath, 1024, text) && text == want, "the configuration path in large storage");
    } else {
        for (std::size_t room : {std::size_t(1), std::size_t(16), std::size_t(300)}) {
            check(!call(modulePath, room, text), "another path is no edition");
            check(text.empty(), "another path answers an empty text");
        }
    }
    check(!call(modulePath, 0, text), "no storage, no answer");
    return 0;
}
