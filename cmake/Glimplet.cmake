# Shared build rules: every folder of src/ becomes one static library whose sources are found by glob,
# and every folder of tests/ that mirrors it becomes one or two test executables.

set(GLIMPLET_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# Every target compiles with the same flags and the same Qt modules, so one precompiled header serves all.
add_library(glimplet_base INTERFACE)
target_include_directories(glimplet_base INTERFACE ${GLIMPLET_SOURCE_ROOT})
target_link_libraries(glimplet_base INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Svg Qt6::Concurrent Qt6::DBus
  QCoro6::Core QCoro6::Network)
target_compile_options(glimplet_base INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(glimplet_base INTERFACE QT_NO_KEYWORDS QT_NO_FOREACH)

# Everything under resources/ is built into the program under ":/glimplet/", found by glob.
file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/resources
  ${PROJECT_SOURCE_DIR}/resources/*)
list(FILTER resource_files EXCLUDE REGEX "\\.qrc$")
file(WRITE ${CMAKE_BINARY_DIR}/resources_anchor.cpp "// anchor for the built-in resources\n")
add_library(glimplet_resources STATIC ${CMAKE_BINARY_DIR}/resources_anchor.cpp)
target_link_libraries(glimplet_resources PUBLIC Qt6::Core)
set_target_properties(glimplet_resources PROPERTIES AUTOMOC OFF)
list(TRANSFORM resource_files PREPEND ${PROJECT_SOURCE_DIR}/resources/)
qt_add_resources(glimplet_resources glimplet PREFIX /glimplet BASE ${PROJECT_SOURCE_DIR}/resources
  FILES ${resource_files})
target_link_libraries(glimplet_base INTERFACE glimplet_resources)

# No precompiled header, in any build: even the few headers that nearly every file includes (QObject,
# QString, QWidget, QImage, QPainter and the standard library) make one of over 130 MB that every compile
# has to map, which costs more than it saves. The quick build's unity batches parse the shared headers once
# per batch instead. Headers include only what they use, so each compiles on its own.
# glimplet_module(NAME DIR <folder under src> [DEPS targets...])
function(glimplet_module name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${GLIMPLET_SOURCE_ROOT}/${ARG_DIR}/*.cpp ${GLIMPLET_SOURCE_ROOT}/${ARG_DIR}/*.h)
  set(target glimplet_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC glimplet_base ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE glimplet_base ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY GLIMPLET_MODULES ${name})
  set_property(GLOBAL PROPERTY GLIMPLET_MODULE_DIR_${name} ${ARG_DIR})
  set_property(GLOBAL PROPERTY GLIMPLET_MODULE_DEPS_${name} ${ARG_DEPS})
endfunction()
