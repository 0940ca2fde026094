# Fuzz targets (fuzz/). Two ways to build them:
#  * every build: each target as a replayer (fuzz/Replay.cpp) that ctest runs
#    over its kept inputs, fuzz/regressions/<target>/ and fuzz/corpus/<target>/;
#  * -DMW_FUZZ=ON with clang (-DCMAKE_CXX_COMPILER=clang++-14): libFuzzer
#    binaries mw_fuzz_<target>, with AddressSanitizer and
#    UndefinedBehaviorSanitizer on everything in the build (the test suite
#    too, so one build serves the sanitizer run and the fuzzing).
# fuzz/run.sh builds and runs them.
option(MW_FUZZ "Build the libFuzzer targets (clang only)" OFF)

set(MW_FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
# target name, source, extra compile definition (or "-")
set(MW_FUZZ_TARGETS
  content       FuzzContent.cpp     -
  content_level FuzzContent.cpp     MW_FUZZ_WITH_CONTENT
  input_script  FuzzInputScript.cpp -
  run_script    FuzzRunScript.cpp   -
  recording     FuzzRecording.cpp   -
  store         FuzzStore.cpp       -
  po            FuzzPoFile.cpp      -)

if(MW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MW_FUZZ needs clang (libFuzzer), e.g. -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
  # Set through the language flags, whose final value every target of this
  # folder uses, so the libraries made above get coverage instrumentation too.
  # Undefined behaviour stops the run like a crash. The function-type check
  # is left out: it needs RTTI, and clang 14 with coverage cannot place its
  # data beside split coroutine bodies ("cannot represent a difference
  # across sections").
  set(_mw_fuzz_flags "-fsanitize=fuzzer-no-link -fno-sanitize-recover=all -fno-sanitize=function")
  if(NOT MW_SANITIZE)
    string(APPEND _mw_fuzz_flags " -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer")
  endif()
  string(APPEND CMAKE_C_FLAGS " ${_mw_fuzz_flags}")
  string(APPEND CMAKE_CXX_FLAGS " ${_mw_fuzz_flags}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${_mw_fuzz_flags}")
  # MW_SANITIZE's -fsanitize=undefined comes later on the command line and
  # would turn the function check back on: repeat the exclusion after it.
  get_property(_mw_targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${_mw_targets})
    get_target_property(_mw_type ${t} TYPE)
    if(NOT _mw_type STREQUAL "INTERFACE_LIBRARY")
      target_compile_options(${t} PRIVATE -fno-sanitize=function)
    endif()
  endforeach()
  add_compile_options(-fno-sanitize=function)
endif()

set(MW_FUZZ_LIBS mw_host mw_game mw_platform mw_sqlite)
list(LENGTH MW_FUZZ_TARGETS _mw_fuzz_n)
math(EXPR _mw_fuzz_last "${_mw_fuzz_n} - 1")
foreach(i RANGE 0 ${_mw_fuzz_last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET MW_FUZZ_TARGETS ${i} name)
  list(GET MW_FUZZ_TARGETS ${j} source)
  list(GET MW_FUZZ_TARGETS ${k} define)
  set(defines MW_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT define STREQUAL "-")
    list(APPEND defines ${define})
  endif()

  if(MW_FUZZ)
    add_executable(mw_fuzz_${name} ${MW_FUZZ_DIR}/${source})
    target_compile_options(mw_fuzz_${name} PRIVATE ${MW_CORE_FLAGS})
    target_compile_definitions(mw_fuzz_${name} PRIVATE ${defines})
    target_link_options(mw_fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(mw_fuzz_${name} PRIVATE ${MW_FUZZ_LIBS})
  endif()

  if(MW_BUILD_TESTS)
    add_executable(mw_fuzz_replay_${name} ${MW_FUZZ_DIR}/${source} ${MW_FUZZ_DIR}/Replay.cpp)
    target_compile_options(mw_fuzz_replay_${name} PRIVATE ${MW_CORE_FLAGS})
    target_compile_definitions(mw_fuzz_replay_${name} PRIVATE ${defines})
    target_link_libraries(mw_fuzz_replay_${name} PRIVATE ${MW_FUZZ_LIBS})
    set(inputs ${MW_FUZZ_DIR}/regressions/${name} ${MW_FUZZ_DIR}/corpus/${name})
    if(name MATCHES "^content")
      list(APPEND inputs ${MW_FUZZ_DIR}/regressions/content ${MW_FUZZ_DIR}/corpus/content
        ${CMAKE_CURRENT_SOURCE_DIR}/content)
      list(REMOVE_DUPLICATES inputs)
    elseif(name STREQUAL "po")
      list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/content/strings)
    elseif(name STREQUAL "store")
      list(APPEND inputs ${CMAKE_CURRENT_BINARY_DIR}/fuzz-seeds/store)
    endif()
    add_test(NAME FuzzReplay.${name} COMMAND mw_fuzz_replay_${name} ${inputs})
  endif()
endforeach()

if(MW_FUZZ OR MW_BUILD_TESTS)
  add_executable(mw_fuzz_store_seeds ${MW_FUZZ_DIR}/MakeStoreSeeds.cpp)
  target_compile_options(mw_fuzz_store_seeds PRIVATE ${MW_CORE_FLAGS})
  target_link_libraries(mw_fuzz_store_seeds PRIVATE mw_sqlite mw_platform)
endif()
if(MW_BUILD_TESTS)
  add_test(NAME FuzzSeeds.store COMMAND mw_fuzz_store_seeds ${CMAKE_CURRENT_BINARY_DIR}/fuzz-seeds/store)
  set_tests_properties(FuzzSeeds.store PROPERTIES FIXTURES_SETUP mw_store_seeds)
  set_tests_properties(FuzzReplay.store PROPERTIES FIXTURES_REQUIRED mw_store_seeds)
endif()
