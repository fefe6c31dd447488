// Help by type: general, keys and using help for the frame window in
// charge, asked directly or through the frame windows' help commands.
#include "support/helpkey.hpp"

#include "classlib/ihelpwin.hpp"

#include <gtest/gtest.h>

namespace {

using kortest::AnsweringHandler;
using kortest::Call;
using kortest::HelpScene;
using kortest::RawWindow;

class HelpType : public HelpScene {
protected:
    // Keeps the first number of each report, the panel that could not be shown; the second is
    // dropped.
    std::vector<unsigned long> missingPanels() const
    {
        std::vector<unsigned long> panels;
        for (const auto& p : missingAnswer.parameters)
            panels.push_back(p.first);
        return panels;
    }
    void SetUp() override
    {
        // The base must run first, since it creates the frame that both handlers attach to.
        HelpScene::SetUp();
        missingAnswer.handleEventsFor(frame.get());
        keysAnswer.handleEventsFor(frame.get());
    }
    // Both handlers record what they are asked and answer 0, so by default a missing panel is
    // merely noted and keys help has no panel to show.
    AnsweringHandler missingAnswer{helpPanelMissing, 0};
    AnsweringHandler keysAnswer{keysHelpQuery, 0};
};

TEST_F(HelpType, GeneralHelpTakesTheFramesPanelFromTheTable)
{
    useTable();
    SetWindowContextHelpId(frame->handle(), 0x777);  // not consulted while there is a table
    // With no active frame set, the frame in charge is the one around the focus window. The 1 in
    // the expected call is that frame's window id, not the id of the control.
    SetFocus(*control10);
    EXPECT_EQ(&help->show(IHTMLHelpWindow::generalHelp), help.get());
    EXPECT_EQ(journal(), std::vector<Call>{display(500, 1)});
    EXPECT_TRUE(missingPanels().empty());
}

TEST_F(HelpType, GeneralHelpTakesTheContextHelpIdWithoutATable)
{
    struct Case {
        DWORD contextId;
        std::vector<unsigned long> missing;
        bool shown;
    };
    // The values 0 and 0xFFFF count as no panel and are reported as missing with that same number.
    // Others are shown whole: 0x10000 is a valid panel here, though the help key's walk, which
    // reads the low 16 bits, passes over it.
    const Case cases[] = {
        {0, {0}, false},
        {0xFFFF, {0xFFFF}, false},
        {0x10000, {}, true},
        {0x12345678, {}, true},
    };
    SetFocus(*control10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contextId);
        SetWindowContextHelpId(frame->handle(), c.contextId);
        // Both records grow with each call, so they are emptied before each case to compare that
        // case alone.
        missingAnswer.parameters.clear();
        korhelp1::clearJournal();
        help->show(IHTMLHelpWindow::generalHelp);
        EXPECT_EQ(missingPanels(), c.missing);
        EXPECT_EQ(journal(), c.shown ? std::vector<Call>{display(c.contextId, 1)} : std::vector<Call>{});
    }
}

TEST_F(HelpType, GeneralHelpForAFrameWithoutEntryReportsTheMissingPanel)
{
    IFrameWindow other(3);
    RawWindow control(other.handle(), WS_CHILD, 10);
    AnsweringHandler otherMissing(helpPanelMissing, 0);
    otherMissing.handleEventsFor(&other);
    // With a table loaded, a frame without an entry does not fall back to this id. The missing
    // panel is reported as 0xFFFF, not 0x555.
    SetWindowContextHelpId(other.handle(), 0x555);
    useTable();
    SetFocus(control);
    help->show(IHTMLHelpWindow::generalHelp);
    EXPECT_EQ(otherMissing.parameters, (std::vector<std::pair<unsigned long, unsigned long>>{{0xFFFF, 0}}));
    EXPECT_TRUE(journal().empty());
}

TEST_F(HelpType, TheActiveFrameIsPreferredToTheFocus)
{
    IFrameWindow active(2);
    AnsweringHandler activeKeys(keysHelpQuery, 0x12345);
    activeKeys.handleEventsFor(&active);
    // Focus lies in frame 1 while frame 2 is active, so the two rules disagree. Frame 2 must
    // supply both the panel, 520, and the keys answer, and its id appears in both calls.
    help->setActiveWindow(&active, frame.get());
    useTable();
    SetFocus(*control10);
    help->show(IHTMLHelpWindow::generalHelp).show(IHTMLHelpWindow::keysHelp);
    std::vector<Call> expected = {display(520, 2), display(0x12345, 2)};
    EXPECT_EQ(journal(), expected);
    EXPECT_TRUE(keysAnswer.parameters.empty());
}

TEST_F(HelpType, TheMissingPanelIsReportedToTheActiveFrame)
{
    IFrameWindow active(2);
    AnsweringHandler activeMissing(helpPanelMissing, 0);
    activeMissing.handleEventsFor(&active);
    help->setActiveWindow(&active, nullptr);
    SetFocus(*control10);
    help->show(IHTMLHelpWindow::generalHelp);  // no table, and the active frame has no context help id
    // The context help id of a new window is 0, so panel 0 is reported, and to the active frame,
    // not to the one with the focus.
    EXPECT_EQ(activeMissing.parameters, (std::vector<std::pair<unsigned long, unsigned long>>{{0, 0}}));
    EXPECT_TRUE(missingPanels().empty());
    EXPECT_TRUE(journal().empty());
}

TEST_F(HelpType, AnActiveFrameWithoutWindowLeavesTheFocusInCharge)
{
    IFrameWindow noWindowYet;
    IFrameWindow other(2);
    // The second call replaces frame 2 with a frame that has no window yet. Had frame 2 stayed
    // active, 520 would be shown instead of the focus frame's 500.
    help->setActiveWindow(&other, nullptr).setActiveWindow(&noWindowYet, nullptr);
    useTable();
    SetFocus(*control10);
    help->show(IHTMLHelpWindow::generalHelp);
    EXPECT_EQ(journal(), std::vector<Call>{display(500, 1)});
}

TEST_F(HelpType, KeysHelpShowsTheFramesWholeAnswer)
{
    SetFocus(*deepControl);
    // The answer is used as the panel without being cut to 16 bits, unlike the context id of a
    // help key event. A reply of 0 means no panel.
    keysAnswer.reply = 0x12345;
    help->show(IHTMLHelpWindow::keysHelp);
    EXPECT_EQ(journal(), std::vector<Call>{display(0x12345, 1)});
    // Checked before the second request, which would add another pair to the record.
    EXPECT_EQ(keysAnswer.parameters, (std::vector<std::pair<unsigned long, unsigned long>>{{0, 0}}));

    korhelp1::clearJournal();
    keysAnswer.reply = 0;
    help->show(IHTMLHelpWindow::keysHelp);
    EXPECT_TRUE(journal().empty());
}

TEST_F(HelpType, WithoutFocusOrActiveFrameNothingHappens)
{
    useTable();
    // With neither focus nor active frame there is nobody to ask or to report to, so even the
    // missing-panel report stays out, although a table is loaded.
    SetFocus(0);
    help->show(IHTMLHelpWindow::generalHelp).show(IHTMLHelpWindow::keysHelp);
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(missingPanels().empty());
    EXPECT_TRUE(keysAnswer.parameters.empty());
}

TEST_F(HelpType, UsingHelpNeedsNoWindow)
{
    SetFocus(0);
    help->show(IHTMLHelpWindow::usingHelpType);
    EXPECT_TRUE(journal().empty());
    help->setUsingHelp(77).show(IHTMLHelpWindow::usingHelpType);
    // The window id is 0 because using help does not look for a frame. Setting the panel back to 0
    // switches it off again, as before the first setUsingHelp.
    EXPECT_EQ(journal(), std::vector<Call>{display(77, 0)});
    korhelp1::clearJournal();
    help->setUsingHelp(0).show(IHTMLHelpWindow::usingHelpType);
    EXPECT_TRUE(journal().empty());
}

TEST_F(HelpType, IndexContentsAndUnknownTypesDoNothing)
{
    useTable();
    // Table, using-help panel and focus are all in place, so a type that strayed into the general
    // or using-help branch would leave a call in the journal.
    help->setUsingHelp(77);
    SetWindowContextHelpId(frame->handle(), 0);
    SetFocus(*control10);
    for (int type : {0, 2, 5, 200, 255}) {
        EXPECT_EQ(&help->show(static_cast<IHTMLHelpWindow::HelpType>(type)), help.get());
    }
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(missingPanels().empty());
    EXPECT_TRUE(keysAnswer.parameters.empty());
}

// The frame windows' help commands reach the help window through the frame
// handler and the help-window query.
class HelpCommand : public HelpType {
protected:
    // The command id sits in the low word of wParam; the zero high word and zero lParam mark it as
    // coming from a menu rather than a control.
    LRESULT command(const IWindow& window, unsigned short id)
    {
        return SendMessageA(window.handle(), WM_COMMAND, id, 0);
    }
};

TEST_F(HelpCommand, TheThreeHelpCommandsBecomeHelpTypes)
{
    useTable();
    keysAnswer.reply = 0x4242;
    SetFocus(*control10);
    command(*frame, IFrameHandler::generalHelpCommand);
    command(*frame, IFrameHandler::keysHelpCommand);
    command(*frame, IFrameHandler::indexHelpCommand);
    // Three commands give two calls: the index command reaches the help window too but shows
    // nothing.
    std::vector<Call> expected = {display(500, 1), display(0x4242, 1)};
    EXPECT_EQ(journal(), expected);
}

TEST_F(HelpCommand, AnInnerFrameWithoutHelpWindowPassesTheCommandOutwards)
{
    IWindow clientObject(client->handle());
    // The inner frame has no help window of its own, so the command must travel out to frame 1.
    // Focus stays in frame 1, which makes the result 500 for window 1.
    IFrameWindow inner(4, &clientObject);
    useTable();
    SetFocus(*control10);
    command(inner, IFrameHandler::generalHelpCommand);
    EXPECT_EQ(journal(), std::vector<Call>{display(500, 1)});
}

TEST_F(HelpCommand, WithoutHelpWindowNothingIsShown)
{
    IFrameWindow alone(5);
    command(alone, IFrameHandler::generalHelpCommand);
    EXPECT_TRUE(journal().empty());
}

// A window that answers the help-window query with a stand-in help window,
// to show which operation the frame handler calls.
class Answering : public IHandler {
public:
    explicit Answering(void* helpWindow) : fHelpWindow(helpWindow) {}

protected:
    Boolean dispatchHandlerEvent(IEvent& event) override
    {
        if (event.eventId() != helpWindowQuery)
            return false;
        // The address travels as an untyped pointer, so the receiver cannot check what it points
        // to. The object must have the layout the frame handler expects.
        event.setResult(IEventData(static_cast<const void*>(fHelpWindow)));
        return true;
    }

private:
    void* fHelpWindow;
};

// Records which of its added operations was called, and with which byte.
struct SlotLog {
    int slot = 0;
    unsigned argument = 0;
};

// The order of declaration is what counts here: the added virtual functions take the places after
// those of IWindow in turn. Adding or moving one shifts the numbers that the test relies on.
class InOrder : public IWindow {
public:
    explicit InOrder(SlotLog& log) : fLog(log) {}
    virtual IWindow& op1(unsigned char a) { return note(1, a); }
    virtual IWindow& op2(unsigned char a) { return note(2, a); }
    virtual IWindow& op3(unsigned char a) { return note(3, a); }
    virtual IWindow& op4(unsigned char a) { return note(4, a); }
    virtual IWindow& op5(unsigned char a) { return note(5, a); }
    virtual IWindow& op6(unsigned char a) { return note(6, a); }

protected:
    // Stores the place and the byte, then returns the object, since a caller of the real operation
    // expects a window reference back.
    IWindow& note(int slot, unsigned char a)
    {
        fLog.slot = slot;
        fLog.argument = a;
        return *this;
    }
    SlotLog& fLog;
};

TEST_F(HelpCommand, TheHelpTypeOperationIsCalledThroughTheSixthAddedPlace)
{
    // Declared before the fake, which keeps a reference to it. Slot 0 would mean that none of the
    // six operations was called.
    SlotLog log;
    InOrder fake(log);
    IFrameWindow other(6);
    Answering answering(&fake);
    answering.handleEventsFor(&other);
    command(other, IFrameHandler::keysHelpCommand);
    EXPECT_EQ(log.slot, 6);
    // The byte must arrive unchanged, because the frame handler passes an IHelpWindow value where
    // the real window reads its own HelpType. The comparisons below hold the two sets of numbers
    // together.
    EXPECT_EQ(log.argument, unsigned(IHelpWindow::keys));
    // The real help window has its help-type operation in that place.
    EXPECT_EQ(static_cast<unsigned>(IHTMLHelpWindow::keysHelp), unsigned(IHelpWindow::keys));
    EXPECT_EQ(static_cast<unsigned>(IHTMLHelpWindow::generalHelp), unsigned(IHelpWindow::general));
    EXPECT_EQ(static_cast<unsigned>(IHTMLHelpWindow::indexHelp), unsigned(IHelpWindow::index));
}

}  // namespace
