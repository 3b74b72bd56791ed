# Shared helpers: every subsystem is one static library, one test program and optional
# benchmark and fuzz programs; sources are globbed so that a folder owns its own file list.

set(TAVOKA_COMMON_OPTIONS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # All engine text is Shift-JIS at run time; clang only knows UTF-8, so the fuzz build keeps UTF-8 literals.
  list(APPEND TAVOKA_COMMON_OPTIONS -finput-charset=UTF-8 -fexec-charset=CP932)
endif()
add_compile_options(${TAVOKA_COMMON_OPTIONS})

if(TAVOKA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TAVOKA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# tavoka_library(<folder> [DEPS ...]): src/<folder>/*.cpp as the static library tavoka_<folder>.
function(tavoka_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT sources)  # a subsystem that is still header-only
    add_library(tavoka_${name} INTERFACE)
    target_include_directories(tavoka_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(tavoka_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(tavoka_${name} STATIC ${sources})
  target_include_directories(tavoka_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(tavoka_${name} PUBLIC ${ARG_DEPS})
endfunction()

# tavoka_test(<folder> [DEPS ...]): tests/<folder>/*.cpp as one GoogleTest program labelled <folder>.
function(tavoka_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE tavoka_${name} tavoka_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_${name}
    PROPERTIES LABELS ${name} ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    DISCOVERY_TIMEOUT 60)
endfunction()

# tavoka_bench(<name> SOURCES ... [DEPS ...]): a Google Benchmark program.
function(tavoka_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# tavoka_fuzz(<name> SOURCES ... [DEPS ...]): a libFuzzer program fuzz_<name>.
function(tavoka_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# Adds every <dir>/<child>/CMakeLists.txt, so bench/ and fuzz/ grow one folder per subsystem.
macro(tavoka_add_children dir)
  file(GLOB children CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  foreach(child IN LISTS children)
    get_filename_component(child_dir ${child} DIRECTORY)
    add_subdirectory(${child_dir})
  endforeach()
endmacro()

# In bench/<folder>/ and fuzz/<folder>/: every *.cpp is one program named after its file, made by
# tavoka_bench or tavoka_fuzz.
function(tavoka_programs_per_file maker)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(stem ${source} NAME_WE)
    cmake_language(CALL ${maker} ${stem} SOURCES ${source} DEPS ${ARG_DEPS})
  endforeach()
endfunction()

function(tavoka_bench_folder)
  tavoka_programs_per_file(tavoka_bench ${ARGN})
endfunction()

function(tavoka_fuzz_folder)
  tavoka_programs_per_file(tavoka_fuzz ${ARGN})
endfunction()
