// IHTMLHelpWindow: HTML help for the frame windows of an application. The
// help window has no window of its own; it listens to its frame windows
// through its help-request handler and drives the help engine library.
#ifndef KOR_IHTMLHLP_HPP
#define KOR_IHTMLHLP_HPP

#include "classlib/iframe.hpp"
#include "classlib/ihandle.hpp"
#include "classlib/ireslib.hpp"
#include "classlib/istring.hpp"
#include "classlib/iwindow.hpp"

#include <cstdint>

#if defined(KORHLPDN_STATIC)
#define KORHLPDN_API
#elif defined(_WIN32)
#if defined(KORHLPDN_BUILD)
#define KORHLPDN_API __declspec(dllexport)
#else
#define KORHLPDN_API __declspec(dllimport)
#endif
#else
#define KORHLPDN_API __attribute__((visibility("default")))
#endif

struct IHTMLHelpWindowData;

class KORHLPDN_API IHTMLHelpWindow : public IWindow {
public:
    // Styles carry values for the application; no help window reads them.
    class Style {
    public:
        constexpr Style(std::uint32_t basic = 0, std::uint32_t extended = 0)
            : basicStyle(basic), extendedStyle(extended)
        {
        }
        std::uint32_t basicStyle;
        std::uint32_t extendedStyle;
    };

    // What a help window is to be built with, gathered before it exists.
    class KORHLPDN_API Settings {
    public:
        Settings();
        Settings& setTitle(const char* title);
        Settings& setTitle(const IResourceId& title);
        Settings& setHelpResLibrary(const char* libraryName);
        Settings& setAccelResLibrary(const char* libraryName);
        Settings& setTutorial(const char* tutorial);
        Settings& setLibraries(const char* libraries);
        Settings& setHelpTable(unsigned long helpTableId);
        Settings& setUsingHelp(unsigned long panelId);
        Settings& setMenuBar(unsigned long menuBarId);
        Settings& setAccelerator(unsigned long acceleratorId);

    private:
        friend class IHTMLHelpWindow;
        IString libraries;
        IString helpResLibrary;
        std::uint32_t usingHelpPanel;
        std::uint32_t helpTableId;
        std::uint32_t reservedSetting;
    };

    static Style noStyle;
    static Style classDefaultStyle;
    static Style xpvCompatible;
    static Style currentDefaultStyle;
    static Style defaultStyle();
    static void setDefaultStyle(const Style& style);

    // One byte, as the class library's frame windows pass it.
    enum HelpType : unsigned char { indexHelp, generalHelp, contentsHelp, keysHelp, usingHelpType };

    IHTMLHelpWindow(IFrameWindow* associatedWindow, const Style& style = defaultStyle());
    IHTMLHelpWindow(const IResourceId& helpTableId, IFrameWindow* associatedWindow,
                    const Style& style = defaultStyle());
    IHTMLHelpWindow(const Settings& settings, IFrameWindow* associatedWindow, const Style& style = defaultStyle());
    explicit IHTMLHelpWindow(const IWindowHandle& helpWindowHandle);
    ~IHTMLHelpWindow() override;

    // Operations of IWindow, in IWindow's order.
    IHTMLHelpWindow& moveTo(const IPoint& position) override;
    IHTMLHelpWindow& sizeTo(const ISize& size) override;
    IHTMLHelpWindow& moveSizeTo(const IRectangle& rectangle) override;
    IWindowHandle handle() const override;
    IEventReply sendEvent(unsigned long eventId, const IEventData& parameter1 = IEventData(),
                          const IEventData& parameter2 = IEventData()) const override;
    IEventReply sendEvent(const IEvent& event) const override;
    IEventReply sendEvent(IWindow::EventType eventType, const IEventData& parameter1 = IEventData(),
                          const IEventData& parameter2 = IEventData()) const override;
    IHTMLHelpWindow& show(int showWindow) override;
    IHTMLHelpWindow& hide() override;

    // The help window's own operations. Their order is part of the interface:
    // the class library's frame windows call them through their places.
    virtual IHTMLHelpWindow& setActiveWindow(IFrameWindow* activeWindow, IFrameWindow* otherWindow);
    virtual IHTMLHelpWindow& setAssociatedWindow(IFrameWindow* associatedWindow);
    virtual IHTMLHelpWindow& addLibraries(const char* libraries);
    virtual IHTMLHelpWindow& setHelpTable(const IResourceId& helpTableId);
    virtual IHTMLHelpWindow& setUsingHelp(unsigned long panelId);
    virtual IHTMLHelpWindow& show(HelpType helpType);
    virtual IHTMLHelpWindow& show(const IResourceId& panelId);
    virtual IHTMLHelpWindow& show(const IResourceId& panelId, const char* library);
    virtual IHTMLHelpWindow& show(const char* url);
    virtual IHTMLHelpWindow& showAlpha(char* keyword, const char* library);
    virtual IHTMLHelpWindow& setTitle(const char* title);
    virtual IHTMLHelpWindow& setTitle(const IResourceId& title);
    virtual IHTMLHelpWindow& hidePanelIds();
    virtual IHTMLHelpWindow& showPanelIds(int show);

    IWindowHandle indexWindow() const;
    IWindowHandle contentsWindow() const;
    IWindowHandle searchListWindow() const;
    IWindowHandle viewedPagesWindow() const;
    IWindowHandle communicationWindow() const;
    IWindowHandle coverPageWindow() const;

    int isXPVCompatible() const;

    // The help window that serves a window: the one that answers the
    // help-window query of its frame window, or of a frame further out.
    static IHTMLHelpWindow* helpWindow(const IWindow* window);

private:
    IHTMLHelpWindow(const IHTMLHelpWindow&) = delete;
    IHTMLHelpWindow& operator=(const IHTMLHelpWindow&) = delete;

    IHTMLHelpWindowData* fHelpWindowData;
};

#endif
