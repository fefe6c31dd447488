/*
 * Supplies the defaults that derived classes may override: an empty text form and a fixed debug
 * text.
 */
#include "ivbase.hpp"

IVBase::~IVBase() = default;

IString IVBase::textForm() const { return IString(); }

IString IVBase::debugText() const { return IString("IVBase"); }
