// The recording engine itself: tests of the product rely on what it records
// and answers.
#include "support/engine.hpp"

#include <stdexcept>

namespace {

using kortest::Call;
using kortest::EngineTest;

// Inherits the reset before and after each test, so no script or journal entry carries over and
// the checks on journal contents, size and last entry see only the calls of their own test.
class Engine : public EngineTest {};

TEST_F(Engine, JournalsEveryCallInOrderWithCopiesOfItsTexts)
{
    char libraries[] = "help.chm";
    char keyword[] = "saving";
    htmlHelpMgr.initLog(3);
    htmlHelpMgr.callXPV(11, 0x12345678UL, libraries, keyword, nullptr, 7);
    libraries[0] = 'X';  // the journal holds its own copy
    htmlHelpMgr.loadUrlChoose(nullptr, 1);
    HtmlHelp("c:\\doc\\kwthlp.cfg", configFileCommand, 0);
    htmlHelpMgr.destroyHelpInstance();

    // Numbers and texts are kept in separate lists, each in argument order: callXPV's final 7
    // follows 0x12345678 although the texts stand between them in the call. A null text is
    // recorded as nullopt, distinct from an empty string.
    std::vector<Call> expected = {
        {"initLog", {3}, {}, nullptr},
        {"callXPV", {11, 0x12345678UL, 7}, {std::string("help.chm"), std::string("saving")}, nullptr},
        {"loadUrlChoose", {1}, {std::nullopt}, nullptr},
        {"HtmlHelp", {40, 0}, {std::string("c:\\doc\\kwthlp.cfg")}, nullptr},
        {"destroyHelpInstance", {}, {}, nullptr},
    };
    EXPECT_EQ(journal(), expected);
    korhelp1::clearJournal();
    EXPECT_TRUE(journal().empty());
}

TEST_F(Engine, FindLibraryAnswersTheNamesUnlessScripted)
{
    {
        RString found = FindLibrary("a.chm b.chm");
        ASSERT_NE(static_cast<char*>(found), nullptr);
        EXPECT_STREQ(found, "a.chm b.chm");
    }
    {
        RString found = FindLibrary(nullptr);
        EXPECT_EQ(static_cast<char*>(found), nullptr);
    }
    // A script applies to one exact names text; nullopt makes the answer a null string.
    korhelp1::setFindLibraryAnswer("short", std::string("C:\\help\\short.chm"));
    korhelp1::setFindLibraryAnswer("gone", std::nullopt);
    {
        RString found = FindLibrary("short");
        EXPECT_STREQ(found, "C:\\help\\short.chm");
    }
    {
        RString found = FindLibrary("gone");
        EXPECT_EQ(static_cast<char*>(found), nullptr);
    }
    // Lookups that answer null are journalled too, hence four.
    EXPECT_EQ(journal().size(), 4u);
}

TEST_F(Engine, RStringReleasesItsTextAndClearsItsWords)
{
    RString found = FindLibrary("x");
    EXPECT_GT(found.fAllocated, 0u);
    found.~RString();
    EXPECT_EQ(found.fText, nullptr);
    EXPECT_EQ(found.fAllocated, 0u);
    new (&found) RString();  // leave a value for the destructor at scope end
}

TEST_F(Engine, ScriptedAnswerAndFailure)
{
    korhelp1::setCallXPVAnswer(0xCAFEUL);
    EXPECT_EQ(htmlHelpMgr.callXPV(1, 2, nullptr, nullptr, nullptr, 3), 0xCAFEUL);
    korhelp1::setFailingOperation("initLog");
    EXPECT_THROW(htmlHelpMgr.initLog(0), std::runtime_error);
    EXPECT_EQ(journal().back().operation, "initLog");  // journalled before it failed
    // One operation fails at a time: naming HtmlHelp lets initLog succeed again on the next line.
    // The function given chooses what is thrown, here an int instead of the default runtime_error.
    korhelp1::setFailingOperation("HtmlHelp", [] { throw 42; });
    EXPECT_NO_THROW(htmlHelpMgr.initLog(0));
    EXPECT_THROW(HtmlHelp("c:\\x.cfg", configFileCommand, 0), int);
    korhelp1::setFailingOperation("HtmlHelp", [] {});  // a raise that returns
    EXPECT_THROW(HtmlHelp("c:\\x.cfg", configFileCommand, 0), std::runtime_error);
    // Also clears the failing operation, so the same HtmlHelp call now passes.
    korhelp1::reset();
    EXPECT_NO_THROW(HtmlHelp("c:\\x.cfg", configFileCommand, 0));
}

}  // namespace
