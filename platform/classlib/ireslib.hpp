// Resource libraries and resource ids: a resource is a number in the module
// of a resource library.
#ifndef KOR_IRESLIB_HPP
#define KOR_IRESLIB_HPP

#include "icldefs.hpp"
#include "ihandle.hpp"

#include <cstdint>

class ICL_API IResourceLibrary {
public:
    explicit IResourceLibrary(const IModuleHandle& module = IModuleHandle());
    virtual ~IResourceLibrary();
    virtual IModuleHandle handle() const;

protected:
    IModuleHandle fModule;

private:
    IResourceLibrary(const IResourceLibrary&) = delete;
    IResourceLibrary& operator=(const IResourceLibrary&) = delete;
};

// A dynamic link library, loaded when the object is made and released when
// it is deleted.
class ICL_API IDynamicLinkLibrary : public IResourceLibrary {
public:
    explicit IDynamicLinkLibrary(const char* libraryName);
    ~IDynamicLinkLibrary() override;
};

class ICL_API ICurrentApplication {
public:
    static ICurrentApplication& current();
    // The resource library that the application set for itself; by default
    // that of its executable module.
    IResourceLibrary& userResourceLibrary() const;
    ICurrentApplication& setUserResourceLibrary(IResourceLibrary* library);

private:
    ICurrentApplication();
    IResourceLibrary* fUserLibrary;
};

class ICL_API IResourceId {
public:
    IResourceId(unsigned long id);
    IResourceId(unsigned long id, const IResourceLibrary& library);

    std::uint32_t id() const { return fId; }
    std::uint32_t asUnsigned() const { return fId; }
    const IResourceLibrary& resourceLibrary() const { return *fLibrary; }

private:
    std::uint32_t fId;
    const IResourceLibrary* fLibrary;
};

#endif
