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
    add_library(${name} STATIC)
    folvo_compile_in_units(${name} ${CMAKE_SOURCE_DIR}/toolkit ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/toolkit)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/toolkit)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# folvo_folder_units(out name root [BATCH n] sources...): source files that
# each include files of one folder of `sources` by their paths under `root`,
# made in the build folder for target `name`; their names go to `out`.
# Without BATCH a unit holds its folder's every file, whose names at file
# scope (in an anonymous namespace too) must differ
# (tests/units/check_unit_names.py); with BATCH, at most n files packed so
# that no two of a unit declare one name (cmake/pack_units.py). A unit's
# files share the parse of the headers they all include (the standard
# library's, the test framework's, wxWidgets'). `root` must come first in
# the target's include path. The units read the same in every checkout, so
# the compiler cache serves them across checkouts.
function(folvo_folder_units out name root)
  cmake_parse_arguments(ARG "" "BATCH" "" ${ARGN})
  set(relatives)
  foreach(source ${ARG_UNPARSED_ARGUMENTS})
    file(RELATIVE_PATH relative ${root} ${source})
    list(APPEND relatives ${relative})
  endforeach()
  if(ARG_BATCH)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/pack_units.py ${root} ${ARG_BATCH} ${relatives}
                    OUTPUT_VARIABLE packed COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" packed "${packed}")
  else()
    set(packed)
    foreach(relative ${relatives})
      cmake_path(GET relative PARENT_PATH folder)
      string(REPLACE "/" "_" group "${folder}")
      if(NOT group)
        set(group root)
      endif()
      list(APPEND packed "${group}\t${relative}")
    endforeach()
  endif()
  set(groups)
  foreach(line ${packed})
    if(line MATCHES "^([^\t]+)\t(.+)$")
      list(APPEND groups ${CMAKE_MATCH_1})
      string(APPEND content_${CMAKE_MATCH_1} "#include \"${CMAKE_MATCH_2}\"\n")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES groups)
  set(units)
  foreach(group ${groups})
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/${name}_units/${group}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "${content_${group}}" @ONLY)
    list(APPEND units ${unit})
  endforeach()
  set(${out} ${units} PARENT_SCOPE)
endfunction()

# folvo_compile_in_units(target root sources...): `target` compiles `sources`
# in units of at most FOLVO_UNIT_FILES files of one folder (above): most of
# a file's compile time is the parse of the standard library's or
# wxWidgets' headers, which a unit's files share.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(FOLVO_UNIT_FILES 8)
function(folvo_compile_in_units target root)
  folvo_folder_units(units ${target} ${root} BATCH ${FOLVO_UNIT_FILES} ${ARGN})
  target_sources(${target} PRIVATE ${units} ${ARGN})
  set_source_files_properties(${ARGN} PROPERTIES HEADER_FILE_ONLY ON)
  target_include_directories(${target} BEFORE PRIVATE ${root})
endfunction()

# folvo_test_suite(name folder LIBS ...): one GoogleTest executable of every
# .cpp in tests/<folder>; nothing while the folder has no tests.
function(folvo_test_suite name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  folvo_folder_units(units ${name} ${CMAKE_SOURCE_DIR}/tests/${folder} ${sources})
  add_executable(${name} ${units} ${sources})
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  # Most of a test file's build is the expansion of its checks, which the
  # optimiser only slows down; the code that runs long is the toolkit's.
  # Their debug information is line tables alone, enough for the sanitizers'
  # reports, where full information costs an eighth more compile time.
  target_compile_options(${name} PRIVATE -O0 $<$<CONFIG:Debug>:-g1>)
  # In a sanitizer build the test files leave out the checks that cost most
  # in code of their kind, for half their compile time: the dynamic type of
  # every call through a class with virtual functions (the toolkit is
  # C-like), the use of a stack variable after its block (the checks'
  # temporaries), and the null, alignment, object-size and pointer-overflow
  # checks of every pointer used (measured on the largest unit: 59.6 s of
  # processor with them, 33.7 s without; AddressSanitizer still stops a bad
  # access). The toolkit, the application and the probe keep every check.
  if(FOLVO_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize-address-use-after-scope
      -fno-sanitize=vptr,alignment,null,nonnull-attribute,returns-nonnull-attribute,object-size,pointer-overflow)
  endif()
  # Test files sit in subfolders beside their sources; shared helpers stay at
  # the suite's top and are included by bare name.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/${folder})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} folvo_test_support GTest::gtest_main)
  folvo_shared_pch(${name} tests ${FOLVO_TEST_PCH})
  folvo_suite_tests(${name} "FOLVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# folvo_shared_pch(name group headers...): `headers` precompiled once for the
# first target of `group` and reused by its later targets, which compile
# with the same flags. A header held here is still included by each file
# that uses it; the precompiled one only goes first. (The toolkit's files,
# small and mostly C-like, gain nothing from one.)
function(folvo_shared_pch name group)
  get_property(owner GLOBAL PROPERTY FOLVO_PCH_${group})
  if(owner)
    target_precompile_headers(${name} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${name} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY FOLVO_PCH_${group} ${name})
  endif()
endfunction()

# The test framework and the standard headers most test files include: a
# sixth of a test unit's compile time.
set(FOLVO_TEST_PCH <gtest/gtest.h> <algorithm> <cmath> <cstdio> <cstdlib> <cstring> <filesystem> <fstream> <map>
    <memory> <set> <sstream> <string> <vector>)

# folvo_suite_tests(name environment): one CTest entry per GoogleTest suite of
# program `name`, listed after each link (cmake/FolvoSuiteTests.cmake), and
# one per case of the suites named in FOLVO_LONG_SUITES; a program not built
# yet shows as one failing entry.
function(folvo_suite_tests name environment)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  list(JOIN FOLVO_LONG_SUITES "," long_suites)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}> -D CTEST_FILE=${tests_file}
            -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -D TEST_ENVIRONMENT=${environment}
            -D LONG_SUITES=${long_suites} -P ${CMAKE_SOURCE_DIR}/cmake/FolvoSuiteTests.cmake
    VERBATIM)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/FolvoSuiteTests.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${tests_file}]==])\n  include([==[${tests_file}]==])\n"
    "else()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# folvo_links_alone(name): a program holding every object of library `name`
# (a toolkit library or a folder of the application), linked with the
# libraries it declares and nothing else. A call from
# the library into a library above it is then an undefined reference and the
# build fails, naming it. Libraries without sources yet have nothing to check.
function(folvo_links_alone name)
  get_target_property(type ${name} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  # Their one source, an empty main, compiles once for all of them.
  if(NOT TARGET folvo_links_alone_main)
    add_library(folvo_links_alone_main OBJECT ${CMAKE_SOURCE_DIR}/tests/layering/links_alone.cpp)
  endif()
  add_executable(${name}_links_alone $<TARGET_OBJECTS:folvo_links_alone_main>)
  target_link_libraries(${name}_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
endfunction()
