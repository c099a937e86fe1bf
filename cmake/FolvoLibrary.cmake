# folvo_toolkit_library(name folder [DEPS ...]): a static library of every .cpp
# in toolkit/<folder>, included as "<folder>/header.h" from the toolkit root.
# A folder without sources yet gives an interface target, so dependents link.
function(folvo_toolkit_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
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
