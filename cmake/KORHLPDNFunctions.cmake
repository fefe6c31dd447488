# What an application's build gets from KORHLPDN beside its targets, in the
# build tree of the project and in the installed package alike:
#
#   korhlpdn_target_resources(<target> <file.rc>...)
#     gives the target the resource scripts as its own resources.
#
# and, on Windows, the DLLs that a program of KORHLPDN needs copied beside
# it, so that it starts without a search path set by hand.
include_guard(GLOBAL)

set_property(GLOBAL PROPERTY KORHLPDN_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

# On Windows the resource compiler links the scripts into the target's own
# module. On the host they are compiled to .res files whose bytes a
# generated source hands to the program's module before main runs, so that
# the application's source is the same on both.
function(korhlpdn_target_resources target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "korhlpdn_target_resources: no target named ${target}")
  endif()
  if(ARGC LESS 2)
    message(FATAL_ERROR "korhlpdn_target_resources: no resource script given for ${target}")
  endif()
  set(scripts)
  foreach(script IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH script BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    list(APPEND scripts "${script}")
  endforeach()

  if(WIN32)
    if(NOT CMAKE_RC_COMPILE_OBJECT)
      message(FATAL_ERROR "korhlpdn_target_resources: enable the RC language for ${target}, "
                          "e.g. project(<name> LANGUAGES CXX RC)")
    endif()
    target_sources(${target} PRIVATE ${scripts})
    return()
  endif()

  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "korhlpdn_target_resources: ${target} is not a program; "
                        "on the host only a program's own module takes resources")
  endif()
  find_program(KORHLPDN_WINDRES NAMES i686-w64-mingw32-windres windres)
  if(NOT KORHLPDN_WINDRES)
    message(FATAL_ERROR "korhlpdn_target_resources: the resource compiler i686-w64-mingw32-windres was not "
                        "found: install the Debian package binutils-mingw-w64-i686")
  endif()
  get_property(cmakeDir GLOBAL PROPERTY KORHLPDN_CMAKE_DIR)
  set(embed "${cmakeDir}/KORHLPDNEmbedResources.cmake")
  # The scripts see the target's include folders and definitions, as the
  # resource compiler on Windows does.
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/korhlpdn_resources/${target}")
  get_property(count TARGET ${target} PROPERTY KORHLPDN_RESOURCE_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  foreach(script IN LISTS scripts)
    math(EXPR count "${count} + 1")
    cmake_path(GET script STEM name)
    cmake_path(GET script FILENAME fileName)
    set(res "${dir}/${count}_${name}.res")
    set(source "${dir}/${count}_${name}.cpp")
    add_custom_command(OUTPUT "${res}" "${source}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
      COMMAND "${KORHLPDN_WINDRES}" -O res "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
              "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>" -i "${script}" -o "${res}"
      COMMAND "${CMAKE_COMMAND}" "-DRES=${res}" "-DSOURCE=${source}" "-DSCRIPT=${fileName}" -P "${embed}"
      DEPENDS "${script}" "${embed}"
      COMMENT "Compiling ${fileName} into ${target}"
      COMMAND_EXPAND_LISTS VERBATIM)
    target_sources(${target} PRIVATE "${source}")
  endforeach()
  set_property(TARGET ${target} PROPERTY KORHLPDN_RESOURCE_COUNT ${count})
  # The generated source calls the host's module services.
  set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARIES KORHLPDN::winapi)
endfunction()

# Whether a target links KORHLPDN, directly or through libraries of its
# project.
function(_korhlpdn_links_product target result)
  set(${result} FALSE PARENT_SCOPE)
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  set(libraries)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(libraries ${target} LINK_LIBRARIES)
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(library IN LISTS libraries interface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
    if(library STREQUAL "KORHLPDN::KORHLPDN")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET "${library}" AND NOT library STREQUAL target)
      _korhlpdn_links_product("${library}" found)
      if(found)
        set(${result} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

function(_korhlpdn_copy_dlls_in dir dlls)
  get_property(subdirectories DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _korhlpdn_copy_dlls_in("${subdirectory}" "${dlls}")
  endforeach()
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(done ${target} KORHLPDN_DLLS_COPIED)
    if(NOT type STREQUAL "EXECUTABLE" OR done)
      continue()
    endif()
    _korhlpdn_links_product(${target} links)
    if(NOT links)
      continue()
    endif()
    # References to the DLL targets make the copy wait for them.
    add_custom_target(${target}_korhlpdn_dlls
      COMMAND "${CMAKE_COMMAND}" -E make_directory "$<TARGET_FILE_DIR:${target}>"
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${dlls} "$<TARGET_FILE_DIR:${target}>"
      COMMENT "Copying the DLLs of KORHLPDN beside ${target}"
      VERBATIM)
    add_dependencies(${target} ${target}_korhlpdn_dlls)
    set_property(TARGET ${target} PROPERTY KORHLPDN_DLLS_COPIED TRUE)
  endforeach()
endfunction()

# Windows looks for a program's DLLs beside it: at the end of the given
# folder, each program below it that links KORHLPDN gets the library's DLLs
# and the compiler's runtime DLLs that they need copied beside it.
function(_korhlpdn_copy_dlls_beside_programs dir runtimeDlls)
  if(NOT WIN32)
    return()
  endif()
  set(dlls "$<TARGET_FILE:KORHLPDN::KORHLPDN>" "$<TARGET_FILE:KORHLPDN::BCL>" "$<TARGET_FILE:KORHLPDN::KORHELP1>"
           ${runtimeDlls})
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${dir}]] CALL _korhlpdn_copy_dlls_in [[${dir}]] [[${dlls}]])")
endfunction()
