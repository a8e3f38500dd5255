# Unity builds: a target's sources are compiled a few at a time in one unit, so the
# headers, inline functions and template instances they share are compiled once per batch.
# Names at file scope (anonymous namespaces included) must therefore differ between the
# files of one folder.
function(kvr_unity target batch)
  if(KVR_UNITY AND batch GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # A batch includes its sources like headers, so g++ would warn about every type of an
    # anonymous namespace that a test fixture derives from.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# kvr_module(Name dir [STATIC] [BATCH n] DEPS ...): a library of every .cpp below dir;
# BATCH overrides the unity batch (folders whose files clash in a larger one). With
# KVR_SHARED_LIBRARIES (the sanitized tree) it is a shared library, so the many test and
# benchmark programs hold only their own code rather than a copy of every library they
# use; STATIC keeps one static (a library that links a static one, such as GoogleTest, of
# which a process must have one copy).
function(kvr_module name dir)
  cmake_parse_arguments(M "STATIC" "BATCH" "DEPS;EXTRA_SOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  # A program's entry stays out of its library.
  list(FILTER srcs EXCLUDE REGEX "/${dir}/main\\.cpp$")
  list(APPEND srcs ${M_EXTRA_SOURCES})
  if(NOT srcs)
    # An empty folder still gives a target so that others may link it.
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "namespace { [[maybe_unused]] int kvrEmptyModule = 0; }\n")
    set(srcs ${stub})
  endif()
  if(KVR_SHARED_LIBRARIES AND NOT M_STATIC)
    add_library(${name} SHARED ${srcs})
  else()
    add_library(${name} STATIC ${srcs})
  endif()
  if(KVR_SHARED_LIBRARIES)
    # One precompiled header serves every library, so all of them are position-independent.
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  if(M_BATCH)
    kvr_unity(${name} ${M_BATCH})
  else()
    kvr_unity(${name} ${KVR_UNITY_LIBRARY_BATCH})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  # The standard and JSON headers are parsed once for all libraries.
  if(KVR_LIBRARY_PCH)
    get_property(pch_owner GLOBAL PROPERTY KVR_LIBRARY_PCH_OWNER)
    if(NOT pch_owner)
      set_property(GLOBAL PROPERTY KVR_LIBRARY_PCH_OWNER ${name})
      target_precompile_headers(${name} PRIVATE
        <nlohmann/json.hpp> ${KVR_JSON_INSTANCE_HEADER} <algorithm> <functional> <map> <memory> <mutex> <optional> <string> <vector>)
    else()
      target_precompile_headers(${name} REUSE_FROM ${pch_owner})
    endif()
    target_compile_options(${name} PRIVATE -Winvalid-pch)
  endif()
endfunction()

# kvr_tests(Module dir [EXTRA libs] [SHARDS n] [BATCH n] [COST s]): one GoogleTest executable
# of every test source below dir; SHARDS runs it as n processes, BATCH overrides the unity
# batch, COST is a process's usual seconds, so a fresh tree's ctest -j starts the long ones first.
function(kvr_tests module dir)
  if(NOT KVR_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "SHARDS;BATCH;COST" "EXTRA" ${ARGN})
  if(NOT T_COST)
    set(T_COST 10)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(exe test_${module})
  add_executable(${exe} ${srcs})
  # Larger units cost less in all (the templates their files share are compiled once); a
  # folder whose files clash at file scope may take a smaller BATCH.
  if(T_BATCH)
    kvr_unity(${exe} ${T_BATCH})
  else()
    kvr_unity(${exe} ${KVR_UNITY_TEST_BATCH})
  endif()
  target_link_libraries(${exe} PRIVATE ${module} ${T_EXTRA} PlatformTesting GTest::gmock httplib::httplib)
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Test code is compiled once and run once: optimising it costs more than it saves.
  # The libraries under test keep the build type's level.
  target_compile_options(${exe} PRIVATE ${KVR_TEST_COMPILE_OPTIONS})
  # The test frameworks and the JSON library are parsed once for all test programs.
  get_property(pch_owner GLOBAL PROPERTY KVR_TEST_PCH_OWNER)
  if(NOT pch_owner)
    set_property(GLOBAL PROPERTY KVR_TEST_PCH_OWNER ${exe})
    target_precompile_headers(${exe} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp> ${KVR_JSON_INSTANCE_HEADER}
      <functional> <map> <memory> <mutex> <optional> <string> <vector>)
  else()
    target_precompile_headers(${exe} REUSE_FROM ${pch_owner})
  endif()
  add_dependencies(${exe} resources)
  # suppress_equal_addresses=0: the sanitizer keeps every racy address it has seen, suppressed
  # ones too, in a list it searches whole at each race; the web engine's suppressed races
  # grow it to hundreds of thousands, and the suite then spends its time searching.
  set(env "KVR_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:quarantine_size_mb=64:malloc_context_size=10:allocator_release_to_os_interval_ms=-1;UBSAN_OPTIONS=print_stacktrace=1;TSAN_OPTIONS=halt_on_error=0:second_deadlock_stack=1:suppress_equal_addresses=0:suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
  # The thread sanitizer runs the lesson suites, with their media engines, many times slower.
  if(KVR_TSAN)
    set(timeout 3600)
    # The script engine of the test process (it holds the pages' script results) has its
    # collector stop the threads it scans with a signal and wait for each to answer; the
    # sanitizer holds a signal back until the thread next enters one of its wrappers and
    # keeps one of each kind, so now and then an answer never comes and the engine's thread
    # waits on the stopped heap for good. Under the sanitizer no script engine collects
    # garbage: the engine's own processes inherit the setting too, and a test's pages make
    # little of it. The engine's watchdog stops a thread the same way, but nothing here
    # sets one.
    string(APPEND env ";JSC_useGC=0")
  else()
    set(timeout 900)
  endif()
  if(NOT T_SHARDS OR T_SHARDS LESS 2)
    add_test(NAME ${module} COMMAND ${exe} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${module} PROPERTIES TIMEOUT ${timeout} COST ${T_COST} ENVIRONMENT "${env}")
    return()
  endif()
  # A long suite runs as several processes, each a share of its tests, so ctest -j runs
  # them side by side. Every test process has its own home folder.
  math(EXPR last "${T_SHARDS} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${module}.${i} COMMAND ${exe} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${module}.${i} PROPERTIES TIMEOUT ${timeout} COST ${T_COST}
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()
