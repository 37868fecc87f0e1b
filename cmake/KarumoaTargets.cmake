# Helpers shared by every deliverable and test target.
#
# Every program and library of the suite carries a version resource (file and
# product version from the project version, a Japanese string table), and every
# program an application manifest (common controls 6, per-monitor DPI
# awareness, its execution level). Both are generated here, once, from the
# templates beside this file.

set(KARUMOA_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KARUMOA_COMPANY "Quorvane Inc.")
set(KARUMOA_PRODUCT "カルモア")
# The one version text of the suite: version resources, the installer and
# the installed version value all show it.
set(KARUMOA_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(KARUMOA_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")

# Writes the resource script of target's version resource (and manifest when
# manifestId is not empty) and adds it to the target's sources.
function(_karumoa_add_version_resource target fileName fileType description manifestId executionLevel)
  if(NOT description)
    set(description ${KARUMOA_PRODUCT})
  endif()
  set(KARUMOA_FILE_NAME ${fileName})
  get_filename_component(KARUMOA_INTERNAL_NAME ${fileName} NAME_WE)
  set(KARUMOA_FILE_TYPE ${fileType})
  set(KARUMOA_DESCRIPTION ${description})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.resources)
  if(manifestId)
    set(KARUMOA_MANIFEST_NAME ${target})
    set(KARUMOA_EXECUTION_LEVEL ${executionLevel})
    configure_file(${KARUMOA_CMAKE_DIR}/Application.manifest.in ${dir}/${fileName}.manifest @ONLY)
    set(KARUMOA_MANIFEST_LINE "${manifestId} 24 \"${dir}/${fileName}.manifest\"")
  else()
    set(KARUMOA_MANIFEST_LINE "")
  endif()
  configure_file(${KARUMOA_CMAKE_DIR}/VersionInfo.rc.in ${dir}/VersionInfo.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/VersionInfo.rc)
  if(manifestId)
    set_source_files_properties(${dir}/VersionInfo.rc PROPERTIES OBJECT_DEPENDS ${dir}/${fileName}.manifest)
  endif()
endfunction()

# A GUI or console program of the suite: wide entry point (wWinMain/wmain),
# Unicode, statically linked, with version resource and manifest. It runs with
# the rights of the user who starts it; HIGHEST_AVAILABLE is for the one that
# must write machine-wide settings: an administrator with UAC is asked once,
# when it starts (so it must be started through the shell), and a standard
# user runs it as is, in the own profile.
#   karumoa_program(target [GUI] [HIGHEST_AVAILABLE] SOURCES ... [LIBS ...] [OUTPUT_NAME name] [DESCRIPTION text])
function(karumoa_program target)
  cmake_parse_arguments(ARG "GUI;HIGHEST_AVAILABLE" "OUTPUT_NAME;DESCRIPTION" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set(name ${target})
  if(ARG_OUTPUT_NAME)
    set(name ${ARG_OUTPUT_NAME})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name})
  endif()
  set(level asInvoker)
  if(ARG_HIGHEST_AVAILABLE)
    set(level highestAvailable)
  endif()
  # 1 = CREATEPROCESS_MANIFEST_RESOURCE_ID
  _karumoa_add_version_resource(${target} ${name}.exe VFT_APP "${ARG_DESCRIPTION}" 1 ${level})
  target_link_options(${target} PRIVATE -municode)
  if(ARG_GUI)
    target_link_options(${target} PRIVATE -mwindows)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()

# A dynamic-link library of the suite with undecorated exports from a .def
# file and a version resource. It gets no manifest: a library takes the
# common controls and DPI awareness of the program that loads it.
#   karumoa_library(target SOURCES ... [DEF file.def] [LIBS ...] [OUTPUT_NAME name] [DESCRIPTION text])
function(karumoa_library target)
  cmake_parse_arguments(ARG "" "DEF;OUTPUT_NAME;DESCRIPTION" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES} ${ARG_DEF})
  set(name ${target})
  if(ARG_OUTPUT_NAME)
    set(name ${ARG_OUTPUT_NAME})
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  _karumoa_add_version_resource(${target} ${name}.dll VFT_DLL "${ARG_DESCRIPTION}" "" "")
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()
