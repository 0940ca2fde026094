# Benchmarks (bench/): the Google Benchmark program mw_bench and mw_start_probe,
# the bare game it starts as a process of its own (cold start, peak memory).
# scripts/bench.sh builds them in Release and prints the table.
if(NOT MW_BUILD_BENCH)
  return()
endif()

find_package(benchmark REQUIRED)

add_executable(mw_start_probe ${CMAKE_CURRENT_SOURCE_DIR}/bench/StartProbe.cpp)
target_compile_options(mw_start_probe PRIVATE ${MW_CORE_FLAGS})
target_link_libraries(mw_start_probe PRIVATE mw_host mw_game mw_platform mw_sqlite)

file(GLOB MW_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
list(FILTER MW_BENCH_SOURCES EXCLUDE REGEX "/bench/StartProbe.cpp$")
add_executable(mw_bench ${MW_BENCH_SOURCES})
# Same object model as the core: no RTTI.
target_compile_options(mw_bench PRIVATE -Wall -Wextra -fno-rtti)
target_compile_definitions(mw_bench PRIVATE MW_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(mw_bench PRIVATE mw_host mw_game mw_platform mw_sqlite benchmark::benchmark)
# The probe is started from beside the benchmark program.
add_dependencies(mw_bench mw_start_probe)

# The desktop window's frame on level 8 (bench/window/): the real window, so
# it needs a display (it starts an Xvfb of its own without one).
if(MW_BUILD_DESKTOP)
  add_executable(mw_window_bench ${CMAKE_CURRENT_SOURCE_DIR}/bench/window/WindowBench.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/bench/BenchSupport.cpp)
  target_compile_options(mw_window_bench PRIVATE -Wall -Wextra -fno-rtti)
  target_compile_definitions(mw_window_bench PRIVATE MW_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(mw_window_bench PRIVATE mw_desktop mw_tools mw_host mw_game mw_platform mw_sqlite PkgConfig::MW_SDL)
endif()
