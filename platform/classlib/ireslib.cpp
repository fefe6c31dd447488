/*
 * Ties resource ids to the module that holds them. ICurrentApplication hands out the library set
 * by the application or else one for the executable, and an IResourceId made from a number alone
 * picks that library up when it is constructed. Of the two library classes only
 * IDynamicLinkLibrary loads and frees a module; its base just keeps a handle.
 */
#include "ireslib.hpp"

#include "iexcept.hpp"

IResourceLibrary::IResourceLibrary(const IModuleHandle& module) : fModule(module) {}

IResourceLibrary::~IResourceLibrary() = default;

IModuleHandle IResourceLibrary::handle() const { return fModule; }

IDynamicLinkLibrary::IDynamicLinkLibrary(const char* libraryName)
{
    fModule = LoadLibraryA(libraryName);
    // A null name is replaced by an empty text in the message, which then reads "LoadLibrary()".
    if (!fModule.isValid())
        IGUIErrorInfo::throwGUIError(
            (IString("LoadLibrary(") + (libraryName ? libraryName : "") + ")"),
            IExceptionLocation("ireslib.cpp", "IDynamicLinkLibrary::IDynamicLinkLibrary(const char*)", __LINE__));
}

IDynamicLinkLibrary::~IDynamicLinkLibrary()
{
    if (fModule.isValid())
        FreeLibrary(fModule);
}

ICurrentApplication::ICurrentApplication() : fUserLibrary(0) {}

ICurrentApplication& ICurrentApplication::current()
{
    // Made on first use and not deleted, so it can still be reached while static objects are being
    // destroyed.
    static ICurrentApplication* application = new ICurrentApplication;
    return *application;
}

IResourceLibrary& ICurrentApplication::userResourceLibrary() const
{
    // A null name asks for the module of the process's executable, even when the caller is in a
    // DLL.
    static IResourceLibrary* executableLibrary = new IResourceLibrary(GetModuleHandleA(0));
    return fUserLibrary ? *fUserLibrary : *executableLibrary;
}

ICurrentApplication& ICurrentApplication::setUserResourceLibrary(IResourceLibrary* library)
{
    // Only the pointer is kept: the library must outlive its use here, and null brings the
    // executable's library back.
    fUserLibrary = library;
    return *this;
}

// The library is fixed now; a later setUserResourceLibrary does not move an existing id to another
// library.
IResourceId::IResourceId(unsigned long id)
    : fId(static_cast<std::uint32_t>(id)), fLibrary(&ICurrentApplication::current().userResourceLibrary())
{
}

// The id keeps the library's address, so the library must outlive the id.
IResourceId::IResourceId(unsigned long id, const IResourceLibrary& library)
    : fId(static_cast<std::uint32_t>(id)), fLibrary(&library)
{
}
