// The edition check on arbitrary module paths, in the code page the input
// chooses, against the rule written out here once more: through the path
// function and through the load entry of a module that has the path for its
// file name, with a help engine that may raise.
//
// Input: a byte that chooses the ANSI code page, a byte that chooses what
// the engine does with the configuration command, then the path up to its
// first NUL byte. An input without a path byte is a null path for the path
// function and an empty file name for the entry.
#include "loadentry.hpp"
#include "ihtmlhlp.hpp"

#include "classlib/iexcept.hpp"
#include "helpengine/journal.hpp"
#include "win32/hostcontrol.hpp"

#include "input.hpp"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using korfuzz::check;

namespace {

// Single-byte code pages, and double-byte ones with their lead bytes.
const UINT codePages[] = {1252, 932, 936, 1251};

bool leadByte(UINT codePage, unsigned char byte)
{
    if (codePage == 932)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    if (codePage == 936)
        return byte >= 0x81 && byte <= 0xFE;
    return false;
}

// For each byte, whether a character of the code page begins there. A lead
// byte as the last byte is a character of its own.
std::vector<bool> characterStarts(const std::string& text, UINT codePage)
{
    std::vector<bool> starts(text.size(), false);
    for (std::size_t i = 0; i < text.size();) {
        starts[i] = true;
        i += leadByte(codePage, static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return starts;
}

// The configuration path for a module path, or false.
bool expectedConfiguration(const std::string& modulePath, UINT codePage, std::string& configuration)
{
    std::string path = modulePath.substr(0, 254);
    const std::vector<bool> starts = characterStarts(path, codePage);
    for (std::size_t i = 0; i < path.size(); ++i)
        if (starts[i] && path[i] >= 'a' && path[i] <= 'z')
            path[i] = static_cast<char>(path[i] - 'a' + 'A');
    std::string::size_type slash = std::string::npos;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (starts[i] && path[i] == '\\')
            slash = i;
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.compare(0, 7, "KWTQHM3") != 0 || slash == std::string::npos)
        return false;
    std::string directory = path.substr(0, slash);
    const std::string suffix = "\\ZOQ\\BIN";
    if (directory.size() < 10)
        return false;
    std::size_t suffixAt = directory.size() - suffix.size();
    if (!starts[suffixAt] || directory.compare(suffixAt, suffix.size(), suffix) != 0)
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

void checkPathFunction(const char* modulePath, bool matches, const std::string& want)
{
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
}

// What the engine does with the configuration command.
std::function<void()> engineFailure(std::uint8_t choice)
{
    switch (choice % 4) {
    case 1:
        return [] { throw IInvalidRequest("engine failure"); };
    case 2:
        return [] { throw std::runtime_error("engine failure"); };
    case 3:
        return [] { throw 42; };
    default:
        return nullptr;
    }
}

HMODULE module;

// The entry loads the library once more with the module: the one command
// of the edition, or none, reaches the engine, and the static data is built
// whatever the engine does.
void checkEntry(const std::string& fileName, std::uint8_t engineChoice, bool matches, const std::string& want)
{
    check(hostSetModuleFileName(module, fileName.c_str()) != FALSE, "the module takes the file name");
    check(libraryEntry(module, DLL_PROCESS_DETACH, 0) == 1, "unload answers 1");
    IHTMLHelpWindow::currentDefaultStyle = IHTMLHelpWindow::Style(0xDEAD, 0xBEEF);
    korhelp1::clearJournal();
    std::function<void()> failure = engineFailure(engineChoice);
    if (failure)
        korhelp1::setFailingOperation("HtmlHelp", failure);
    BOOL answer = 0;
    try {
        answer = libraryEntry(module, DLL_PROCESS_ATTACH, 0);
    } catch (...) {
        korfuzz::broken("the engine's failure leaves the entry");
    }
    korhelp1::setFailingOperation("");
    check(answer == 1, "load answers 1");
    std::vector<korhelp1::Call> calls = korhelp1::journal();
    if (matches) {
        check(calls.size() == 1, "one command for the edition");
        check(calls[0] == korhelp1::Call{"HtmlHelp", {40, 0}, {want}, nullptr}, "the configuration command");
    } else {
        check(calls.empty(), "no command for another path");
    }
    check(IHTMLHelpWindow::defaultStyle().basicStyle == 1 && IHTMLHelpWindow::defaultStyle().extendedStyle == 0,
          "the default style is set");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libraryEntry(GetModuleHandleA(0), DLL_PROCESS_ATTACH, 0);
    module = hostCreateModule("");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korfuzz::Input input(data, size);
    UINT codePage = codePages[input.byte() % (sizeof codePages / sizeof codePages[0])];
    std::uint8_t engineChoice = input.byte();
    bool nullPath = input.empty();
    std::vector<std::uint8_t> rest = input.bytes(size);
    std::string path(rest.begin(), rest.end());
    path = path.substr(0, path.find('\0'));
    check(hostSetAnsiCodePage(codePage) != FALSE, "the code page is set");

    std::string want;
    bool matches = expectedConfiguration(path, codePage, want);
    checkPathFunction(nullPath ? nullptr : path.c_str(), matches, want);
    checkEntry(path, engineChoice, matches, want);
    return 0;
}
