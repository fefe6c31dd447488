# Resource scripts of the tests and benchmarks (applications use
# korhlpdn_target_resources).

# kor_compile_res(RES RC): on the host, compiles the resource script RC to
# the compiled resource file RES with the Windows build's resource compiler.
function(kor_compile_res res rc)
  get_filename_component(dir ${res} DIRECTORY)
  get_filename_component(script ${rc} NAME)
  add_custom_command(OUTPUT ${res}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${KOR_WINDRES} -O res -i ${rc} -o ${res}
    DEPENDS ${rc}
    COMMENT "Compiling ${script}"
    VERBATIM)
endfunction()

# kor_resource_library(NAME RC RES): the resources of RC as a library of
# their own. On Windows the resource-only DLL NAME.dll; on the host the
# compiled resource file RES, made by the target NAME, which the host's
# module services load as a module.
function(kor_resource_library name rc res)
  if(WIN32)
    add_library(${name} SHARED ${rc})
    set_target_properties(${name} PROPERTIES PREFIX "" LINKER_LANGUAGE CXX)
    target_link_options(${name} PRIVATE -nostdlib -Wl,-e,0)
  else()
    kor_compile_res(${res} ${rc})
    add_custom_target(${name} DEPENDS ${res})
  endif()
endfunction()
