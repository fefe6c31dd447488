// What the help window makes of bad input: windows that go away under it,
// a help engine that fails, module paths at the edge of their buffer.
#include "loadentry.hpp"
#include "support/helpkey.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using kortest::Call;
using kortest::EngineTest;
using kortest::HelpScene;
using kortest::RawWindow;

class Lifetimes : public EngineTest {};

// The help window serves two frame windows here. Deleting the one it was built with leaves it
// answering for the other, and its own deletion then has to detach it from the survivor without
// reaching for the deleted one.
TEST_F(Lifetimes, AFrameDeletedBeforeItsHelpWindow)
{
    auto* frame = new IFrameWindow(1);
    IFrameWindow other(2);
    auto* help = new IHTMLHelpWindow(frame, IHTMLHelpWindow::noStyle);
    help->setAssociatedWindow(&other);
    delete frame;
    EXPECT_EQ(kortest::helpWindowAnswer(other), help);
    delete help;
    EXPECT_EQ(kortest::helpWindowAnswer(other), nullptr);
}

// The native window goes while the IFrameWindow object lives on, so the help window keeps a
// pointer to an object whose handle is no longer valid and whose handlers are detached.
TEST_F(Lifetimes, AFrameWindowDestroyedUnderItsObject)
{
    IFrameWindow frame(1);
    HWND handle = frame.handle();
    auto* help = new IHTMLHelpWindow(&frame, IHTMLHelpWindow::noStyle);
    help->setActiveWindow(&frame, nullptr);
    DestroyWindow(handle);
    EXPECT_FALSE(frame.handle().isValid());
    EXPECT_EQ(frame.handlerCount(), 0UL);
    // Neither request may reach the engine: the journal below holds just the call made by
    // construction and the one made by destruction.
    help->show(IHTMLHelpWindow::generalHelp).show(IHTMLHelpWindow::keysHelp);  // the stale active frame
    delete help;
    std::vector<Call> expected = {kortest::initLog(0), kortest::destroyHelpInstance()};
    EXPECT_EQ(journal(), expected);
}

TEST_F(Lifetimes, AHelpWindowDeletedInsideItsFramesDispatch)
{
    IFrameWindow frame(1);
    auto* help = new IHTMLHelpWindow(&frame, IHTMLHelpWindow::noStyle);
    // The frame's answer to the help-request query deletes the help window
    // that asked; the request then ends with the help window gone.
    kortest::ActingHandler deleting(helpRequestQuery, 1, [&help] {
        // The pointer is captured by reference and set to null, so the check after the message can
        // tell that the handler ran.
        delete help;
        help = nullptr;
    });
    deleting.handleEventsFor(&frame);
    RawWindow control(frame.handle(), WS_CHILD, 10);
    HELPINFO info = HelpScene::helpInfo(control);
    // The frame window still answers 1, although the help window that was working on the request
    // is deleted before the message returns.
    EXPECT_EQ(SendMessageA(frame.handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(help, nullptr);
    EXPECT_EQ(kortest::helpWindowAnswer(frame), nullptr);
}

// The roads on which a help window asks its frame window something and goes
// on with the answer.
enum class Road { keysHelp, keysHelpCommand, helpKey, helpKeyWithTable };

std::string roadName(const testing::TestParamInfo<Road>& road)
{
    // Indexed by the enumerator's value, so the order has to follow Road. GoogleTest builds the
    // test names from these, which must be unique and free of spaces.
    const char* names[] = {"KeysHelp", "KeysHelpCommand", "HelpKey", "HelpKeyWithTable"};
    return names[static_cast<int>(road.param)];
}

// The frame window's answer to the query deletes the help window, or the
// frame window itself: the request sends nothing more and touches nothing
// of what is gone.
class GoneWhileTheFrameAnswers : public HelpScene, public testing::WithParamInterface<Road> {
protected:
    // Attaches the handler that runs the action in the middle of the frame window's query. It has
    // to be called before ask(), which sends the request and then reads answer->acted.
    void answerBy(std::function<void()> action)
    {
        bool keys = GetParam() == Road::keysHelp || GetParam() == Road::keysHelpCommand;
        // Answered with a panel for keys help; for the help key, the frame
        // leaves the request to the help window.
        answer.reset(new kortest::ActingHandler(keys ? keysHelpQuery : helpRequestQuery, keys ? 0x55 : 0,
                                                std::move(action)));
        answer->handleEventsFor(frame.get());
    }
    void ask()
    {
        if (GetParam() == Road::helpKeyWithTable)
            useTable();  // control 12 has no entry; frame 1 has panel 500
        // Cleared after the table is set, so that the journal holds what the request itself sends.
        korhelp1::clearJournal();
        // The handle, the raw pointer and the help record are taken before the request, because
        // the action may empty frame or help while the request is still running.
        HWND frameHandle = frame->handle();
        IHTMLHelpWindow* helpWindow = help.get();
        HELPINFO info = helpInfo(*control12);
        switch (GetParam()) {
        case Road::keysHelp:
            SetFocus(*control12);
            helpWindow->show(IHTMLHelpWindow::keysHelp);
            break;
        case Road::keysHelpCommand:
            help->setActiveWindow(frame.get(), nullptr);
            SendMessageA(frameHandle, WM_COMMAND, IFrameHandler::keysHelpCommand, 0);
            break;
        case Road::helpKey:
        case Road::helpKeyWithTable:
            EXPECT_EQ(SendMessageA(frameHandle, WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), 1);
            break;
        }
        // Without this check a request that never put the query to the frame window would pass the
        // journal checks with nothing deleted.
        EXPECT_TRUE(answer->acted);
    }
    void TearDown() override
    {
        // The handler goes first, so that it is not left attached to a frame window while the base
        // fixture takes its scene down.
        answer.reset();
        HelpScene::TearDown();
    }
    std::unique_ptr<kortest::ActingHandler> answer;
};

TEST_P(GoneWhileTheFrameAnswers, TheHelpWindow)
{
    // release() empties the fixture's pointer before the destructor runs, so the teardown finds
    // nothing to delete a second time.
    answerBy([this] { delete help.release(); });
    ask();
    // The one call comes from the help window's destructor. On the two keys help roads the frame
    // window answered with panel 0x55, and that panel must not be displayed any more.
    EXPECT_EQ(journal(), std::vector<Call>{kortest::destroyHelpInstance()});
    EXPECT_EQ(kortest::helpWindowAnswer(*frame), nullptr);
}

TEST_P(GoneWhileTheFrameAnswers, TheFrameWindow)
{
    answerBy([this] { frame.reset(); });
    ask();
    EXPECT_EQ(frame, nullptr);
    // Not even the end of the help instance is journalled, because here the help window outlives
    // its frame window.
    EXPECT_EQ(journal(), std::vector<Call>{});
    // The help window stays whole.
    help->show(IResourceId(8));
    EXPECT_EQ(journal(), std::vector<Call>{display(8, 0)});
}

// Two tests on four roads make eight runs, each with a fresh scene and its own handler.
INSTANTIATE_TEST_SUITE_P(Roads, GoneWhileTheFrameAnswers,
                         testing::Values(Road::keysHelp, Road::keysHelpCommand, Road::helpKey, Road::helpKeyWithTable),
                         roadName);

// What a handler does inside a window's dispatch stays there: its exception
// of whatever type, and the deletion of the window object it serves.
class Dispatch : public EngineTest {};

// An exception must not travel out through SendMessageA and the system's frames beneath it. The
// dispatch catches it, counts it and keeps its text, and the message then goes on to default
// processing.
TEST_F(Dispatch, KeepsExceptionsOfEveryType)
{
    const UINT message = WM_USER + 1;
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::string kept;
    };
    const Case cases[] = {
        {"class library", [] { IException::assertParameter("x != 0", IExceptionLocation("f", "g", 1)); }, "x != 0"},
        {"standard", [] { throw std::runtime_error("engine down"); }, "engine down"},
        {"other", [] { throw 42; }, "unknown type"},
    };
    IFrameWindow frame(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kortest::ActingHandler raising(message, 7, c.raise);
        raising.handleEventsFor(&frame);
        // The count runs on from case to case, so each case compares with the value read just
        // before its own message.
        unsigned long errorsBefore = IWindow::dispatchErrorCount();
        // Default processing answers, not the result set before the raise.
        EXPECT_EQ(SendMessageA(frame.handle(), message, 0, 0), 0);
        EXPECT_EQ(IWindow::dispatchErrorCount(), errorsBefore + 1);
        std::string kept = static_cast<char*>(IWindow::lastDispatchError());
        // The kept text may say more than the exception did, so the raised text is looked for as a
        // part of it.
        EXPECT_NE(kept.find(c.kept), std::string::npos) << kept;
    }
}

TEST_F(Dispatch, EndsWhenAHandlerDeletesItsWindowObject)
{
    const UINT message = WM_USER + 2;
    auto* frame = new IFrameWindow(1);
    kortest::RecordingHandler later;  // offered after the deleting handler
    // Attached first in order to be offered the event last: the handler attached later, the
    // deleting one, comes before it.
    later.handleEventsFor(frame);
    // Deletes the frame window object and leaves the event to others.
    class Deleting : public IHandler {
    public:
        // Holds a reference to the test's own pointer, so that setting it to null in the handler
        // is seen by the test.
        explicit Deleting(IFrameWindow*& frame) : fFrame(frame) {}

    protected:
        Boolean dispatchHandlerEvent(IEvent& event) override
        {
            if (event.eventId() != WM_USER + 2)
                return false;
            delete fFrame;
            fFrame = nullptr;
            // An unhandled event would normally pass to the next handler. The window object has
            // just been deleted, so the dispatch has to notice this and stop instead of walking on
            // through its handlers.
            return false;
        }

    private:
        IFrameWindow*& fFrame;
    } deleting(frame);
    deleting.handleEventsFor(frame);
    // Read before the message, since the frame pointer is null afterwards and the handle is still
    // needed to ask whether the native window is gone.
    HWND handle = frame->handle();
    SendMessageA(handle, message, 0, 0);
    EXPECT_EQ(frame, nullptr);
    EXPECT_FALSE(IsWindow(handle));
    // Counts this message alone, because destroying the window can send others.
    EXPECT_EQ(std::count(later.seen.begin(), later.seen.end(), message), 0);
}

class FailingEngine : public HelpScene {};

TEST_F(FailingEngine, EachCommandPassesTheFailureAndTheWindowStaysWhole)
{
    // Static, so that the lambdas in the table can name it without a capture.
    static char keyword[] = "key";
    struct Case {
        const char* name;
        const char* failing;
        std::function<void(IHTMLHelpWindow&)> command;
    };
    // A panel in a library takes two engine calls, FindLibrary and then callXPV, so it is listed
    // twice, with a different one failing each time.
    const std::vector<Case> cases = {
        {"panel", "callXPV", [](IHTMLHelpWindow& h) { h.show(IResourceId(7)); }},
        {"panel in a library: finder", "FindLibrary", [](IHTMLHelpWindow& h) { h.show(IResourceId(7), "x"); }},
        {"panel in a library: display", "callXPV", [](IHTMLHelpWindow& h) { h.show(IResourceId(7), "x"); }},
        {"keyword in a library", "callXPV", [](IHTMLHelpWindow& h) { h.showAlpha(keyword, "x"); }},
        {"keyword", "callXPV", [](IHTMLHelpWindow& h) { h.showAlpha(keyword, nullptr); }},
        {"URL", "loadUrlChoose", [](IHTMLHelpWindow& h) { h.show("https://example.invalid/"); }},
        {"numbered event", "callXPV", [](IHTMLHelpWindow& h) { h.sendEvent(3UL, IEventData(1UL), IEventData()); }},
        {"libraries", "FindLibrary", [](IHTMLHelpWindow& h) { h.addLibraries("other.chm"); }},
        {"general help", "callXPV", [](IHTMLHelpWindow& h) { h.show(IHTMLHelpWindow::generalHelp); }},
        {"keys help", "callXPV", [](IHTMLHelpWindow& h) { h.show(IHTMLHelpWindow::keysHelp); }},
        {"using help", "callXPV", [](IHTMLHelpWindow& h) { h.show(IHTMLHelpWindow::usingHelpType); }},
    };
    // The last three commands need something to display, or they would send nothing and meet no
    // failure: this answer serves keys help, the table serves general help, and panel 9 serves
    // using help.
    kortest::AnsweringHandler keys(keysHelpQuery, 0x55);
    keys.handleEventsFor(frame.get());
    useTable();
    help->setUsingHelp(9);
    SetFocus(*control10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korhelp1::setFailingOperation(c.failing);
        EXPECT_THROW(c.command(*help), std::runtime_error);
        korhelp1::setFailingOperation("");
        korhelp1::clearJournal();
        help->show(IResourceId(8)).show(IHTMLHelpWindow::generalHelp);
        // Exactly these two displays: nothing of the failed command is sent late, and both the
        // direct panel and the one from the table, 500 for frame 1, still work.
        std::vector<Call> expected = {display(8, 0), display(500, 1)};
        EXPECT_EQ(journal(), expected);
    }
}

// The request arrives as a message, so its failure cannot be caught around the call as in the test
// above; it shows in the dispatch error count. The same record sent again then displays panel 510
// for control 10.
TEST_F(FailingEngine, AFailureOnTheHelpKeyStaysInsideTheDispatch)
{
    useTable();
    unsigned long errorsBefore = IWindow::dispatchErrorCount();
    korhelp1::setFailingOperation("callXPV");
    HELPINFO info = helpInfo(*control10);
    SendMessageA(frame->handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(IWindow::dispatchErrorCount(), errorsBefore + 1);
    korhelp1::setFailingOperation("");
    korhelp1::clearJournal();
    EXPECT_EQ(SendMessageA(frame->handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(journal(), std::vector<Call>{display(510, 10)});
}

TEST_F(FailingEngine, TheDestructorCompletesWhenTheEngineFailsToEndTheInstance)
{
    useTable();
    IFrameWindow other(2);
    help->setAssociatedWindow(&other);
    korhelp1::setFailingOperation("destroyHelpInstance");
    // The engine's exception has to end inside the destructor: a destructor is noexcept by
    // default, and one that let it out would end the program.
    help.reset();
    korhelp1::setFailingOperation("");
    // The engine journals a call before it fails, so the attempt is seen here although it raised.
    EXPECT_EQ(journal(), std::vector<Call>{kortest::destroyHelpInstance()});
    EXPECT_EQ(kortest::helpWindowAnswer(*frame), nullptr);
    EXPECT_EQ(kortest::helpWindowAnswer(other), nullptr);
    EXPECT_EQ(other.handlerCount(), 1UL);  // its frame handler alone
}

TEST_F(FailingEngine, AConstructorWhoseEngineFailsLeavesNoHandler)
{
    help.reset();
    // Taken once the fixture's own help window is gone. Four constructors fail below; if each left
    // one handler behind, the count would end four higher.
    unsigned long handlersBefore = frame->handlerCount();
    korhelp1::setFailingOperation("initLog");
    EXPECT_THROW(IHTMLHelpWindow(frame.get()), std::runtime_error);
    EXPECT_THROW(IHTMLHelpWindow(IResourceId(50, *fixtures), frame.get()), std::runtime_error);
    EXPECT_THROW(IHTMLHelpWindow(IHTMLHelpWindow::Settings(), frame.get()), std::runtime_error);
    EXPECT_THROW(IHTMLHelpWindow(frame->handle()), std::runtime_error);
    korhelp1::setFailingOperation("");
    EXPECT_EQ(frame->handlerCount(), handlersBefore);
    EXPECT_EQ(kortest::helpWindowAnswer(*frame), nullptr);
}

class LongModulePaths : public EngineTest {};

// Copies of the library at module paths as long as the entry's buffer
// holds, and longer: the entry reads the first 254 characters.
TEST_F(LongModulePaths, TheEntryReadsWhatItsBufferHolds)
{
    const std::string root = kortest::ProductCopy::upperCaseRoot() + "\\";
    // The folder name takes directoryLength - 8 - root.size() characters. A root of at most 199
    // leaves 246 - 8 - 199 = 39 or more, while a root that was too long would wrap the unsigned
    // subtraction.
    ASSERT_LT(root.size(), 200u);
    struct Case {
        std::size_t directoryLength;  // "\ZOQ\BIN" included
        std::string fileName;
        std::size_t length;
        bool configures;
    };
    // The file name gets what 254 characters leave after the directory and its backslash: 254 -
    // 246 - 1 = 7, just enough to match. One more character in the directory leaves 6, and the
    // name no longer matches.
    const Case cases[] = {
        {246, "KWTQHM3", 254, true},
        {246, "KWTQHM39.DLL", 259, true},                             // cut to "KWTQHM3"
        {246, "KWTQHM39" + std::string(41, 'x') + ".DLL", 300, true},  // the same, beyond MAX_PATH
        {247, "KWTQHM39" + std::string(40, 'x') + ".DLL", 300, false},  // cut to "KWTQHM"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " characters, " + c.fileName);
        // Filled with a capital letter because the reported path is upper-cased; the folder then
        // stands unchanged in the expected path.
        const std::string folder(c.directoryLength - 8 - root.size(), 'L');
        // Checks the table's own arithmetic: 8 for \ZOQ\BIN and 1 for the backslash before the
        // file name.
        ASSERT_EQ(root.size() + folder.size() + 8 + 1 + c.fileName.size(), c.length);
        korhelp1::clearJournal();
        {
            // The copy's lifetime ends before the journal is compared, so a call made while it
            // goes away would show too.
            kortest::ProductCopy copy(folder + "\\ZOQ\\BIN", c.fileName);
            ASSERT_TRUE(copy.loaded());
        }
        std::vector<Call> expected;
        if (c.configures)
            expected.push_back({"HtmlHelp", {40, 0}, {root + folder + "\\doc\\kwthlp.cfg"}, nullptr});
        EXPECT_EQ(journal(), expected);
    }
}

}  // namespace
