# The project's version in each DLL that it builds, as a VERSIONINFO
# resource, so that Windows' file properties and installers can read it.
function(kor_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  set(KOR_VERSION_FILE_NAME "${target}.dll")
  set(KOR_VERSION_INTERNAL_NAME "${target}")
  set(KOR_VERSION_DESCRIPTION "${description}")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${script} @ONLY)
  target_sources(${target} PRIVATE ${script})
endfunction()
