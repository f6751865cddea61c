# zv_add_test(NAME SOURCES a.test.cpp ... [LIBS extra libs] [LABELS label ...])
# One GoogleTest executable per test folder; each TEST becomes its own ctest entry.
find_package(GTest REQUIRED)
include(GoogleTest)
include(ZvSources)

function(zv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  zv_existing_sources(sources ${ARG_SOURCES})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zv_testing zv_engine GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZV_PACKAGE_DIR="${ZV_PACKAGE_DIR}")
  set(properties ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
endfunction()
