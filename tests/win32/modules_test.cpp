// Modules, their file names, and resources loaded from compiled .res files.
#include "win32/hostcontrol.hpp"
#include "win32/winapi.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks how modules are named, found, loaded and freed, and how resources are looked up in them,
// whether they come from a .res file or from the same bytes in memory. One fixture gives the
// executable a known file name and restores it afterwards; a second builds on it and holds the
// loaded test file for the resource tests. Small helpers turn resources and files into vectors
// that can be compared whole. Where an error code matters, the last error is set to 0 first, so
// that the code seen must come from the call under test.
const char* const demoName = "C:\\Apps\\Viewer\\HelpDemo.exe";
const WORD typeRcData = 10;

std::string fileNameOf(HMODULE module)
{
    // Zero-filled, so a call that writes nothing yields an empty string.
    char name[300] = {0};
    GetModuleFileNameA(module, name, sizeof name);
    return name;
}

std::vector<WORD> wordsOf(HMODULE module, HRSRC resource)
{
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    std::vector<WORD> words;
    // Reads whole little-endian words and drops an odd last byte: a size of 3 gives one word,
    // since 0 + 1 < 3 holds but 2 + 1 < 3 does not. A resource without data gives an empty vector.
    for (DWORD i = 0; bytes && i + 1 < SizeofResource(module, resource); i += 2)
        words.push_back(static_cast<WORD>(bytes[i] | (bytes[i + 1] << 8)));
    return words;
}

std::vector<char> contentsOf(const char* path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector,
    // which is why callers check the size.
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string writeTemp(const std::string& name, const std::vector<char>& bytes)
{
    std::string path = testing::TempDir() + "korwin32_" + name;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is handed out.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The executable carries a known name for the test and gets its own back after.
class Modules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before the next line replaces the name, since TearDown puts this value
        // back.
        fSavedName = fileNameOf(0);
        ASSERT_TRUE(hostSetModuleFileName(GetModuleHandleA(0), demoName));
    }

    void TearDown() override { hostSetModuleFileName(GetModuleHandleA(0), fSavedName.c_str()); }

    std::string fSavedName;
};

}  // namespace

TEST_F(Modules, ExecutableHasAWindowsFileNameByDefault)
{
    // Guards the index and the substr below. The saved name is examined because SetUp has already
    // replaced the current one.
    ASSERT_GE(fSavedName.size(), 4u);
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(fSavedName[0])));
    EXPECT_EQ(":\\", fSavedName.substr(1, 2));
}

TEST_F(Modules, ModulesAreFoundByFileNameOrBaseNameCaseInsensitively)
{
    HMODULE executable = GetModuleHandleA(0);
    ASSERT_NE(nullptr, executable);
    // Covers the full path, the path in other letter case, the base name with its extension and
    // the base name without it.
    for (const char* name : {"C:\\Apps\\Viewer\\HelpDemo.exe", "c:\\apps\\viewer\\HELPDEMO.EXE", "helpdemo.exe", "HelpDemo"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(executable, GetModuleHandleA(name));
    }
    // A directory of the path, another extension and another drive must each fail to match.
    for (const char* name : {"Viewer", "HelpDemo.dll", "D:\\Apps\\Viewer\\HelpDemo.exe"}) {
        SCOPED_TRACE(name);
        SetLastError(0);
        EXPECT_EQ(nullptr, GetModuleHandleA(name));
        EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
    }
}

TEST_F(Modules, FileNameIsTruncatedToTheBuffer)
{
    const DWORD length = static_cast<DWORD>(std::strlen(demoName));
    // The name has 27 characters. A size of 28 holds it with its terminator and answers 27. A size
    // of 27 copies 26 characters and a terminator, answers 27 as well, and only the error tells
    // that the name was cut. A size of 5 leaves "C:\A" and answers 5.
    struct Case {
        DWORD size;
        DWORD answer;
        std::string copied;
        DWORD error;
    } cases[] = {
        {300, length, demoName, 0},
        {length + 1, length, demoName, 0},
        {length, length, std::string(demoName, length - 1), ERROR_INSUFFICIENT_BUFFER},
        {5, 5, "C:\\A", ERROR_INSUFFICIENT_BUFFER},
        {1, 1, "", ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The filler makes a missing terminator or a wrongly placed one show up in the comparison.
        std::vector<char> buffer(c.size + 8, '#');
        SetLastError(0);
        EXPECT_EQ(c.answer, GetModuleFileNameA(0, buffer.data(), c.size));
        EXPECT_EQ(c.copied, std::string(buffer.data()));
        EXPECT_EQ(c.error, GetLastError());
    }
    char untouched = '#';
    // A size of 0 leaves no room even for a terminator, so nothing may be written.
    EXPECT_EQ(0u, GetModuleFileNameA(0, &untouched, 0));
    EXPECT_EQ('#', untouched);
}

TEST_F(Modules, LoadLibraryMakesAModuleOfAResFileAndCountsLoads)
{
    HMODULE module = LoadLibraryA(KOR_TEST_RES);
    ASSERT_NE(nullptr, module);
    EXPECT_NE(GetModuleHandleA(0), module);
    EXPECT_EQ(KOR_TEST_RES, fileNameOf(module));
    EXPECT_EQ(module, GetModuleHandleA("testres.res"));
    // Loading the file again answers the same handle and brings the count to 2, so it takes two
    // calls of FreeLibrary to end the module.
    EXPECT_EQ(module, LoadLibraryA(KOR_TEST_RES));

    ASSERT_TRUE(FreeLibrary(module));
    // After the first FreeLibrary the count is 1, and the resources must still be there.
    EXPECT_NE(nullptr, FindResourceA(module, MAKEINTRESOURCEA(1), "HELPTABLE"));
    ASSERT_TRUE(FreeLibrary(module));

    char name[300];
    SetLastError(0);
    EXPECT_EQ(0u, GetModuleFileNameA(module, name, sizeof name));
    EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
    EXPECT_EQ(nullptr, FindResourceA(module, MAKEINTRESOURCEA(1), "HELPTABLE"));
    EXPECT_FALSE(FreeLibrary(module));

    HMODULE again = LoadLibraryA(KOR_TEST_RES);
    // A fresh load gets a new handle, so an old one kept by mistake does not come to mean the new
    // module.
    EXPECT_NE(module, again);
    FreeLibrary(again);
}

TEST_F(Modules, FilesThatAreNotWholeResFilesDoNotLoad)
{
    std::vector<char> res = contentsOf(KOR_TEST_RES);
    // Ensures there is an entry after the 32-byte empty one that opens a .res file, so that the
    // edits below stay within the data.
    ASSERT_GT(res.size(), 64u);
    std::vector<char> truncated(res.begin(), res.end() - 4);
    std::vector<char> oversized = res;
    // The size is a little-endian 32-bit value at offset 32, so byte 3 is its highest. Setting it
    // to 0x7F makes the size at least 0x7F000000, over two billion bytes.
    oversized[32 + 3] = 0x7F;  // the first real entry's data size now runs past the end
    // Leaves out the empty opening entry and keeps the real ones intact.
    std::vector<char> headerless(res.begin() + 32, res.end());

    const std::vector<char> images[] = {{}, contentsOf(KOR_TEST_NOT_RES), truncated, oversized, headerless};
    const std::string paths[] = {
        "/nonexistent/korwin32/none.res",
        KOR_TEST_NOT_RES,
        writeTemp("empty.res", images[0]),
        writeTemp("truncated.res", truncated),
        writeTemp("oversized.res", oversized),
        writeTemp("headerless.res", headerless),
    };
    // One module receives all the failed additions, so the lookup at the end covers every attempt.
    HMODULE target = hostCreateModule("C:\\Apps\\Help\\Target.dll");
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        SetLastError(0);
        EXPECT_EQ(nullptr, LoadLibraryA(path.c_str()));
        EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
        EXPECT_FALSE(hostAddResources(target, path.c_str()));
    }
    // The same bytes held in memory, as a program's generated resource source holds them.
    for (const std::vector<char>& image : images) {
        SCOPED_TRACE(image.size());
        EXPECT_FALSE(hostAddCompiledResources(target, image.data(), static_cast<DWORD>(image.size())));
    }
    // A failed file adds nothing, not even the entries before the fault.
    EXPECT_EQ(nullptr, FindResourceA(target, MAKEINTRESOURCEA(1), "HELPTABLE"));
    FreeLibrary(target);
}

class Resources : public Modules {
protected:
    void SetUp() override
    {
        Modules::SetUp();
        fModule = LoadLibraryA(KOR_TEST_RES);
        ASSERT_NE(nullptr, fModule);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order: the module goes first, then the executable's name is
        // restored.
        FreeLibrary(fModule);
        Modules::TearDown();
    }

    HMODULE fModule = 0;
};

TEST_F(Resources, NamesAndTypesAreIdsOrCaseInsensitiveStrings)
{
    // A "#" followed by digits means a numeric id, so "#1" finds the same entry as
    // MAKEINTRESOURCEA(1). Text is expected as words with the first character in the low byte:
    // "index.htm" and its terminator fill 10 bytes, and the last word is just 'm'. The 3-byte
    // entry gives one word, because wordsOf drops the odd byte.
    struct Case {
        LPCSTR name;
        LPCSTR type;
        DWORD size;
        std::vector<WORD> words;
    } cases[] = {
        {MAKEINTRESOURCEA(1), "HELPTABLE", 12, {1, 20, 101, 0, 0, 0}},
        {"#1", "helptable", 12, {1, 20, 101, 0, 0, 0}},
        {"contents", "HelpText", 10, {'i' | 'n' << 8, 'd' | 'e' << 8, 'x' | '.' << 8, 'h' | 't' << 8, 'm'}},
        {"Topics", MAKEINTRESOURCEA(typeRcData), 4, {0x1234, 0x5678}},
        {MAKEINTRESOURCEA(123), MAKEINTRESOURCEA(typeRcData), 3, {'a' | 'b' << 8}},
        {"#123", "#10", 3, {'a' | 'b' << 8}},
    };
    for (const Case& c : cases) {
        // An id travels in the pointer itself and must not be read as a string, hence the test
        // before building the label.
        SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(LOWORD(c.name)) : std::string(c.name));
        HRSRC resource = FindResourceA(fModule, c.name, c.type);
        ASSERT_NE(nullptr, resource);
        EXPECT_EQ(c.size, SizeofResource(fModule, resource));
        EXPECT_EQ(c.words, wordsOf(fModule, resource));
    }
}

TEST_F(Resources, MissingTypeAndMissingNameAreTold)
{
    // The type is looked up before the name. "Contents" exists, but under another type, so the
    // name is reported missing; "1" without "#" is a string and not the id 1.
    struct Case {
        LPCSTR name;
        LPCSTR type;
        DWORD error;
    } cases[] = {
        {MAKEINTRESOURCEA(2), "HELPTABLE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"Contents", "HELPTABLE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"1", "HELPTABLE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEA(1), "HELPTABLES", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(5), ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(LOWORD(c.name)) : std::string(c.name));
        SetLastError(0);
        EXPECT_EQ(nullptr, FindResourceA(fModule, c.name, c.type));
        EXPECT_EQ(c.error, GetLastError());
    }
}

TEST_F(Resources, AddedResourcesJoinAModuleAndKeepEarlierDataInPlace)
{
    HMODULE help = hostCreateModule("C:\\Apps\\Help\\Extra.dll");
    ASSERT_NE(nullptr, help);
    EXPECT_EQ(help, GetModuleHandleA("extra"));
    SetLastError(0);
    // A new module has no resources at all, which is reported as a missing type.
    EXPECT_EQ(nullptr, FindResourceA(help, MAKEINTRESOURCEA(1), "HELPTABLE"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND), GetLastError());

    ASSERT_TRUE(hostAddResources(help, KOR_TEST_RES));
    HRSRC first = FindResourceA(help, MAKEINTRESOURCEA(1), "HELPTABLE");
    ASSERT_NE(nullptr, first);
    // Kept for comparison after the additions, since a program may hold such a pointer for as long
    // as the module is loaded.
    const void* firstData = LockResource(LoadResource(help, first));
    ASSERT_TRUE(hostAddResources(help, KOR_TEST_EXTRA_RES));
    // Adding the same file a second time is accepted too, and must not disturb what is already
    // there.
    ASSERT_TRUE(hostAddResources(help, KOR_TEST_EXTRA_RES));

    EXPECT_EQ(first, FindResourceA(help, MAKEINTRESOURCEA(1), "HELPTABLE"));
    EXPECT_EQ(firstData, LockResource(LoadResource(help, first)));
    EXPECT_EQ((std::vector<WORD>{1, 20, 101, 0, 0, 0}), wordsOf(help, first));
    HRSRC second = FindResourceA(help, MAKEINTRESOURCEA(2), "HELPTABLE");
    ASSERT_NE(nullptr, second);
    EXPECT_EQ((std::vector<WORD>{2, 30, 102, 0, 0, 0}), wordsOf(help, second));

    // A created module counts as loaded once, so a single FreeLibrary ends it.
    ASSERT_TRUE(FreeLibrary(help));
    EXPECT_EQ(nullptr, GetModuleHandleA("extra"));
}

TEST_F(Resources, CompiledResourcesInMemoryAreTheFilesResources)
{
    std::vector<char> image = contentsOf(KOR_TEST_RES);
    HMODULE program = hostCreateModule("C:\\Apps\\Viewer\\Program.exe");
    ASSERT_TRUE(hostAddCompiledResources(program, image.data(), static_cast<DWORD>(image.size())));
    // Wiped before the first lookup, so anything still pointing into this buffer would read zeros
    // below.
    image.assign(image.size(), 0);  // the module keeps copies

    const LPCSTR types[] = {"HELPTABLE", "HelpText", MAKEINTRESOURCEA(typeRcData)};
    const LPCSTR names[] = {MAKEINTRESOURCEA(1), "contents", "Topics", MAKEINTRESOURCEA(123)};
    // Tries all 12 pairs of type and name. A pair missing from the file must be missing from
    // memory too.
    for (LPCSTR type : types) {
        for (LPCSTR name : names) {
            HRSRC fromFile = FindResourceA(fModule, name, type);
            HRSRC fromMemory = FindResourceA(program, name, type);
            ASSERT_EQ(fromFile == nullptr, fromMemory == nullptr);
            if (!fromFile)
                continue;
            EXPECT_EQ(SizeofResource(fModule, fromFile), SizeofResource(program, fromMemory));
            EXPECT_EQ(wordsOf(fModule, fromFile), wordsOf(program, fromMemory));
        }
    }
    // Without this the loop would also pass if neither module had any of the resources.
    EXPECT_NE(nullptr, FindResourceA(program, MAKEINTRESOURCEA(1), "HELPTABLE"));
    FreeLibrary(program);
}

TEST_F(Resources, NullModuleMeansTheExecutable)
{
    ASSERT_TRUE(hostAddResources(GetModuleHandleA(0), KOR_TEST_EXTRA_RES));
    HRSRC resource = FindResourceA(0, MAKEINTRESOURCEA(2), "HELPTABLE");
    ASSERT_NE(nullptr, resource);
    EXPECT_EQ(resource, FindResourceA(GetModuleHandleA(0), MAKEINTRESOURCEA(2), "HELPTABLE"));
    // Passing 0 here as well checks that the size and the data are reached through a null module,
    // not just the lookup.
    EXPECT_EQ((std::vector<WORD>{2, 30, 102, 0, 0, 0}), wordsOf(0, resource));
    // The loaded file's resources are its own, not the executable's.
    EXPECT_EQ(nullptr, FindResourceA(0, "Topics", MAKEINTRESOURCEA(typeRcData)));
}
