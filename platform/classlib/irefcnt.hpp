// IRefCounted: an object that counts its uses and deletes itself when the
// last use is dropped. Created with one use, which its creator holds.
#ifndef KOR_IREFCNT_HPP
#define KOR_IREFCNT_HPP

#include "ivbase.hpp"

#include <cstdint>

class ICL_API IRefCounted : public IVBase {
public:
    virtual void addRef();
    virtual void removeRef();
    std::uint32_t useCount() const { return fUseCount; }

protected:
    IRefCounted();
    ~IRefCounted() override;

private:
    IRefCounted(const IRefCounted&) = delete;
    IRefCounted& operator=(const IRefCounted&) = delete;
    std::uint32_t fUseCount;  // a plain counter: an object is used by one thread at a time
};

#endif
