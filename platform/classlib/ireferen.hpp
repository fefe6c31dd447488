// IReference: a counted pointer to an IRefCounted object. Made from a plain
// pointer it takes over the use that the pointer's creator holds.
#ifndef KOR_IREFEREN_HPP
#define KOR_IREFEREN_HPP

#include "iexcept.hpp"

// Keeps a counted object alive by pairing the use that a reference holds with one removeRef when
// it ends or is reassigned. Access through * and -> goes by way of checked(), which reports a null
// target as a library error; valueAsPointer and isNull look at the pointer without that check.
template <class Target>
class IReference {
public:
    IReference() : fTarget(0) {}
    // No addRef here, so wrap a plain pointer once and copy the reference from then on: two wraps
    // would remove two uses.
    IReference(Target* target) : fTarget(target) {}
    IReference(const IReference& other) : fTarget(other.fTarget)
    {
        if (fTarget)
            fTarget->addRef();
    }
    ~IReference()
    {
        if (fTarget)
            fTarget->removeRef();
    }
    IReference& operator=(const IReference& other)
    {
        // The new target gains its use before the old one loses its own. In a self-assignment a
        // count of 1 thus goes to 2 and back to 1, and never touches 0.
        if (other.fTarget)
            other.fTarget->addRef();
        if (fTarget)
            fTarget->removeRef();
        fTarget = other.fTarget;
        return *this;
    }

    Target& operator*() const { return *checked(); }
    Target* operator->() const { return checked(); }
    Target* valueAsPointer() const { return fTarget; }
    bool isNull() const { return fTarget == 0; }

private:
    Target* checked() const
    {
        if (fTarget == 0)
            ICLibErrorInfo::throwLibraryError(IC_MSG_NULL_REFERENCE,
                                              IExceptionLocation("ireferen.hpp", "IReference::operator->() const", 60));
        return fTarget;
    }
    Target* fTarget;
};

#endif
