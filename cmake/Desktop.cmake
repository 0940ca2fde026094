# The desktop front end: the game in an SDL window (`meanwhile play`) and
# pictures of frames without a display (`meanwhile snapshot`).
option(MW_BUILD_DESKTOP "Build the SDL desktop front end" ON)
if(NOT MW_BUILD_DESKTOP)
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(MW_SDL IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image)
if(NOT MW_SDL_FOUND)
  message(FATAL_ERROR "The desktop front end needs SDL2, SDL2_ttf and SDL2_image: "
    "apt-get install libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev "
    "(or configure with -DMW_BUILD_DESKTOP=OFF)")
endif()

file(GLOB MW_DESKTOP_SOURCES CONFIGURE_DEPENDS frontends/desktop/*.cpp)
add_library(mw_desktop OBJECT ${MW_DESKTOP_SOURCES})
# Same object model as the core: no RTTI.
target_compile_options(mw_desktop PRIVATE -Wall -Wextra -fno-rtti)
target_link_libraries(mw_desktop PUBLIC mw_platform PkgConfig::MW_SDL)

if(TARGET meanwhile)
  target_link_libraries(meanwhile PRIVATE mw_desktop PkgConfig::MW_SDL)
  target_compile_definitions(meanwhile PRIVATE MW_HAVE_DESKTOP)
endif()

if(MW_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # Its own program: the main suite does not link SDL.
  file(GLOB MW_DESKTOP_TEST_SOURCES CONFIGURE_DEPENDS tests/desktop/*.cpp)
  add_executable(mw_desktop_tests ${MW_DESKTOP_TEST_SOURCES} tests/support/TempStore.cpp)
  target_compile_options(mw_desktop_tests PRIVATE -Wall -Wextra -fno-rtti)
  target_compile_definitions(mw_desktop_tests PRIVATE MW_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  # The check of what is seen (a writers' tool) measures on this front end's pixels;
  # its tests patch fixture JSON with nlohmann-json.
  target_link_libraries(mw_desktop_tests PRIVATE mw_desktop mw_tools mw_host mw_game mw_platform mw_sqlite
    PkgConfig::MW_SDL GTest::gtest GTest::gtest_main nlohmann_json::nlohmann_json)
  gtest_discover_tests(mw_desktop_tests DISCOVERY_TIMEOUT 60)
endif()

if(MW_BUILD_TESTS AND TARGET meanwhile)
  # The check of what is seen over the whole story: every branch, every moment.
  # Slow under the sanitizers, hence its own budget; SDL's libraries keep what
  # they load, as for the desktop suites, so no leak checks here.
  add_test(NAME LookStory COMMAND meanwhile look --content ${CMAKE_CURRENT_SOURCE_DIR}/content --budget 1500)
  set_tests_properties(LookStory PROPERTIES TIMEOUT 1800
    ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data;ASAN_OPTIONS=detect_leaks=0")
endif()
