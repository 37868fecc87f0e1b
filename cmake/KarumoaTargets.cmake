# Helpers shared by every deliverable and test target.

# A GUI or console program of the suite: wide entry point (wWinMain/wmain),
# Unicode, statically linked.
function(karumoa_program target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_options(${target} PRIVATE -municode)
  if(ARG_GUI)
    target_link_options(${target} PRIVATE -mwindows)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()
