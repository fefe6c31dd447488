// Help windows built from settings, and the default styles.
#include "ihelptbl.hpp"
#include "support/helpkey.hpp"

#include <gtest/gtest.h>

namespace {

using kortest::Call;
using kortest::HelpScene;

// Builds help windows from a settings object and reads back what they took over through the engine
// calls that a help request causes. The fixture holds one window at a time: build replaces it,
// generalHelp requests help from a focused control, and displayWith forms the expected call. The
// journal is cleared before the step under test, so a comparison covers that step alone. The
// default styles are tested apart from this, on static state that the test has to put back.
class FromSettings : public HelpScene {
public:
    void build(const IHTMLHelpWindow::Settings& settings, IFrameWindow* frameWindow)
    {
        // The old window goes before the journal is cleared. Resetting straight to the new one
        // would construct it first and then log the old one's destruction after the new initLog.
        help.reset();
        korhelp1::clearJournal();
        help.reset(new IHTMLHelpWindow(settings, frameWindow, IHTMLHelpWindow::noStyle));
    }
    std::vector<Call> generalHelp()
    {
        korhelp1::clearJournal();
        // The frame window is looked up from the focus, so the focus decides whose panel is
        // requested.
        SetFocus(*control10);
        help->show(IHTMLHelpWindow::generalHelp);
        return journal();
    }
    // The missing second string stands for the null keyword that show passes. The pointer is that
    // of the present window, so this must be called after build.
    Call displayWith(const std::string& libraries, unsigned long panelId, unsigned long id) const
    {
        return {"callXPV", {10, panelId, id}, {libraries, std::nullopt}, help.get()};
    }
};

TEST_F(FromSettings, FreshSettingsBuildAPlainWindow)
{
    build(IHTMLHelpWindow::Settings(), nullptr);
    EXPECT_EQ(journal(), std::vector<Call>{kortest::initLog(0)});
    EXPECT_EQ(kortest::helpWindowAnswer(*frame), nullptr);
    help->setAssociatedWindow(frame.get());
    // Without a help table the frame's context help id is the panel number, so 0x901 arrives at
    // the engine together with window id 1.
    SetWindowContextHelpId(frame->handle(), 0x901);
    EXPECT_EQ(generalHelp(), std::vector<Call>{displayWith("", 0x901, 1)});  // no table, empty list
    korhelp1::clearJournal();
    // The using-help panel is still zero, and show then makes no engine call.
    help->show(IHTMLHelpWindow::usingHelpType);
    EXPECT_TRUE(journal().empty());
}

TEST_F(FromSettings, TheSettingsReachTheWindow)
{
    korhelp1::setFindLibraryAnswer("second", std::string("C:\\help\\second.chm"));
    IHTMLHelpWindow::Settings settings;
    // The second call replaces the list of the first, so the answer set for "second" is what later
    // reaches the engine.
    EXPECT_EQ(&settings.setLibraries("first").setLibraries("second"), &settings);
    settings.setUsingHelp(0x10077).setHelpTable(50).setHelpResLibrary(kortest::tableFixtureLibrary());
    // Accepted and kept nowhere.
    IResourceId title(5);
    EXPECT_EQ(&settings.setTitle("t").setTitle(title).setAccelResLibrary("a").setTutorial("t").setMenuBar(1).setAccelerator(2),
              &settings);
    build(settings, frame.get());
    settings.setLibraries("third");  // the window keeps its own copy
    EXPECT_EQ(kortest::helpWindowAnswer(*frame), help.get());
    EXPECT_EQ(generalHelp(), std::vector<Call>{displayWith("C:\\help\\second.chm", 500, 1)});
    korhelp1::clearJournal();
    help->show(IHTMLHelpWindow::usingHelpType);
    // 0x10077 needs more than 16 bits and must arrive uncut. The window id is 0, as this kind of
    // help looks up no frame.
    EXPECT_EQ(journal(), std::vector<Call>{displayWith("C:\\help\\second.chm", 0x10077, 0)});
}

TEST_F(FromSettings, SetLibrariesKeepsAnEmptyList)
{
    // The lookup finds nothing. addLibraries raises an exception in that case, while the settings
    // accept the empty list and the request goes out with it.
    korhelp1::setFindLibraryAnswer("none", std::string());
    IHTMLHelpWindow::Settings settings;
    EXPECT_NO_THROW(settings.setLibraries("none"));
    build(settings.setUsingHelp(3), nullptr);
    korhelp1::clearJournal();
    help->show(IHTMLHelpWindow::usingHelpType);
    EXPECT_EQ(journal(), std::vector<Call>{displayWith("", 3, 0)});
}

TEST_F(FromSettings, WithoutHelpLibraryTheTableComesFromTheApplication)
{
    IHTMLHelpWindow::Settings settings;
    settings.setHelpTable(50).setHelpResLibrary(nullptr);
    build(settings, frame.get());
    EXPECT_EQ(generalHelp(), std::vector<Call>{displayWith("", 500, 1)});
    // An empty name has to act like the null one above: table 50 is still set in the same object
    // and gives panel 500 again.
    settings.setHelpResLibrary("");
    build(settings, frame.get());
    EXPECT_EQ(generalHelp(), std::vector<Call>{displayWith("", 500, 1)});
}

TEST_F(FromSettings, TheApplicationsOwnResourceLibraryIsBorrowed)
{
    IDynamicLinkLibrary own(kortest::tableFixtureLibrary());
    ICurrentApplication::current().setUserResourceLibrary(&own);
    IHTMLHelpWindow::Settings settings;
    build(settings.setHelpTable(10), frame.get());
    SetFocus(*control10);
    EXPECT_EQ(generalHelp(), std::vector<Call>{displayWith("", 101, 1)});
    // The window has to be gone before the next check, which loads table 10 from the library once
    // more.
    help.reset();
    // The window did not take the library with it.
    EXPECT_NO_THROW(IHtmlHelpTable(IResourceId(10, own)));
    // Must come before the end of the test, where the local library object is destroyed and the
    // application would keep a pointer to it.
    ICurrentApplication::current().setUserResourceLibrary(nullptr);
}

TEST_F(FromSettings, AHelpLibraryThatCannotLoadRaisesAndLeavesNoHandler)
{
    help.reset();
    unsigned long handlersBefore = frame->handlerCount();
    IHTMLHelpWindow::Settings settings;
    settings.setHelpResLibrary("no-such-library.dll");
    EXPECT_THROW(IHTMLHelpWindow(settings, frame.get()), IAccessError);
    // Now the library loads but has no table 77, so construction fails at a later step with the
    // same exception type.
    settings.setHelpResLibrary(kortest::tableFixtureLibrary()).setHelpTable(77);
    EXPECT_THROW(IHTMLHelpWindow(settings, frame.get()), IAccessError);
    // A constructor that throws gets no destructor call, so a handler attached before the failure
    // would have stayed on the frame.
    EXPECT_EQ(frame->handlerCount(), handlersBefore);
    EXPECT_EQ(kortest::helpWindowAnswer(*frame), nullptr);
}

TEST(DefaultStyles, HoldTheirValuesFromLoad)
{
    EXPECT_EQ(IHTMLHelpWindow::noStyle.basicStyle, 0u);
    EXPECT_EQ(IHTMLHelpWindow::classDefaultStyle.basicStyle, 0u);
    EXPECT_EQ(IHTMLHelpWindow::xpvCompatible.basicStyle, 1u);
    EXPECT_EQ(IHTMLHelpWindow::xpvCompatible.extendedStyle, 0u);
    IHTMLHelpWindow::Style current = IHTMLHelpWindow::defaultStyle();
    EXPECT_EQ(current.basicStyle, 1u);
    EXPECT_EQ(current.extendedStyle, 0u);

    IHTMLHelpWindow::setDefaultStyle(IHTMLHelpWindow::Style(7, 9));
    EXPECT_EQ(IHTMLHelpWindow::defaultStyle().basicStyle, 7u);
    EXPECT_EQ(IHTMLHelpWindow::defaultStyle().extendedStyle, 9u);
    IHTMLHelpWindow::setDefaultStyle(IHTMLHelpWindow::noStyle);
    EXPECT_EQ(IHTMLHelpWindow::defaultStyle().basicStyle, 0u);
    {
        IHTMLHelpWindow help(nullptr);  // built with the default style, behaves as any
        EXPECT_EQ(help.isXPVCompatible(), 1);
    }
    // The default is shared by the whole test program, so later tests need the start value back.
    IHTMLHelpWindow::setDefaultStyle(IHTMLHelpWindow::xpvCompatible);
    EXPECT_EQ(IHTMLHelpWindow::noStyle.basicStyle, 0u);
}

}  // namespace
