// IVBase: the root of the class library's classes that have virtual members.
#ifndef KOR_IVBASE_HPP
#define KOR_IVBASE_HPP

#include "icldefs.hpp"
#include "istring.hpp"

class ICL_API IVBase {
public:
    virtual ~IVBase();
    virtual IString textForm() const;
    virtual IString debugText() const;
};

#endif
