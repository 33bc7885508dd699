# Every test program links tq5_test_source_dir: TQ5_SOURCE_DIR defaults to this source
# tree, so that a test program finds the project's SQL and definitions from any folder.
add_library(tq5_test_source_dir OBJECT ${CMAKE_CURRENT_LIST_DIR}/test_source_dir.cpp)
target_compile_definitions(tq5_test_source_dir PRIVATE TQ5_BUILT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# tq5_module(NAME DIR [DEPS ...]): a static library from DIR's sources (files ending
# in _test.cpp excluded) and, when DIR has tests, one test executable NAME_test.
function(tq5_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(tests)
    list(REMOVE_ITEM srcs ${tests})
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC tq5_common ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tq5_common ${M_DEPS})
  endif()
  if(tests)
    add_executable(${name}_test ${tests})
    target_link_libraries(${name}_test PRIVATE ${name} ${M_TEST_DEPS} tq5_test_source_dir GTest::gtest GTest::gmock
                                               GTest::gtest_main)
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TQ5_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

# tq5_deliverable(NAME DIR): a window-class library (shared) from DIR's sources, and
# NAME_test from DIR's *_test.cpp files. The library sees the runtime and the host
# only through common/ headers and links nothing but them.
function(tq5_deliverable name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  add_library(${name} SHARED ${srcs})
  target_link_libraries(${name} PRIVATE tq5host tq5rt)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(tests)
    add_executable(${name}_test ${tests})
    target_link_libraries(${name}_test PRIVATE ${name} tq5host tq5rt tq5_test_source_dir GTest::gtest GTest::gmock
                                               GTest::gtest_main)
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "TQ5_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
endfunction()
