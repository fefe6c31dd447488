# KORHLPDN as applications use it: the targets by the names of the installed
# package (KORHLPDN::KORHLPDN and the platform it brings), the install rules
# and the CMake package with korhlpdn_target_resources.
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/KORHLPDNFunctions.cmake)

set(KOR_PACKAGE_TARGETS KORHLPDN BCL KORHELP1 winapi)
if(NOT WIN32)
  list(APPEND KOR_PACKAGE_TARGETS win32host)
endif()
foreach(target IN LISTS KOR_PACKAGE_TARGETS)
  if(NOT target STREQUAL "KORHLPDN")
    add_library(KORHLPDN::${target} ALIAS ${target})
  endif()
endforeach()

if(WIN32)
  add_library(KORHLPDN::KORHLPDN ALIAS KORHLPDN)
else()
  # The host library has no soname, so the linker would write whatever path
  # it is given into the program. Programs link it by its file name from its
  # folder instead, and find it there through their run path (which the
  # libraries beside it give them).
  add_library(korhlpdn_by_name INTERFACE)
  target_include_directories(korhlpdn_by_name INTERFACE $<TARGET_PROPERTY:KORHLPDN,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_directories(korhlpdn_by_name INTERFACE $<TARGET_FILE_DIR:KORHLPDN>)
  target_link_libraries(korhlpdn_by_name INTERFACE -l:$<TARGET_FILE_NAME:KORHLPDN> BCL KORHELP1 winapi)
  add_dependencies(korhlpdn_by_name KORHLPDN)
  add_library(KORHLPDN::KORHLPDN ALIAS korhlpdn_by_name)
endif()

# The compiler's runtime DLLs that the Windows DLLs need beside them.
set(KOR_RUNTIME_DLLS)
if(MINGW)
  foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "the compiler's runtime DLL ${dll} is not found")
    endif()
    list(APPEND KOR_RUNTIME_DLLS "${path}")
  endforeach()
endif()
# From the top of the whole build, so that a parent project's programs get
# them too.
_korhlpdn_copy_dlls_beside_programs("${CMAKE_SOURCE_DIR}" "${KOR_RUNTIME_DLLS}")

# Install rules.
set(KOR_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/KORHLPDN)
if(NOT WIN32)
  # Each library finds the others beside it, wherever the tree is moved.
  set_target_properties(KORHLPDN BCL KORHELP1 win32host PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()
install(TARGETS ${KOR_PACKAGE_TARGETS} EXPORT KORHLPDNTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(WIN32)
  install(FILES ${KOR_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  # What the linker finds for -lKORHLPDN, the name CMake links a library
  # without soname by: it links the library under its own file name.
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/package/libKORHLPDN.so CONTENT "INPUT(-l:KORHLPDN.so)\n")
  install(FILES ${PROJECT_BINARY_DIR}/package/libKORHLPDN.so DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# The public header and every header that it includes, in the folders that
# they include each other by.
install(FILES ${PROJECT_SOURCE_DIR}/include/ihtmlhlp.hpp DESTINATION ${KOR_INSTALL_INCLUDEDIR})
file(GLOB KOR_CLASSLIB_HEADERS ${PROJECT_SOURCE_DIR}/platform/classlib/*.hpp)
list(REMOVE_ITEM KOR_CLASSLIB_HEADERS ${PROJECT_SOURCE_DIR}/platform/classlib/iwinpriv.hpp)
install(FILES ${KOR_CLASSLIB_HEADERS} DESTINATION ${KOR_INSTALL_INCLUDEDIR}/classlib)
install(FILES ${PROJECT_SOURCE_DIR}/platform/helpengine/korhelp1.hpp ${PROJECT_SOURCE_DIR}/platform/helpengine/journal.hpp
        DESTINATION ${KOR_INSTALL_INCLUDEDIR}/helpengine)
set(KOR_WINAPI_HEADERS ${PROJECT_SOURCE_DIR}/platform/win32/winapi.hpp)
if(NOT WIN32)
  list(APPEND KOR_WINAPI_HEADERS ${PROJECT_SOURCE_DIR}/platform/win32/hostwin.hpp
       ${PROJECT_SOURCE_DIR}/platform/win32/hostcontrol.hpp)
endif()
install(FILES ${KOR_WINAPI_HEADERS} DESTINATION ${KOR_INSTALL_INCLUDEDIR}/win32)

# The package.
install(EXPORT KORHLPDNTargets NAMESPACE KORHLPDN:: DESTINATION ${KOR_INSTALL_CMAKEDIR})
list(TRANSFORM KOR_RUNTIME_DLLS REPLACE "^.*/" "" OUTPUT_VARIABLE KOR_RUNTIME_DLL_NAMES)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KORHLPDNConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/KORHLPDNConfig.cmake
  INSTALL_DESTINATION ${KOR_INSTALL_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_BINDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/KORHLPDNConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/KORHLPDNConfig.cmake
              ${PROJECT_BINARY_DIR}/package/KORHLPDNConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/KORHLPDNFunctions.cmake
              ${PROJECT_SOURCE_DIR}/cmake/KORHLPDNEmbedResources.cmake
        DESTINATION ${KOR_INSTALL_CMAKEDIR})
