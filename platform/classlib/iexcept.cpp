/*
 * Turns error reports into typed exceptions. The text comes from the numbered message table or,
 * for window system failures, from the caller's text joined with the system's error code. The
 * reports then meet in raise, which picks the exception class for the requested type, records the
 * location and throws. Callers can therefore catch by class and still read the number, severity
 * and place of the failure.
 */
#include "iexcept.hpp"

#include "win32/winapi.hpp"

#include <new>

// Keeps the pointers and copies no text, so both names must outlive the exception; string literals
// do.
IExceptionLocation::IExceptionLocation(const char* fileName, const char* functionName, unsigned long lineNumber)
    : fFileName(fileName), fFunctionName(functionName), fLineNumber(lineNumber)
{
}

IException::IException(const char* text, unsigned long errorId, Severity severity)
    : fText(text), fErrorId(errorId), fSeverity(severity)
{
}

IException::~IException() = default;

const char* IException::name() const { return "IException"; }

IException& IException::addLocation(const IExceptionLocation& location)
{
    fLocations.push_back(location);
    return *this;
}

// Gives null for an index past the end. The pointer refers into the vector, so a later addLocation
// may invalidate it.
const IExceptionLocation* IException::locationAtIndex(unsigned long index) const
{
    return index < fLocations.size() ? &fLocations[index] : 0;
}

// Generates the members that each derived exception class needs; #child turns the class name into
// the string that name() returns.
#define ICL_DEFINE_EXCEPTION(child, parent)                                                             \
    child::child(const char* text, unsigned long errorId, Severity severity) : parent(text, errorId, severity) {} \
    child::~child() = default;                                                                         \
    const char* child::name() const { return #child; }

ICL_DEFINE_EXCEPTION(IAccessError, IException)
ICL_DEFINE_EXCEPTION(IInvalidParameter, IException)
ICL_DEFINE_EXCEPTION(IInvalidRequest, IException)
ICL_DEFINE_EXCEPTION(IResourceExhausted, IException)
ICL_DEFINE_EXCEPTION(IOutOfMemory, IResourceExhausted)
ICL_DEFINE_EXCEPTION(IOutOfCollectionMemory, IOutOfMemory)

namespace {

struct Message {
    unsigned long id;
    const char* text;  // "%s" marks where an insert text goes
};

// The message file, as far as the library's users meet it.
const Message messageFile[] = {
    {IC_MSG_INVALID_PARAMETER, "The parameter is not valid: %s."},
    {IC_MSG_NULL_REFERENCE, "The reference does not refer to an object."},
    {IC_MSG_NO_HELP_LIBRARIES, "No help library could be found."},
};

// Each case builds and throws its own concrete class, because a throw copies the static type of
// its operand: thrown through a shared IException reference, the object would be sliced and
// handlers for the derived class would miss it.
[[noreturn]] void raise(IErrorInfo::ExceptionType type, const char* text, unsigned long errorId,
                        IException::Severity severity, const IExceptionLocation& location)
{
    switch (type) {
    case IErrorInfo::accessError: {
        IAccessError error(text, errorId, severity);
        error.addLocation(location);
        throw error;
    }
    case IErrorInfo::invalidParameter: {
        IInvalidParameter error(text, errorId, severity);
        error.addLocation(location);
        throw error;
    }
    case IErrorInfo::outOfMemory: {
        IOutOfMemory error(text, errorId, severity);
        error.addLocation(location);
        throw error;
    }
    case IErrorInfo::resourceExhausted: {
        IResourceExhausted error(text, errorId, severity);
        error.addLocation(location);
        throw error;
    }
    // Leaves the switch for the throw below it, which also catches a value outside the
    // enumeration, so the function never returns.
    case IErrorInfo::invalidRequest:
        break;
    }
    IInvalidRequest error(text, errorId, severity);
    error.addLocation(location);
    throw error;
}

}  // namespace

// Replaces only the first "%s", and a null insert counts as empty. Message 1 with "window != 0"
// becomes "The parameter is not valid: window != 0."; a message without the mark ignores the
// insert.
IString IErrorInfo::messageText(unsigned long messageId, const char* insertText)
{
    for (const Message& message : messageFile) {
        if (message.id != messageId)
            continue;
        std::string text(message.text);
        std::string::size_type mark = text.find("%s");
        if (mark != std::string::npos)
            text.replace(mark, 2, insertText ? insertText : "");
        return IString(text.c_str());
    }
    // An unknown number still yields a readable text, so callers need no check.
    return IString("Message ") + IString(messageId) + " is not in the message file.";
}

void IException::assertParameter(const char* assertionText, const IExceptionLocation& location)
{
    IString text = IErrorInfo::messageText(IC_MSG_INVALID_PARAMETER, assertionText);
    raise(IErrorInfo::invalidParameter, text, IC_MSG_INVALID_PARAMETER, recoverable, location);
}

void ICLibErrorInfo::throwLibraryError(unsigned long messageId, const IExceptionLocation& location,
                                       IErrorInfo::ExceptionType type, IException::Severity severity)
{
    IString text = IErrorInfo::messageText(messageId);
    raise(type, text, messageId, severity, location);
}

void IGUIErrorInfo::throwGUIError(const char* errorText, const IExceptionLocation& location,
                                  IErrorInfo::ExceptionType type, IException::Severity severity)
{
    // Read before any string is built, since further system calls could overwrite the thread's
    // last error code.
    unsigned long systemError = GetLastError();
    IString text = IString(errorText) + " (window system error " + IString(systemError) + ")";
    raise(type, text, systemError, severity, location);
}
