// The library's load entry and its edition check on the module's own file
// name.
#include "loadentry.hpp"
#include "ihtmlhlp.hpp"
#include "support/engine.hpp"
#include "support/platform.hpp"

#include "classlib/iexcept.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>

namespace {

using kortest::Call;
using kortest::EngineTest;

// The engine call that is expected for one configuration file, whether the load entry or
// useConfigurationFile sends it.
Call configure(const std::string& path) { return {"HtmlHelp", {40, 0}, {path}, nullptr}; }

// What a failing engine may raise from the configuration command.
struct EngineFailure {
    const char* name;
    std::function<void()> raise;
};
// The last one throws an int, which has no exception class as its base, so only a catch-all
// handler can stop it.
const EngineFailure engineFailures[] = {
    {"class library exception", [] { throw IInvalidRequest("engine failure"); }},
    {"standard exception", [] { throw std::runtime_error("engine failure"); }},
    {"other type", [] { throw 42; }},
};

// Works byte by byte and changes a to z alone, so a byte such as 0xE4 stays. It knows nothing of
// double-byte characters: the tests apply it to parts of a path that have none.
std::string upperCased(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

// Runs the check in each of the code pages that the process can be in.
void inEachCodePage(std::initializer_list<UINT> codePages, const std::function<void(UINT)>& check)
{
    int ran = 0;
    for (UINT codePage : codePages) {
        // A code page that cannot be set is passed over, and the others are still checked.
        if (!kortest::useAnsiCodePage(codePage))
            continue;
        ++ran;
        SCOPED_TRACE("code page " + std::to_string(codePage));
        check(codePage);
    }
    // With no code page checked the test counts as skipped, not passed. GTEST_SKIP returns from
    // this helper alone, so statements after the call in the test still run.
    if (ran == 0)
        GTEST_SKIP() << "no case for code page " << GetACP();
}

// The check in the code pages a test asks for; the host's own is restored.
class EditionRule : public EngineTest {
protected:
    void TearDown() override
    {
        kortest::useAnsiCodePage(1252);
        EngineTest::TearDown();
    }
};

// Every byte is a character of a single-byte code page.
TEST_F(EditionRule, MatchesTheEditionsNameInAZoqBinDirectory)
{
    // 3 + 235 + 8 characters. With \KWTQHM3 the path comes to 254, the most that the load entry
    // reads of a module's name.
    const std::string longDirectory = "C:\\" + std::string(235, 'D') + "\\ZOQ\\BIN";  // 246 characters
    struct Case {
        std::string modulePath;
        std::string configuration;
    };
    // In the first case the directory C:\APPS\ZOQ\BIN loses its last seven characters, ZOQ\BIN,
    // and what is left, C:\APPS\, takes doc\kwthlp.cfg. An empty configuration marks a path that
    // must not match.
    const Case cases[] = {
        {"C:\\APPS\\ZOQ\\BIN\\KWTQHM39.DLL", "C:\\APPS\\doc\\kwthlp.cfg"},
        {"c:\\apps\\zoq\\bin\\kwtqhm39.dll", "C:\\APPS\\doc\\kwthlp.cfg"},  // any case
        {"C:\\APPS\\ZOQ\\BIN\\KwTqHm3X.DLL", "C:\\APPS\\doc\\kwthlp.cfg"},  // only seven characters count
        {"C:\\APPS\\ZOQ\\BIN\\KWTQHM3", "C:\\APPS\\doc\\kwthlp.cfg"},       // seven is enough
        {"C:\\APPS\\ZOQ\\BIN\\KWTQHM", ""},                                // six is not
        {"C:\\APPS\\ZOQ\\BIN\\KWTQHM.DLL", ""},
        {"C:\\APPS\\ZOQ\\BIN\\OTHER.DLL", ""},
        {"C:\\ZOQ\\BIN\\KWTQHM39.DLL", "C:\\doc\\kwthlp.cfg"},             // a directory of ten characters
        {"C\\ZOQ\\BIN\\KWTQHM39.DLL", ""},                                 // nine
        {"\\ZOQ\\BIN\\KWTQHM39.DLL", ""},                                  // eight
        {"C:\\APPS\\ZOQ\\BIN\\SUB\\KWTQHM39.DLL", ""},                      // a subdirectory
        {"C:\\APPS\\XZOQ\\BIN\\KWTQHM39.DLL", ""},
        {"C:\\APPS\\ZOQ\\BINX\\KWTQHM39.DLL", ""},
        {"C:\\ZOQ\\BIN\\APPS\\KWTQHM39.DLL", ""},
        {"C:\\\xe4pps\\zoq\\bin\\kwtqhm39.dll", "C:\\\xe4PPS\\doc\\kwthlp.cfg"},  // bytes above 0x7F stay
        {"KWTQHM39.DLL", ""},                                              // no backslash
        {"", ""},
        {longDirectory + "\\KWTQHM3", longDirectory.substr(0, longDirectory.size() - 7) + "doc\\kwthlp.cfg"},
    };
    inEachCodePage({1252, 1251}, [&](UINT) {
        for (const Case& c : cases) {
            // Starts out filled, so that a path that does not match shows that the function
            // empties the result.
            char configuration[300] = "x";
            EXPECT_EQ(editionConfigurationPath(c.modulePath.c_str(), configuration, sizeof configuration),
                      !c.configuration.empty())
                << c.modulePath;
            EXPECT_EQ(std::string(configuration), c.configuration) << c.modulePath;
        }
    });
    char configuration[300];
    EXPECT_FALSE(editionConfigurationPath(nullptr, configuration, sizeof configuration));
    // A result that does not fit is not written beyond its storage.
    char small[10] = "unchanged";
    // The full result, C:\APPS\doc\kwthlp.cfg, needs 22 characters and a terminator, against 10
    // bytes here. The answer is false and the storage holds an empty string, not a path cut short.
    EXPECT_FALSE(editionConfigurationPath("C:\\APPS\\ZOQ\\BIN\\KWTQHM39.DLL", small, sizeof small));
    EXPECT_STREQ(small, "");
}

// Code page 932, where 0x81 to 0x9F and 0xE0 to 0xFC lead a double-byte
// character: a trail byte is neither a backslash nor a letter to upper-case.
// In a single-byte code page each of the same bytes is a character.
TEST_F(EditionRule, DoubleByteCharactersInTheModulePath)
{
    const std::string root = "C:\\korhlpdn-tests\\";
    const std::string ROOT = upperCased(root);
    const std::string cfg = "doc\\kwthlp.cfg";
    const std::string kanji = "\x95\x5c";                     // "表", a trail byte 0x5C
    const std::string katakana = "\x83\x65\x83\x58\x83\x67";  // "テスト", trail bytes 'e', 'X', 'g'
    // 245 characters, one fewer than in the test above. \KWTQHM3 brings the path to 253, so the
    // lead byte 0x83 is the 254th and its trail byte is cut off.
    const std::string longDirectory = root + std::string(245 - root.size() - 8, 'd') + "\\ZOQ\\BIN";
    struct Case {
        const char* name;
        std::string path;
        std::string under932;
        std::string under1252;
    };
    // The byte 0x5C decides the first and third cases. Under 1252 it is a backslash: it sets ZOQ
    // apart as a directory in the first, and in the third makes X.DLL the file name. Under 932 it
    // belongs to the character before it, so the first does not match and the third does. In the
    // second case 0x65 and 0x67 become 0x45 and 0x47 under 1252 alone.
    const Case cases[] = {
        {"a trail backslash before ZOQ", root + kanji + "ZOQ\\BIN\\KWTQHM39.DLL", "", ROOT + kanji + cfg},
        {"trail bytes from a to z", root + katakana + "\\zoq\\bin\\kwtqhm39.dll", ROOT + katakana + "\\" + cfg,
         ROOT + "\x83\x45\x83\x58\x83\x47\\" + cfg},
        {"a trail backslash in the file name", root + "dbcs\\ZOQ\\BIN\\KWTQHM3" + kanji + "X.DLL",
         ROOT + "DBCS\\" + cfg, ""},
        // 255 characters: the lead byte is the last the buffer holds.
        {"a lead byte at the end of the buffer", longDirectory + "\\KWTQHM3\x83\x41",
         upperCased(longDirectory.substr(0, longDirectory.size() - 7)) + cfg,
         upperCased(longDirectory.substr(0, longDirectory.size() - 7)) + cfg},
    };
    inEachCodePage({932, 1252}, [&](UINT codePage) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string& want = codePage == 932 ? c.under932 : c.under1252;
            char configuration[300] = "x";
            EXPECT_EQ(editionConfigurationPath(c.path.c_str(), configuration, sizeof configuration), !want.empty());
            EXPECT_EQ(std::string(configuration), want);
            // The same path as the module's own file name, read by the entry.
            HMODULE module = kortest::moduleWithFileName(c.path);
            ASSERT_NE(module, nullptr);
            korhelp1::clearJournal();
            // The same expectation now goes through the load entry, which reads the path from the
            // module; it answers 1 whether or not the name matches.
            EXPECT_EQ(libraryEntry(module, DLL_PROCESS_ATTACH, 0), 1);
            std::vector<Call> expected;
            if (!want.empty())
                expected.push_back(configure(want));
            EXPECT_EQ(journal(), expected);
            kortest::releaseModule(module);
        }
    });
}

class LibraryEntry : public EngineTest {};

TEST_F(LibraryEntry, ProcessAttachChecksTheModulesOwnName)
{
    struct Case {
        const char* modulePath;
        const char* configuration;
    };
    const Case cases[] = {
        {"C:\\korhlpdn-tests\\apps\\zoq\\bin\\kwtqhm39.dll", "C:\\KORHLPDN-TESTS\\APPS\\doc\\kwthlp.cfg"},
        {"C:\\korhlpdn-tests\\apps2\\ZOQ\\BIN\\KWTQHM3X.DLL", "C:\\KORHLPDN-TESTS\\APPS2\\doc\\kwthlp.cfg"},
        {"C:\\korhlpdn-tests\\apps\\ZOQ\\BIN\\OTHER.DLL", nullptr},
        {"C:\\korhlpdn-tests\\apps\\ZOQ\\BIN\\SUB\\KWTQHM39.DLL", nullptr},
        {"C:\\korhlpdn-tests\\apps\\KWTQHM39.DLL", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modulePath);
        HMODULE module = kortest::moduleWithFileName(c.modulePath);
        ASSERT_NE(module, nullptr);
        korhelp1::clearJournal();
        // The answer is 1 for a name that does not match as well: the check decides whether a
        // configuration is sent, not whether the library loads.
        EXPECT_EQ(libraryEntry(module, DLL_PROCESS_ATTACH, 0), 1);
        std::vector<Call> expected;
        if (c.configuration)
            expected.push_back(configure(c.configuration));
        EXPECT_EQ(journal(), expected);
        kortest::releaseModule(module);
    }
}

TEST_F(LibraryEntry, TheEditionCheckComesBeforeTheLibrarysStaticData)
{
    HMODULE module = kortest::moduleWithFileName("C:\\korhlpdn-tests\\order\\ZOQ\\BIN\\KWTQHM39.DLL");
    ASSERT_NE(module, nullptr);
    // The library is taken down first, so that the attach below goes through a whole load.
    EXPECT_EQ(libraryEntry(module, DLL_PROCESS_DETACH, 0), 1);
    // Marks the default style with a value that the load replaces. Were the static data built
    // before the check, the observer would read 1 instead of 0xDEAD.
    IHTMLHelpWindow::currentDefaultStyle = IHTMLHelpWindow::Style(0xDEAD, 0xBEEF);
    // Starts at 0, so that the test also fails when the engine is not called at all.
    std::uint32_t styleWhenConfigured = 0;
    korhelp1::setCallObserver([&](const Call& call) {
        if (call.operation == "HtmlHelp")
            styleWhenConfigured = IHTMLHelpWindow::currentDefaultStyle.basicStyle;
    });
    EXPECT_EQ(libraryEntry(module, DLL_PROCESS_ATTACH, 0), 1);
    EXPECT_EQ(styleWhenConfigured, 0xDEADu);
    EXPECT_EQ(IHTMLHelpWindow::defaultStyle().basicStyle, 1u);
    EXPECT_EQ(journal(), std::vector<Call>{configure("C:\\KORHLPDN-TESTS\\ORDER\\doc\\kwthlp.cfg")});
    kortest::releaseModule(module);
}

TEST_F(LibraryEntry, AFailingEngineDoesNotStopTheLoad)
{
    HMODULE module = kortest::moduleWithFileName("C:\\korhlpdn-tests\\failing\\ZOQ\\BIN\\KWTQHM39.DLL");
    ASSERT_NE(module, nullptr);
    for (const EngineFailure& failure : engineFailures) {
        SCOPED_TRACE(failure.name);
        // Each failure needs its own unload, so that the attach after it builds the static data
        // anew.
        EXPECT_EQ(libraryEntry(module, DLL_PROCESS_DETACH, 0), 1);
        IHTMLHelpWindow::currentDefaultStyle = IHTMLHelpWindow::Style(0xDEAD, 0xBEEF);
        korhelp1::clearJournal();
        korhelp1::setFailingOperation("HtmlHelp", failure.raise);
        EXPECT_EQ(libraryEntry(module, DLL_PROCESS_ATTACH, 0), 1);
        korhelp1::setFailingOperation("");
        // The mark is gone, so the load went on to the static data after the engine had raised.
        EXPECT_EQ(IHTMLHelpWindow::defaultStyle().basicStyle, 1u);
        EXPECT_EQ(journal(), std::vector<Call>{configure("C:\\KORHLPDN-TESTS\\FAILING\\doc\\kwthlp.cfg")});
    }
    kortest::releaseModule(module);
}

TEST_F(LibraryEntry, AModuleWithoutFileNameIsNotChecked)
{
    // No module is loaded at this handle, so there is no file name to check; the load is still
    // answered with 1.
    EXPECT_EQ(libraryEntry(reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x1230)), DLL_PROCESS_ATTACH, 0), 1);
    EXPECT_TRUE(journal().empty());
}

TEST_F(LibraryEntry, TheOtherReasonsAnswerAsWindowsExpects)
{
    HMODULE program = GetModuleHandleA(0);
    // Windows looks at the answer for a process attach alone, so 0 for the other reasons does not
    // affect the loader. 77 stands for a reason that the entry does not know.
    EXPECT_EQ(libraryEntry(program, DLL_THREAD_ATTACH, 0), 0);
    EXPECT_EQ(libraryEntry(program, DLL_THREAD_DETACH, 0), 0);
    EXPECT_EQ(libraryEntry(program, 77, 0), 0);
    // Unload and load again: the library's static data is rebuilt.
    EXPECT_EQ(libraryEntry(program, DLL_PROCESS_DETACH, 0), 1);
    EXPECT_EQ(libraryEntry(program, DLL_PROCESS_ATTACH, 0), 1);
    EXPECT_EQ(IHTMLHelpWindow::defaultStyle().basicStyle, 1u);
    // The attach above did check the test program's own file name, which does not match, so
    // nothing is sent.
    EXPECT_TRUE(journal().empty());
}

TEST_F(LibraryEntry, UseConfigurationFile)
{
    // Its address is all that matters: the function hands back the pointer it was given, with or
    // without a path to send.
    int object = 0;
    EXPECT_EQ(useConfigurationFile(&object, nullptr), &object);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(useConfigurationFile(&object, "C:\\cfg\\help.cfg"), &object);
    EXPECT_EQ(journal(), std::vector<Call>{configure("C:\\cfg\\help.cfg")});
}

// Copies of the library itself, loaded by the platform's loader.
TEST_F(LibraryEntry, TheLoaderRunsTheCheckForEachCopy)
{
    const std::string root = kortest::ProductCopy::upperCaseRoot();
    struct Case {
        const char* directory;
        const char* fileName;
        bool configures;
    };
    // Each of the last two breaks one half of the rule: the second has the directory but another
    // file name, the third has the file name but no ZOQ directory.
    const Case cases[] = {
        {"match\\zoq\\bin", "KWTQHM39.DLL", true},
        {"other\\ZOQ\\BIN", "OTHERLIB.DLL", false},
        {"elsewhere\\BIN", "KWTQHM39.DLL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        korhelp1::clearJournal();
        {
            // The platform's loader calls the copy's entry while the copy is being made, so the
            // journal has to be cleared before this.
            kortest::ProductCopy copy(c.directory, c.fileName);
            ASSERT_TRUE(copy.loaded());
        }
        std::vector<Call> expected;
        if (c.configures) {
            // Takes the first folder of the case and upper-cases it, as the check does:
            // match\zoq\bin gives MATCH, and the expected path is the root, \MATCH and
            // \doc\kwthlp.cfg.
            std::string parent = upperCased(std::string(c.directory).substr(0, std::string(c.directory).find('\\')));
            expected.push_back(configure(root + "\\" + parent + "\\doc\\kwthlp.cfg"));
        }
        EXPECT_EQ(journal(), expected);
    }
}

TEST_F(LibraryEntry, ACopyLoadsWhenTheEngineFails)
{
    for (const EngineFailure& failure : engineFailures) {
        SCOPED_TRACE(failure.name);
        korhelp1::clearJournal();
        // Set before the copy is made, because its entry runs during the load.
        korhelp1::setFailingOperation("HtmlHelp", failure.raise);
        kortest::ProductCopy copy("failing\\zoq\\bin", "KWTQHM39.DLL");
        // Turned off before the assertion below can leave the test, so that the failure does not
        // carry over into later ones.
        korhelp1::setFailingOperation("");
        ASSERT_TRUE(copy.loaded());
        EXPECT_EQ(journal(), std::vector<Call>{configure(kortest::ProductCopy::upperCaseRoot() + "\\FAILING\\doc\\kwthlp.cfg")});
        // The copy's own static data: its default style is set.
        auto* style = static_cast<const IHTMLHelpWindow::Style*>(copy.address("_ZN15IHTMLHelpWindow19currentDefaultStyleE"));
        // The copy holds static data apart from the test program's, so its style is looked up by
        // exported name inside the copy. A null address would mean that the name was not found
        // there.
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->basicStyle, 1u);
    }
}

}  // namespace
