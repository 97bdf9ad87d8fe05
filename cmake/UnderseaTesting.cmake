find_package(GTest REQUIRED)
include(GoogleTest)

# One GoogleTest binary per folder of tests; every test case becomes its own ctest entry.
function(undersea_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main undersea_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "UNDERSEA_SOURCE_DIR=${PROJECT_SOURCE_DIR};UNDERSEA_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
