# One-line helpers for tests, benchmarks, fuzz targets and subfolders.

# Adds every direct subfolder of the current source folder that has a CMakeLists.txt,
# so a new area is picked up without editing its parent.
function(qx_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND NOT child STREQUAL "support"
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# qx_add_test(<name> LABELS <layer> <area> SOURCES <files...> [LIBS <targets...>])
# A GoogleTest program registered with CTest under its two labels.
function(qx_add_test name)
  cmake_parse_arguments(T "" "" "LABELS;SOURCES;LIBS" ${ARGN})
  list(LENGTH T_LABELS nlabels)
  if(NOT nlabels EQUAL 2)
    message(FATAL_ERROR "qx_add_test(${name}): LABELS takes a layer and an area")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} qx_test_support GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  # Each test program gets a private runtime folder, so programs that find each other there
  # (application events between programs) meet only the peers their own test starts.
  set(runtime ${CMAKE_BINARY_DIR}/test-runtime/${name})
  file(MAKE_DIRECTORY ${runtime})
  file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}"
    ENVIRONMENT "QX_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;PM_LIBPATH=${CMAKE_BINARY_DIR}/bin;XDG_RUNTIME_DIR=${runtime}"
    TIMEOUT 300)
endfunction()

# qx_add_bench(<name> SOURCES <files...> [LIBS <targets...>])
# A Google Benchmark program; ./build.sh bench runs every one of them.
function(qx_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench/support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY QX_BENCHES ${name})
endfunction()

# qx_add_fuzz(<name> LABELS <layer> <area> SOURCES <files...> [LIBS <targets...>] CORPUS <dir>)
# A libFuzzer target (with QX_FUZZ under clang) or a replay program that runs every file of
# the corpus through the target once; the replay is part of the test suite.
function(qx_add_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(QX_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/support/replay_main.cpp)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(F_CORPUS)
    get_filename_component(corpus ${F_CORPUS} ABSOLUTE)
    if(QX_FUZZ)
      add_test(NAME ${name}_replay COMMAND ${name} -runs=0 ${corpus})
    else()
      add_test(NAME ${name}_replay COMMAND ${name} ${corpus})
    endif()
    set_tests_properties(${name}_replay PROPERTIES LABELS "${F_LABELS};fuzz"
      ENVIRONMENT "PM_LIBPATH=${CMAKE_BINARY_DIR}/bin" TIMEOUT 300)
    set_property(GLOBAL APPEND PROPERTY QX_FUZZERS "${name}=${corpus}")
    # ./build.sh fuzz finds each target's corpus here.
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.corpus "${corpus}")
  endif()
endfunction()
