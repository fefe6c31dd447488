// The settings that a help window is built with, and the default styles.
#include "helpwindowdata.hpp"

#include "helpengine/korhelp1.hpp"

IHTMLHelpWindow::Settings::Settings() : usingHelpPanel(0), helpTableId(0), reservedSetting(0) {}

// Titles, accelerators, tutorials and menu bars have no meaning for HTML
// help: their settings are accepted and kept nowhere.
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setTitle(const char*) { return *this; }
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setTitle(const IResourceId&) { return *this; }
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setAccelResLibrary(const char*) { return *this; }
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setTutorial(const char*) { return *this; }
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setMenuBar(unsigned long) { return *this; }
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setAccelerator(unsigned long) { return *this; }

IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setHelpResLibrary(const char* libraryName)
{
    helpResLibrary = IString(libraryName);
    return *this;
}

// Unlike the window's addLibraries, an empty list is kept without a word.
IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setLibraries(const char* names)
{
    RString found = FindLibrary(names);
    libraries = IString(static_cast<char*>(found));
    return *this;
}

IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setHelpTable(unsigned long helpTableId)
{
    this->helpTableId = static_cast<std::uint32_t>(helpTableId);
    return *this;
}

IHTMLHelpWindow::Settings& IHTMLHelpWindow::Settings::setUsingHelp(unsigned long panelId)
{
    usingHelpPanel = static_cast<std::uint32_t>(panelId);
    return *this;
}

// Zero until the library's entry gives them their values.
IHTMLHelpWindow::Style IHTMLHelpWindow::noStyle;
IHTMLHelpWindow::Style IHTMLHelpWindow::classDefaultStyle;
IHTMLHelpWindow::Style IHTMLHelpWindow::xpvCompatible;
IHTMLHelpWindow::Style IHTMLHelpWindow::currentDefaultStyle;

void initializeStyles()
{
    IHTMLHelpWindow::noStyle = IHTMLHelpWindow::Style(0, 0);
    IHTMLHelpWindow::classDefaultStyle = IHTMLHelpWindow::Style(0, 0);
    IHTMLHelpWindow::xpvCompatible = IHTMLHelpWindow::Style(1, 0);
    IHTMLHelpWindow::currentDefaultStyle = IHTMLHelpWindow::xpvCompatible;
}

IHTMLHelpWindow::Style IHTMLHelpWindow::defaultStyle() { return currentDefaultStyle; }

void IHTMLHelpWindow::setDefaultStyle(const Style& style) { currentDefaultStyle = style; }
