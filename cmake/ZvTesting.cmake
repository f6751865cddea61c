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
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/ReleaseAfterEachTest.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zv_testing zv_engine GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZV_PACKAGE_DIR="${ZV_PACKAGE_DIR}")
  # Leak detection on: whatever a test leaves behind is a fault. The one exception is a system
  # library: the GL driver that EGL loads leaves 128 bytes (and libubsan's records of its types)
  # behind when it is unloaded, so their frames belong to no module any more and no suppression
  # can name them; executables on the GL backend therefore run without the leak check.
  if("zv_gl" IN_LIST ARG_LIBS)
    set(properties ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  else()
    set(properties ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
  endif()
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
endfunction()

# zv_add_fuzz_target(NAME SOURCE target.fuzz.cpp [LIBS extra libs])
# The target function LLVMFuzzerTestOneInput, with its seed corpus in corpus/NAME beside it.
# ZV_FUZZ (the clang fuzz preset): a libFuzzer executable fuzz_NAME, part of the `fuzz` target.
# Otherwise: fuzz_NAME_corpus, which feeds every corpus file once, as the test Fuzz.NAME.
option(ZV_FUZZ "Build libFuzzer executables of the fuzz targets (clang only)" OFF)
function(zv_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE" "LIBS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(ZV_FUZZ)
    set(exe fuzz_${name})
    add_executable(${exe} ${ARG_SOURCE})
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz ${exe})
    add_test(NAME Fuzz.${name} COMMAND ${exe} -runs=0 ${corpus})
  else()
    set(exe fuzz_${name}_corpus)
    add_executable(${exe} ${ARG_SOURCE} ${CMAKE_CURRENT_SOURCE_DIR}/CorpusDriver.cpp)
    add_test(NAME Fuzz.${name} COMMAND ${exe} ${corpus})
  endif()
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} zv_engine)
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR})
  set_tests_properties(Fuzz.${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1" LABELS fuzz)
endfunction()
