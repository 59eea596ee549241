# Native tests and fuzz targets of the skin engine's Windows-free parts.
# Included from tests/native/CMakeLists.txt.

set(KADO_SKIN_TESTS ${CMAKE_CURRENT_LIST_DIR}/skin)
set(KADO_SKIN_IMAGES ${KADO_ROOT}/ui/res/image)
set(KADO_SKIN_FIXTURES ${CMAKE_BINARY_DIR}/skin-fixtures)

# Debian's own interpreter: it has python3-pil, which the PNG fixtures need.
find_program(KADO_DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# The shipped archive, packed exactly as the program's build packs it, and the two
# background images decoded to raw RGBA.
file(GLOB KADO_SKIN_IMAGE_FILES CONFIGURE_DEPENDS ${KADO_SKIN_IMAGES}/*)
add_custom_command(
  OUTPUT ${KADO_SKIN_FIXTURES}/skin.tar
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KADO_SKIN_FIXTURES}
  COMMAND ${KADO_DEBIAN_PYTHON3} ${KADO_ROOT}/tools/pack_skin.py ${KADO_SKIN_FIXTURES}/skin.tar ${KADO_SKIN_IMAGES}
  DEPENDS ${KADO_ROOT}/tools/pack_skin.py ${KADO_SKIN_IMAGE_FILES}
  VERBATIM)
set(KADO_SKIN_FIXTURE_FILES ${KADO_SKIN_FIXTURES}/skin.tar)
foreach(image W1x_map W3x_map)
  add_custom_command(
    OUTPUT ${KADO_SKIN_FIXTURES}/${image}.rgba
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KADO_SKIN_FIXTURES}
    COMMAND ${KADO_DEBIAN_PYTHON3} ${KADO_SKIN_TESTS}/png_to_rgba.py ${KADO_SKIN_IMAGES}/${image}.png
            ${KADO_SKIN_FIXTURES}/${image}.rgba
    DEPENDS ${KADO_SKIN_TESTS}/png_to_rgba.py ${KADO_SKIN_IMAGES}/${image}.png
    VERBATIM)
  list(APPEND KADO_SKIN_FIXTURE_FILES ${KADO_SKIN_FIXTURES}/${image}.rgba)
endforeach()
add_custom_target(native_skin_fixtures DEPENDS ${KADO_SKIN_FIXTURE_FILES})

kado_native_test(native_skin
  ${KADO_SKIN_TESTS}/TarWalkTest.cpp
  ${KADO_SKIN_TESTS}/SkinListTest.cpp
  ${KADO_SKIN_TESTS}/AlphaRegionTest.cpp
  ${KADO_SKIN_TESTS}/WindowsVersionTest.cpp
  ${KADO_ROOT}/skin/TarWalk.cpp
  ${KADO_ROOT}/skin/SkinList.cpp
  ${KADO_ROOT}/skin/SkinListScan.cpp
  ${KADO_ROOT}/skin/AlphaRegion.cpp
  ${KADO_ROOT}/skin/WindowsVersion.cpp)
add_dependencies(native_skin native_skin_fixtures)
target_compile_definitions(native_skin PRIVATE
  KADO_SKIN_FIXTURES="${KADO_SKIN_FIXTURES}"
  KADO_SKIN_IMAGES="${KADO_SKIN_IMAGES}")

# Fuzz targets need clang's libFuzzer. They are built by clang in a tree of their own, so
# the tests above still build with whatever compiler this tree uses; without clang and
# libFuzzer only the fuzz runs are left out.
find_program(KADO_CLANGXX NAMES clang++)
set(KADO_HAVE_LIBFUZZER OFF)
if(KADO_CLANGXX)
  file(WRITE ${CMAKE_BINARY_DIR}/skin-fuzz-probe.cpp
       "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(
    COMMAND ${KADO_CLANGXX} -fsanitize=fuzzer,address,undefined ${CMAKE_BINARY_DIR}/skin-fuzz-probe.cpp
            -o ${CMAKE_BINARY_DIR}/skin-fuzz-probe
    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(KADO_HAVE_LIBFUZZER ON)
  endif()
endif()

if(KADO_HAVE_LIBFUZZER)
  include(ExternalProject)
  set(KADO_SKIN_FUZZ_BIN ${CMAKE_BINARY_DIR}/skin-fuzz)
  ExternalProject_Add(native_skin_fuzzers
    SOURCE_DIR ${KADO_SKIN_TESTS}/fuzz
    BINARY_DIR ${KADO_SKIN_FUZZ_BIN}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${KADO_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  # A short run over each committed corpus, named after its target; new inputs go to a
  # scratch folder, never into it.
  foreach(corpus ${KADO_SKIN_TESTS}/corpus/tarwalk ${KADO_SKIN_TESTS}/corpus/skinlist
                 ${KADO_ROOT}/tests/native/sim/corpus/simtext ${KADO_ROOT}/tests/native/cmd/corpus/cmdline)
    get_filename_component(target ${corpus} NAME)
    set(scratch ${CMAKE_BINARY_DIR}/skin-fuzz-runs/${target})
    add_test(NAME fuzz_${target}
      COMMAND ${CMAKE_COMMAND} -DFUZZER=${KADO_SKIN_FUZZ_BIN}/fuzz_${target} -DSCRATCH=${scratch}
              -DCORPUS=${corpus} -DSECONDS=5
              -P ${KADO_SKIN_TESTS}/fuzz/RunFuzzer.cmake)
  endforeach()
else()
  message(STATUS "clang++ with libFuzzer not found: skin fuzz runs left out")
endif()
