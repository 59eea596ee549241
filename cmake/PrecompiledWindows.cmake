# <windows.h> is most of what a translation unit of ours costs to compile (1.6 s of about
# 2.2 s each, the rest of the program's headers and code included): it is parsed once, in
# a precompiled header of its own, and every target of this tree reuses it. A target
# whose flags make the precompiled header unusable reads the header as text instead.

# The build-system targets defined in DIR and in every folder below it.
function(kado_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kado_targets_below("${sub}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Call once, after every target is defined.
function(kado_precompile_windows)
  set(seed "${CMAKE_BINARY_DIR}/kado_pch.cpp")
  file(CONFIGURE OUTPUT "${seed}" CONTENT "// The precompiled <windows.h> is made with this empty unit.\n")
  add_library(kado_pch OBJECT "${seed}")
  target_precompile_headers(kado_pch PRIVATE <windows.h>)
  kado_targets_below("${CMAKE_SOURCE_DIR}" targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} SOURCE_DIR)
    # Ours only: GoogleTest's targets keep their own flags and headers.
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR t STREQUAL kado_pch OR NOT dir MATCHES "^${CMAKE_SOURCE_DIR}(/|$)")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    if(sources MATCHES "\\.cpp(;|$)")
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM kado_pch)
    endif()
  endforeach()
endfunction()
