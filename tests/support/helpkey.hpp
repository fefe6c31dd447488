// A frame window with a client window and controls, served by a help
// window: the windows that the help key and the help commands meet.
#ifndef KORTEST_HELPKEY_HPP
#define KORTEST_HELPKEY_HPP

#include "support/engine.hpp"
#include "support/platform.hpp"
#include "support/windows.hpp"

#include <memory>

namespace kortest {

// Builds the window tree that tests work on: the frame holds the client, the client holds controls
// 10 and 12 and group 20, and control 11 sits one level deeper, inside the group. SetUp creates
// parents first because each child needs its parent's handle, then attaches the help window and
// the answering handler to the frame. An override of SetUp or TearDown must call the one here,
// which also resets the engine through EngineTest.
class HelpScene : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        fixtures.reset(new IDynamicLinkLibrary(tableFixtureLibrary()));
        frame.reset(new IFrameWindow(1));
        client.reset(new RawWindow(frame->handle(), WS_CHILD, IFrameWindow::clientWindowId));
        control10.reset(new RawWindow(client->handle(), WS_CHILD, 10));
        control12.reset(new RawWindow(client->handle(), WS_CHILD, 12));
        group.reset(new RawWindow(client->handle(), WS_CHILD, 20));
        deepControl.reset(new RawWindow(group->handle(), WS_CHILD, 11));
        help.reset(new IHTMLHelpWindow(frame.get(), IHTMLHelpWindow::Style()));
        help->addLibraries("lib.chm");
        frameAnswer.reset(new AnsweringHandler(helpRequestQuery, 0));
        frameAnswer->handleEventsFor(frame.get());
        SetFocus(0);
        // Drops whatever building the scene journalled, so a test's journal starts with its own
        // calls.
        korhelp1::clearJournal();
    }
    void TearDown() override
    {
        SetFocus(0);
        // What is attached to the frame goes before the frame, and inner windows go before their
        // parents.
        help.reset();
        frameAnswer.reset();
        deepControl.reset();
        group.reset();
        control12.reset();
        control10.reset();
        client.reset();
        frame.reset();
        fixtures.reset();
        EngineTest::TearDown();
    }

    void useTable() { help->setHelpTable(IResourceId(50, *fixtures)); }

    // The display command of the help window.
    Call display(unsigned long panelId, unsigned long id) const
    {
        return {"callXPV", {10, panelId, id}, {std::string("lib.chm"), std::nullopt}, help.get()};
    }

    static HELPINFO helpInfo(HWND item, int contextType = HELPINFO_WINDOW)
    {
        HELPINFO info = {};
        info.cbSize = sizeof info;
        info.iContextType = contextType;
        // A null item gets id 0 and context id 0 without a window call on a null handle.
        info.iCtrlId = item ? static_cast<int>(GetWindowLongA(item, GWL_ID)) : 0;
        info.hItemHandle = item;
        info.dwContextId = item ? GetWindowContextHelpId(item) : 0;
        return info;
    }

    std::unique_ptr<IDynamicLinkLibrary> fixtures;
    std::unique_ptr<IFrameWindow> frame;
    std::unique_ptr<RawWindow> client, control10, control12, group, deepControl;
    std::unique_ptr<IHTMLHelpWindow> help;
    std::unique_ptr<AnsweringHandler> frameAnswer;  // answers the help-request query
};

}  // namespace kortest

#endif
