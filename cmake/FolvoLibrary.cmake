# folvo_toolkit_library(name folder [DEPS ...]): a static library of every .cpp
# in toolkit/<folder>, included as "<folder>/header.h" from the toolkit root.
# A folder without sources yet gives an interface target, so dependents link.
# Libraries depend in one direction: a DEPS entry that names a toolkit
# library at or after `folder` in FOLVO_LAYERS stops the configure.
function(folvo_toolkit_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  list(FIND FOLVO_LAYERS ${folder} layer)
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^folvo_(.+)$")
      list(FIND FOLVO_LAYERS ${CMAKE_MATCH_1} depLayer)
      if(depLayer GREATER_EQUAL layer)
        message(FATAL_ERROR "${name} may not link ${dep}: a library links only those before it in ${FOLVO_LAYERS}")
      endif()
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/toolkit/${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/toolkit)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/toolkit)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# folvo_test_suite(name folder LIBS ...): one GoogleTest executable of every
# .cpp in tests/<folder>; nothing while the folder has no tests.
function(folvo_test_suite name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # Test files sit in subfolders beside their sources; shared helpers stay at
  # the suite's top and are included by bare name.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/${folder})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} folvo_test_support GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "FOLVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# folvo_links_alone(name): a program holding every object of toolkit library
# `name`, linked with the libraries it declares and nothing else. A call from
# the library into a library above it is then an undefined reference and the
# build fails, naming it. Libraries without sources yet have nothing to check.
function(folvo_links_alone name)
  get_target_property(type ${name} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  add_executable(${name}_links_alone ${CMAKE_SOURCE_DIR}/tests/layering/links_alone.cpp)
  target_link_libraries(${name}_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
endfunction()
