# The product: the help window and the help tables. KORHLPDN is the library
# that applications load; korhlpdn_static holds the same code for the test
# programs, which reach inside it.
set(KOR_PRODUCT_SOURCES
  ${PROJECT_SOURCE_DIR}/window/framelookup.cpp
  ${PROJECT_SOURCE_DIR}/window/helpcommands.cpp
  ${PROJECT_SOURCE_DIR}/window/helprequest.cpp
  ${PROJECT_SOURCE_DIR}/window/helpwindow.cpp
  ${PROJECT_SOURCE_DIR}/window/loadentry.cpp
  ${PROJECT_SOURCE_DIR}/window/settings.cpp
  ${PROJECT_SOURCE_DIR}/tables/ihelptbl.cpp
)

function(kor_product_target target kind)
  add_library(${target} ${kind} ${KOR_PRODUCT_SOURCES})
  target_include_directories(${target}
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:${KOR_INSTALL_INCLUDEDIR}>
    PRIVATE ${PROJECT_SOURCE_DIR}/window ${PROJECT_SOURCE_DIR}/tables ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC BCL KORHELP1 winapi)
endfunction()

kor_product_target(KORHLPDN SHARED)
target_compile_definitions(KORHLPDN PRIVATE KORHLPDN_BUILD)
set_target_properties(KORHLPDN PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON PREFIX "")
# A Windows library is known by its file name only; without a soname the
# host's loader, too, keeps copies of the library under other names apart.
set_target_properties(KORHLPDN PROPERTIES NO_SONAME ON)
if(WIN32)
  # The loader calls the library's own entry, which starts the runtime.
  target_link_options(KORHLPDN PRIVATE -Wl,-e,_libraryEntry@12)
endif()
kor_version_resource(KORHLPDN "HTML help window for Borvane applications")

# Built only for the programs that link it.
kor_product_target(korhlpdn_static STATIC)
set_target_properties(korhlpdn_static PROPERTIES EXCLUDE_FROM_ALL ON)
target_compile_definitions(korhlpdn_static PUBLIC KORHLPDN_STATIC)
