# kado_delay_load(DLL...): the programs of the calling directory load each DLL at their
# first call into it, not at start-up. Under Wine, user32 alone costs a console program
# more than its whole run.
#
# The delay-load import library must come before the ordinary one and after every
# library that calls into it, so it goes at the head of the directory's standard
# libraries, which the linker sees last.
#
# The programs link through tools/keep_delay_thunks.py, which tells the linker to keep the
# load thunk of every function the objects import from these libraries: the i686 linker
# drops them otherwise, and the first call into the library jumps to address 0
# (tests/check_i686.sh catches such slots).
function(kado_delay_load)
  foreach(dll ${ARGN})
    string(REGEX REPLACE "\\.dll$" "" base ${dll})
    set(lib ${CMAKE_BINARY_DIR}/delaylib/lib${base}_delay.a)
    if(NOT TARGET delaylib_${base})
      add_custom_command(OUTPUT ${lib}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delaylib
        COMMAND ${CMAKE_SOURCE_DIR}/tools/make_delaylib.sh ${KADO_TRIPLE} ${dll} ${lib}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_delaylib.sh
        VERBATIM)
      add_custom_target(delaylib_${base} DEPENDS ${lib})
    endif()
    set(libs "${libs} ${lib}")
    list(APPEND paths ${lib})
    list(APPEND deps delaylib_${base})
  endforeach()
  set(CMAKE_C_STANDARD_LIBRARIES "${libs} ${CMAKE_C_STANDARD_LIBRARIES}" PARENT_SCOPE)
  set(CMAKE_CXX_STANDARD_LIBRARIES "${libs} ${CMAKE_CXX_STANDARD_LIBRARIES}" PARENT_SCOPE)
  set(launcher ${CMAKE_SOURCE_DIR}/tools/keep_delay_thunks.py ${KADO_TRIPLE}-nm ${paths} --)
  set(CMAKE_C_LINKER_LAUNCHER ${launcher} PARENT_SCOPE)
  set(CMAKE_CXX_LINKER_LAUNCHER ${launcher} PARENT_SCOPE)
  # For the programs: build the libraries first, and link again when one or the launcher
  # changes.
  set(KADO_DELAYLIB_TARGETS ${deps} PARENT_SCOPE)
  set(KADO_DELAYLIB_FILES ${paths} ${CMAKE_SOURCE_DIR}/tools/keep_delay_thunks.py PARENT_SCOPE)
endfunction()
