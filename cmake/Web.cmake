# The browser build is a project of its own (cmake/wasm, another compiler and
# target); from the normal build, `cmake --build build --target web` makes it
# into build/web-build/web. Not part of the default build: scripts/web-build.sh
# installs its toolchain first.
find_program(MW_CLANG14 clang++-14)
if(NOT MW_CLANG14)
  return()
endif()
set(MW_WEB_BUILD ${CMAKE_BINARY_DIR}/web-build)
add_custom_target(web
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_SOURCE_DIR}/cmake/wasm -B ${MW_WEB_BUILD} -G ${CMAKE_GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_SOURCE_DIR}/cmake/wasm/Toolchain.cmake
  COMMAND ${CMAKE_COMMAND} --build ${MW_WEB_BUILD}
  COMMENT "Building the browser version into ${MW_WEB_BUILD}/web"
  USES_TERMINAL VERBATIM)
