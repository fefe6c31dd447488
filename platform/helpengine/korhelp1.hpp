// The help engine library KORHELP1: the help manager, the library finder and
// the configuration entry, as the help window calls them.
#ifndef KOR_KORHELP1_HPP
#define KOR_KORHELP1_HPP

#include <cstdint>

#if defined(_WIN32)
#if defined(KORHELP1_BUILD)
#define KORHELP1_API __declspec(dllexport)
#else
#define KORHELP1_API __declspec(dllimport)
#endif
#else
#define KORHELP1_API __attribute__((visibility("default")))
#endif

class IHTMLHelpWindow;

// A text that the engine hands out by value. The caller takes its text, uses
// or copies it, and lets the value go; the inline destructor gives the text
// back to the runtime that allocated it.
class RString {
public:
    RString() : fText(0), fAllocated(0), fReserved(0) {}
    RString(char* text, std::uint32_t allocated) : fText(text), fAllocated(allocated), fReserved(0) {}
    RString(RString&& other) noexcept : fText(other.fText), fAllocated(other.fAllocated), fReserved(other.fReserved)
    {
        other.fText = 0;
        other.fAllocated = 0;
    }
    RString(const RString&) = delete;
    RString& operator=(const RString&) = delete;
    ~RString()
    {
        if (fAllocated > 0 && fText != 0)
            delete[] fText;
        fText = 0;
        fAllocated = 0;
    }

    operator char*() const { return fText; }

    char* fText;
    std::uint32_t fAllocated;
    std::uint32_t fReserved;
};

class KORHELP1_API IHtmlHelpStatics {
public:
    unsigned long callXPV(unsigned short command, unsigned long number, char* libraries, char* text,
                          IHTMLHelpWindow* window, unsigned long id);
    int initLog(int level);
    int loadUrlChoose(const char* url, int mode);
    int destroyHelpInstance();
};

// The help manager that every help window of the process talks to.
extern KORHELP1_API IHtmlHelpStatics htmlHelpMgr;

KORHELP1_API RString FindLibrary(const char* names);
KORHELP1_API long HtmlHelp(const char* file, unsigned int command, unsigned long data);

enum {
    displayPanelCommand = 10,
    keywordSearchCommand = 11,
    configFileCommand = 40
};

#endif
