// The class library's exceptions, its numbered message file, the parameter
// assertion and the error reports that raise them.
#ifndef KOR_IEXCEPT_HPP
#define KOR_IEXCEPT_HPP

#include "icldefs.hpp"
#include "istring.hpp"

#include <vector>

class ICL_API IExceptionLocation {
public:
    IExceptionLocation(const char* fileName = 0, const char* functionName = 0, unsigned long lineNumber = 0);
    const char* fileName() const { return fFileName; }
    const char* functionName() const { return fFunctionName; }
    unsigned long lineNumber() const { return fLineNumber; }

private:
    const char* fFileName;
    const char* fFunctionName;
    unsigned long fLineNumber;
};

class ICL_API IException {
public:
    enum Severity { unrecoverable, recoverable };

    IException(const char* text, unsigned long errorId = 0, Severity severity = unrecoverable);
    virtual ~IException();

    virtual const char* name() const;
    const char* text() const { return fText; }
    unsigned long errorId() const { return fErrorId; }
    Severity severity() const { return fSeverity; }
    bool isRecoverable() const { return fSeverity == recoverable; }

    IException& addLocation(const IExceptionLocation& location);
    unsigned long locationCount() const { return static_cast<unsigned long>(fLocations.size()); }
    const IExceptionLocation* locationAtIndex(unsigned long index) const;

    // Raises IInvalidParameter (message 1, carrying the text of the failed test).
    [[noreturn]] static void assertParameter(const char* assertionText, const IExceptionLocation& location);

private:
    IString fText;
    unsigned long fErrorId;
    Severity fSeverity;
    std::vector<IExceptionLocation> fLocations;
};

#define ICL_DECLARE_EXCEPTION(child, parent)                                                            \
    class ICL_API child : public parent {                                                              \
    public:                                                                                            \
        child(const char* text, unsigned long errorId = 0, Severity severity = unrecoverable);        \
        ~child() override;                                                                             \
        const char* name() const override;                                                             \
    }

ICL_DECLARE_EXCEPTION(IAccessError, IException);
ICL_DECLARE_EXCEPTION(IInvalidParameter, IException);
ICL_DECLARE_EXCEPTION(IInvalidRequest, IException);
ICL_DECLARE_EXCEPTION(IResourceExhausted, IException);
ICL_DECLARE_EXCEPTION(IOutOfMemory, IResourceExhausted);
ICL_DECLARE_EXCEPTION(IOutOfCollectionMemory, IOutOfMemory);

// What kind of exception an error report raises.
class ICL_API IErrorInfo {
public:
    enum ExceptionType { accessError, invalidParameter, invalidRequest, outOfMemory, resourceExhausted };
    // The text of a message of the class library's message file.
    static IString messageText(unsigned long messageId, const char* insertText = 0);
};

// Errors of the class library itself: the text is the numbered message.
class ICL_API ICLibErrorInfo {
public:
    [[noreturn]] static void throwLibraryError(unsigned long messageId, const IExceptionLocation& location,
                                               IErrorInfo::ExceptionType type = IErrorInfo::invalidRequest,
                                               IException::Severity severity = IException::recoverable);
};

// A failed call of the window system: the error id is the system's last
// error code, and the text carries the caller's text and the system's code.
class ICL_API IGUIErrorInfo {
public:
    [[noreturn]] static void throwGUIError(const char* errorText, const IExceptionLocation& location,
                                           IErrorInfo::ExceptionType type = IErrorInfo::accessError,
                                           IException::Severity severity = IException::recoverable);
};

// Message numbers of the class library's message file.
enum {
    IC_MSG_INVALID_PARAMETER = 1,
    IC_MSG_NULL_REFERENCE = 58,
    IC_MSG_NO_HELP_LIBRARIES = 91
};

#endif
