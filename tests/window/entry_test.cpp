// The library's load entry and its edition check on the module's own file
// name.
#include "iedition.hpp"
#include "ihtmlhlp.hpp"
#include "support/engine.hpp"
#include "support/platform.hpp"

#include "classlib/iexcept.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using kortest::Call;
using kortest::EngineTest;

Call configure(const std::string& path) { return {"HtmlHelp", {40, 0}, {path}, nullptr}; }

// What a failing engine may raise from the configuration command.
struct EngineFailure {
    const char* name;
    std::function<void()> raise;
};
const EngineFailure engineFailures[] = {
    {"class library exception", [] { throw IInvalidRequest("engine failure"); }},
    {"standard exception", [] { throw std::runtime_error("engine failure"); }},
    {"other type", [] { throw 42; }},
};

TEST(EditionRule, MatchesTheEditionsNameInAZoqBinDirectory)
{
    const std::string longDirectory = "C:\\" + std::string(235, 'D') + "\\ZOQ\\BIN";  // 246 characters
    struct Case {
        std::string modulePath;
        std::string configuration;
    };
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
    for (const Case& c : cases) {
        char configuration[300] = "x";
        EXPECT_EQ(editionConfigurationPath(c.modulePath.c_str(), configuration, sizeof configuration),
                  !c.configuration.empty())
            << c.modulePath;
        EXPECT_EQ(std::string(configuration), c.configuration) << c.modulePath;
    }
    char configuration[300];
    EXPECT_FALSE(editionConfigurationPath(nullptr, configuration, sizeof configuration));
    // A result that does not fit is not written beyond its storage.
    char small[10] = "unchanged";
    EXPECT_FALSE(editionConfigurationPath("C:\\APPS\\ZOQ\\BIN\\KWTQHM39.DLL", small, sizeof small));
    EXPECT_STREQ(small, "");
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
    EXPECT_EQ(libraryEntry(module, DLL_PROCESS_DETACH, 0), 1);
    IHTMLHelpWindow::currentDefaultStyle = IHTMLHelpWindow::Style(0xDEAD, 0xBEEF);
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
        EXPECT_EQ(libraryEntry(module, DLL_PROCESS_DETACH, 0), 1);
        IHTMLHelpWindow::currentDefaultStyle = IHTMLHelpWindow::Style(0xDEAD, 0xBEEF);
        korhelp1::clearJournal();
        korhelp1::setFailingOperation("HtmlHelp", failure.raise);
        EXPECT_EQ(libraryEntry(module, DLL_PROCESS_ATTACH, 0), 1);
        korhelp1::setFailingOperation("");
        EXPECT_EQ(IHTMLHelpWindow::defaultStyle().basicStyle, 1u);
        EXPECT_EQ(journal(), std::vector<Call>{configure("C:\\KORHLPDN-TESTS\\FAILING\\doc\\kwthlp.cfg")});
    }
    kortest::releaseModule(module);
}

TEST_F(LibraryEntry, AModuleWithoutFileNameIsNotChecked)
{
    EXPECT_EQ(libraryEntry(reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x1230)), DLL_PROCESS_ATTACH, 0), 1);
    EXPECT_TRUE(journal().empty());
}

TEST_F(LibraryEntry, TheOtherReasonsAnswerAsWindowsExpects)
{
    HMODULE program = GetModuleHandleA(0);
    EXPECT_EQ(libraryEntry(program, DLL_THREAD_ATTACH, 0), 0);
    EXPECT_EQ(libraryEntry(program, DLL_THREAD_DETACH, 0), 0);
    EXPECT_EQ(libraryEntry(program, 77, 0), 0);
    // Unload and load again: the library's static data is rebuilt.
    EXPECT_EQ(libraryEntry(program, DLL_PROCESS_DETACH, 0), 1);
    EXPECT_EQ(libraryEntry(program, DLL_PROCESS_ATTACH, 0), 1);
    EXPECT_EQ(IHTMLHelpWindow::defaultStyle().basicStyle, 1u);
    EXPECT_TRUE(journal().empty());
}

TEST_F(LibraryEntry, UseConfigurationFile)
{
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
    const Case cases[] = {
        {"match\\zoq\\bin", "KWTQHM39.DLL", true},
        {"other\\ZOQ\\BIN", "OTHERLIB.DLL", false},
        {"elsewhere\\BIN", "KWTQHM39.DLL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        korhelp1::clearJournal();
        {
            kortest::ProductCopy copy(c.directory, c.fileName);
            ASSERT_TRUE(copy.loaded());
        }
        std::vector<Call> expected;
        if (c.configures) {
            std::string parent = std::string(c.directory).substr(0, std::string(c.directory).find('\\'));
            for (char& ch : parent)
                ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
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
        korhelp1::setFailingOperation("HtmlHelp", failure.raise);
        kortest::ProductCopy copy("failing\\zoq\\bin", "KWTQHM39.DLL");
        korhelp1::setFailingOperation("");
        ASSERT_TRUE(copy.loaded());
        EXPECT_EQ(journal(), std::vector<Call>{configure(kortest::ProductCopy::upperCaseRoot() + "\\FAILING\\doc\\kwthlp.cfg")});
        // The copy's own static data: its default style is set.
        auto* style = static_cast<const IHTMLHelpWindow::Style*>(copy.address("_ZN15IHTMLHelpWindow19currentDefaultStyleE"));
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->basicStyle, 1u);
    }
}

}  // namespace
