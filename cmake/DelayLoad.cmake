# kado_delay_load(DLL...): the programs of the calling directory load each DLL at their
# first call into it, not at start-up. Under Wine, user32 alone costs a console program
# more than its whole run.
#
# The delay-load import library must come before the ordinary one and after every
# library that calls into it, so it goes at the head of the directory's standard
# libraries, which the linker sees last.
#
# x86_64 only: the i686 linker discards the code of an import library member when no
# symbol reference reaches it, and the load thunks of a dlltool delay library are
# reached only through their address-table slots, which do not count. The slots stay 0
# and the first call into the library jumps to address 0, so the i686 build imports these
# libraries at start-up (tests/check_i686.sh catches such slots).
function(kado_delay_load)
  if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    return()
  endif()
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
    list(APPEND deps delaylib_${base})
  endforeach()
  set(CMAKE_C_STANDARD_LIBRARIES "${libs} ${CMAKE_C_STANDARD_LIBRARIES}" PARENT_SCOPE)
  set(CMAKE_CXX_STANDARD_LIBRARIES "${libs} ${CMAKE_CXX_STANDARD_LIBRARIES}" PARENT_SCOPE)
  set(KADO_DELAYLIB_TARGETS ${deps} PARENT_SCOPE)
endfunction()
