/*
 * Keeps the use count that decides when an object deletes itself.
 */
#include "irefcnt.hpp"

IRefCounted::IRefCounted() : fUseCount(1) {}

IRefCounted::~IRefCounted() = default;

void IRefCounted::addRef() { ++fUseCount; }

void IRefCounted::removeRef()
{
    // After the last use is dropped, the caller must not touch the object.
    if (--fUseCount == 0)
        delete this;
}
