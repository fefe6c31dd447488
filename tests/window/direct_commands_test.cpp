// The application's own help commands: each sends at most one command to
// the help engine, with the help window's libraries or a library of its own.
#include "helprequest.hpp"
#include "support/engine.hpp"
#include "support/windows.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using kortest::Call;
using kortest::EngineTest;
using kortest::Text;

class DirectCommands : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        help.reset(new IHTMLHelpWindow(nullptr, IHTMLHelpWindow::Style()));
        help->addLibraries("lib.chm");
        // Drops the calls made by construction and by the library search, so that each test sees
        // its own calls alone.
        korhelp1::clearJournal();
    }
    void TearDown() override
    {
        help.reset();
        EngineTest::TearDown();
    }
    // Builds the journal record to compare with. In these tests command 10 displays a panel and 11
    // looks up a keyword. A Text of std::nullopt means that no string was passed, which is
    // distinct from an empty one. Pass false for calls that do not name the help window as their
    // sender.
    Call callXPV(unsigned long command, unsigned long number, Text libraries, Text text, bool byHelpWindow = true)
    {
        return {"callXPV", {command, number, 0}, {libraries, text}, byHelpWindow ? help.get() : nullptr};
    }
    static Call findLibrary(const char* names) { return {"FindLibrary", {}, {std::string(names)}, nullptr}; }

    std::unique_ptr<IHTMLHelpWindow> help;
};

struct CommandCase {
    const char* name;
    std::function<IHTMLHelpWindow&(IHTMLHelpWindow&)> command;
    // Takes the fixture because the expected record holds the address of its help window.
    std::function<std::vector<Call>(DirectCommands&)> expected;
};

TEST_F(DirectCommands, EachCommandSendsItsEngineCallOrNothing)
{
    // Static, so that the command lambdas can use it without a capture; the strings below are
    // captured by reference and outlive the loop.
    static char keyword[] = "saving files";
    static char empty[] = "";
    const std::string lib("lib.chm"), other("other.chm");
    // The lambdas spell out their return type: a deduced one would drop the reference, and the
    // address check in the loop needs the help window itself. A panel number of 0 and a null
    // library, keyword or URL send nothing.
    const std::vector<CommandCase> cases = {
        {"panel 0", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.show(IResourceId(0)); },
         [](DirectCommands&) { return std::vector<Call>{}; }},
        {"panel", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.show(IResourceId(0x12345)); },
         [&](DirectCommands& t) { return std::vector<Call>{t.callXPV(10, 0x12345, lib, std::nullopt)}; }},
        {"panel, whole 32 bits", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.show(IResourceId(0xFFFFFFFFUL)); },
         [&](DirectCommands& t) { return std::vector<Call>{t.callXPV(10, 0xFFFFFFFFUL, lib, std::nullopt)}; }},
        {"panel 0 in a library", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.show(IResourceId(0), "other.chm"); },
         [](DirectCommands&) { return std::vector<Call>{}; }},
        {"panel in no library", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.show(IResourceId(7), nullptr); },
         [](DirectCommands&) { return std::vector<Call>{}; }},
        {"panel in a library", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.show(IResourceId(7), "other.chm"); },
         [&](DirectCommands& t) {
             // The finder runs first, and its answer takes the place of lib.chm for this one
             // command.
             return std::vector<Call>{findLibrary("other.chm"), t.callXPV(10, 7, other, std::nullopt)};
         }},
        {"panel in the library named empty", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.show(IResourceId(7), ""); },
         [&](DirectCommands& t) {
             return std::vector<Call>{{"FindLibrary", {}, {std::string()}, nullptr}, t.callXPV(10, 7, std::string(), std::nullopt)};
         }},
        {"no keyword", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.showAlpha(nullptr, "other.chm"); },
         [](DirectCommands&) { return std::vector<Call>{}; }},
        {"keyword", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.showAlpha(keyword, nullptr); },
         [&](DirectCommands& t) { return std::vector<Call>{t.callXPV(11, 0, lib, std::string(keyword))}; }},
        {"empty keyword", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.showAlpha(empty, nullptr); },
         [&](DirectCommands& t) { return std::vector<Call>{t.callXPV(11, 0, lib, std::string())}; }},
        {"keyword in a library", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.showAlpha(keyword, "other.chm"); },
         [&](DirectCommands& t) {
             return std::vector<Call>{findLibrary("other.chm"), t.callXPV(11, 0, other, std::string(keyword))};
         }},
        {"no URL", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.show(static_cast<const char*>(nullptr)); },
         [](DirectCommands&) { return std::vector<Call>{}; }},
        {"URL", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.show("https://example.invalid/a.htm"); },
         [](DirectCommands&) {
             // A URL goes through an engine operation of its own, with neither the libraries nor
             // the help window in the call.
             return std::vector<Call>{{"loadUrlChoose", {1}, {std::string("https://example.invalid/a.htm")}, nullptr}};
         }},
        {"using help panel", [](IHTMLHelpWindow& h) -> IHTMLHelpWindow& { return h.setUsingHelp(5); },
         [](DirectCommands&) { return std::vector<Call>{}; }},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        korhelp1::clearJournal();
        // Comparing addresses shows that the command returned the same help window, which is what
        // lets calls be chained.
        EXPECT_EQ(&c.command(*help), help.get());
        EXPECT_EQ(journal(), c.expected(*this));
    }
}

TEST_F(DirectCommands, AWindowWithoutLibrariesSendsAnEmptyList)
{
    static char keyword[] = "k";
    IHTMLHelpWindow fresh(nullptr);
    korhelp1::clearJournal();
    fresh.show(IResourceId(4)).showAlpha(keyword, nullptr);
    std::vector<Call> expected = {{"callXPV", {10, 4, 0}, {std::string(), std::nullopt}, &fresh},
                                  {"callXPV", {11, 0, 0}, {std::string(), std::string("k")}, &fresh}};
    EXPECT_EQ(journal(), expected);
}

TEST_F(DirectCommands, AddLibrariesReplacesTheList)
{
    // The answer differs from the name asked for, so the check can tell which of the two is kept:
    // the panel goes out with C:\help\second.chm, and nothing remains of the first list.
    korhelp1::setFindLibraryAnswer("second", std::string("C:\\help\\second.chm"));
    help->addLibraries("first").addLibraries("second");
    korhelp1::clearJournal();
    help->show(IResourceId(3));
    EXPECT_EQ(journal(), std::vector<Call>{callXPV(10, 3, std::string("C:\\help\\second.chm"), std::nullopt)});
}

TEST_F(DirectCommands, AddLibrariesRaisesForAnEmptyListAndKeepsItEmpty)
{
    korhelp1::setFindLibraryAnswer("missing", std::string());
    for (const char* names : {"missing", static_cast<const char*>(nullptr)}) {
        // Filled again in each pass. Without it the second pass would start from a list that is
        // already empty and could not show that the failed call emptied it.
        help->addLibraries("lib.chm");
        try {
            help->addLibraries(names);
            FAIL() << "no exception";
        } catch (const IInvalidRequest& error) {
            EXPECT_EQ(error.errorId(), 91UL);
            EXPECT_STREQ(error.text(), IErrorInfo::messageText(91));
            EXPECT_EQ(error.severity(), IException::recoverable);
            // Asserted, not just expected, because the next lines dereference the location at
            // index 0.
            ASSERT_EQ(error.locationCount(), 1UL);
            EXPECT_STREQ(error.locationAtIndex(0)->fileName(), "..\\ihelp0");
            EXPECT_STREQ(error.locationAtIndex(0)->functionName(), "IHTMLHelpWindow::addLibraries(const char*)");
            EXPECT_EQ(error.locationAtIndex(0)->lineNumber(), 205UL);
        }
        korhelp1::clearJournal();
        help->show(IResourceId(3));
        // The failed call does not bring lib.chm back, yet panel 3 is still sent, with no library
        // to look in.
        EXPECT_EQ(journal(), std::vector<Call>{callXPV(10, 3, std::string(), std::nullopt)});
    }
}

TEST_F(DirectCommands, ANumberedEventIsAnEngineCommand)
{
    korhelp1::setCallXPVAnswer(0x89ABCDEFUL);
    char text[] = "a text";
    // The upper half of the event number is dropped, so 0xABCD0042 becomes command 0x42. The first
    // parameter keeps its whole 32 bits as the number, and the second travels as a text in the
    // place where other commands carry the libraries. The engine's answer comes back unchanged.
    IEventReply reply = help->sendEvent(0xABCD0042UL, IEventData(0x12345678UL), IEventData(static_cast<void*>(text)));
    EXPECT_EQ(reply.asUnsignedLong(), 0x89ABCDEFUL);
    EXPECT_EQ(journal(), std::vector<Call>{callXPV(0x42, 0x12345678UL, std::string("a text"), std::nullopt, false)});

    korhelp1::clearJournal();
    help->sendEvent(7UL, IEventData(), IEventData());
    // Event data left out become the number 0 and no text at all.
    EXPECT_EQ(journal(), std::vector<Call>{callXPV(7, 0, std::nullopt, std::nullopt, false)});
}

TEST_F(DirectCommands, TheOtherEventsGoToTheNullWindow)
{
    // The same number 0x42 as in the test above, but inside an event object: the overload, not the
    // number, decides whether the engine is called.
    IEvent event(IWindowHandle(), 0x42, IEventData(1UL), IEventData(2UL));
    EXPECT_EQ(help->sendEvent(event).asUnsignedLong(), 0UL);
    EXPECT_EQ(help->sendEvent(IWindow::command, IEventData(1UL), IEventData(2UL)).asUnsignedLong(), 0UL);
    EXPECT_TRUE(journal().empty());
}

TEST_F(DirectCommands, AnEngineFailurePassesAndTheWindowStaysUsable)
{
    korhelp1::setFailingOperation("callXPV");
    static char keyword[] = "k";
    // The library finder still succeeds here; the display after it is what fails.
    EXPECT_THROW(help->show(IResourceId(7), "other.chm"), std::runtime_error);
    EXPECT_THROW(help->showAlpha(keyword, "other.chm"), std::runtime_error);
    korhelp1::setFailingOperation("");
    korhelp1::clearJournal();
    help->show(IResourceId(8));
    // The libraries are lib.chm again: other.chm from the failed commands has not stayed behind as
    // the help window's own list.
    EXPECT_EQ(journal(), std::vector<Call>{callXPV(10, 8, std::string("lib.chm"), std::nullopt)});
}

}  // namespace
