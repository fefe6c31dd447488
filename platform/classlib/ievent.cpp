/*
 * Builds events from a window object or from a bare handle and derives the other one, so that
 * handlers find both.
 */
#include "ievent.hpp"

#include "iwindow.hpp"

// A null window is accepted and leaves the handle null as well.
IEvent::IEvent(IWindow* window, unsigned long eventId, const IEventData& parameter1, const IEventData& parameter2)
    : fWindow(window),
      fHandle(window ? window->handle() : IWindowHandle()),
      fEventId(eventId),
      fParameter1(parameter1),
      fParameter2(parameter2)
{
}

IEvent::IEvent(const IWindowHandle& handle, unsigned long eventId, const IEventData& parameter1,
               const IEventData& parameter2)
    : fWindow(IWindow::windowWithHandle(handle)),
      fHandle(handle),
      fEventId(eventId),
      fParameter1(parameter1),
      fParameter2(parameter2)
{
}

IEvent& IEvent::setResult(const IEventReply& result)
{
    fResult = result;
    return *this;
}
