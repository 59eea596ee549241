# kado_delay_load(DLL...): the programs of the calling directory load each DLL at their
# first call into it, not at start-up. Under Wine, user32 alone costs a console program
# more than its whole run.
#
# The delay-load import library must come before the ordinary one and after every
# library that calls into it, so it goes at the head of the directory's standard
# libraries, which the linker sees last.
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
    list(APPEND deps delaylib_${base})
  endforeach()
  set(CMAKE_C_STANDARD_LIBRARIES "${libs} ${CMAKE_C_STANDARD_LIBRARIES}" PARENT_SCOPE)
  set(CMAKE_CXX_STANDARD_LIBRARIES "${libs} ${CMAKE_CXX_STANDARD_LIBRARIES}" PARENT_SCOPE)
  set(KADO_DELAYLIB_TARGETS ${deps} PARENT_SCOPE)
endfunction()

# kado_delay_load_target(TARGET DLL...): the same for one program whose libraries link the
# DLLs themselves (their own -lNAME comes before the standard libraries, so the first form
# cannot win there). In a folder of the program's own, searched before the system's, each
# -lNAME finds a linker script that reads the delay-load library first and then the
# ordinary one, for what that holds besides imports (GUIDs, small static helpers).
function(kado_delay_load_target target)
  set(dir ${CMAKE_BINARY_DIR}/delaylib/${target})
  foreach(dll ${ARGN})
    string(REGEX REPLACE "\\.dll$" "" base ${dll})
    set(lib ${dir}/lib${base}_delay.a)
    file(WRITE ${dir}/lib${base}.a "INPUT(${lib} /usr/${KADO_TRIPLE}/lib/lib${base}.a)\n")
    add_custom_command(OUTPUT ${lib}
      COMMAND ${CMAKE_SOURCE_DIR}/tools/make_delaylib.sh ${KADO_TRIPLE} ${dll} ${lib}
      DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_delaylib.sh
      VERBATIM)
    list(APPEND libs ${lib})
  endforeach()
  add_custom_target(delaylib_${target} DEPENDS ${libs})
  add_dependencies(${target} delaylib_${target})
  target_link_directories(${target} PRIVATE ${dir})
endfunction()
