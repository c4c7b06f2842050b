# The program's version: one set of strings for every program of the project. On Windows they go
# into each executable's version resource; elsewhere, where executables carry no resources,
# lxplatform compiles them in (src/platform/posix/VersionStrings.h.in), so that the window's
# caption reads the same on every system.
#
#   lx_add_version_resource(<target> DESCRIPTION <text> ORIGINAL_FILENAME <name.exe>
#                           [MANIFEST <path to a .manifest>] [ICON <path to an .ico>])
#
# Windows only (elsewhere it does nothing): writes a version resource for <target> into the build
# tree and adds it to the target's sources; with MANIFEST, the manifest is embedded as the
# program's application manifest (RT_MANIFEST, id 1); with ICON, the icon file becomes the
# program's icon (the icon group with id 1, the one Explorer and the taskbar show). The icon may be
# made by the build: it is rebuilt before the resource.
#
# The resource deliberately has no ProductBuild value: the program derives its build number from
# FileVersion.

set(LX_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
set(LX_VERSION_MINOR ${PROJECT_VERSION_MINOR})
set(LX_VERSION_PATCH ${PROJECT_VERSION_PATCH})
set(LX_VERSION_BUILD ${PROJECT_VERSION_TWEAK})
set(LX_VERSION_COMPANY_NAME "Corvanta")
set(LX_VERSION_LEGAL_COPYRIGHT "Copyright (C) Corvanta")
set(LX_VERSION_PRODUCT_NAME "Lyrimo Profile Transfer")
set(LX_VERSION_FILE_VERSION
    "${LX_VERSION_MAJOR}.${LX_VERSION_MINOR}.${LX_VERSION_PATCH}.${LX_VERSION_BUILD}")
set(LX_VERSION_PRODUCT_VERSION "${LX_VERSION_FILE_VERSION}")
set(LX_VERSION_NUMBERS
    "${LX_VERSION_MAJOR},${LX_VERSION_MINOR},${LX_VERSION_PATCH},${LX_VERSION_BUILD}")
# As the caption shows it: the file version without one trailing ".0".
string(REGEX REPLACE "\\.0$" "" LX_VERSION_TEXT "${LX_VERSION_FILE_VERSION}")
# For the scripts (package name, the window test under Wine) and the packaged README.
file(WRITE "${CMAKE_BINARY_DIR}/version.txt" "${LX_VERSION_TEXT}\n")
configure_file("${CMAKE_CURRENT_LIST_DIR}/../packaging/windows/README.txt.in"
               "${CMAKE_BINARY_DIR}/packaging/README.txt" @ONLY)

set(_lx_version_resource_dir "${CMAKE_CURRENT_LIST_DIR}")

if(WIN32)
  # The resource compiler (windres with MinGW-w64) builds the generated .rc files.
  enable_language(RC)
endif()

# Text as the inside of a resource-script string: backslashes and quotes escaped.
function(_lx_rc_quote out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\"\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(lx_add_version_resource target)
  cmake_parse_arguments(ARG "" "DESCRIPTION;ORIGINAL_FILENAME;MANIFEST;ICON" "" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lx_add_version_resource: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_DESCRIPTION OR NOT ARG_ORIGINAL_FILENAME)
    message(FATAL_ERROR "lx_add_version_resource(${target}): DESCRIPTION and ORIGINAL_FILENAME are required")
  endif()
  if(NOT WIN32)
    return()
  endif()

  get_filename_component(internal_name "${ARG_ORIGINAL_FILENAME}" NAME_WLE)
  foreach(field DESCRIPTION ORIGINAL_FILENAME)
    _lx_rc_quote(LX_RC_${field} "${ARG_${field}}")
  endforeach()
  _lx_rc_quote(LX_RC_INTERNAL_NAME "${internal_name}")
  foreach(field COMPANY_NAME LEGAL_COPYRIGHT PRODUCT_NAME FILE_VERSION PRODUCT_VERSION)
    _lx_rc_quote(LX_RC_${field} "${LX_VERSION_${field}}")
  endforeach()
  set(LX_RC_MANIFEST_LINE "")
  if(ARG_MANIFEST)
    get_filename_component(manifest "${ARG_MANIFEST}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${manifest}")
      message(FATAL_ERROR "lx_add_version_resource(${target}): no manifest at ${manifest}")
    endif()
    _lx_rc_quote(quoted_manifest "${manifest}")
    # 1 is the application manifest's id, 24 the manifest resource type.
    set(LX_RC_MANIFEST_LINE "1 24 \"${quoted_manifest}\"")
  endif()

  set(LX_RC_ICON_LINE "")
  set(rc_depends)
  if(ARG_MANIFEST)
    list(APPEND rc_depends "${manifest}")
  endif()
  if(ARG_ICON)
    get_filename_component(icon "${ARG_ICON}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    _lx_rc_quote(quoted_icon "${icon}")
    set(LX_RC_ICON_LINE "1 ICON \"${quoted_icon}\"")
    list(APPEND rc_depends "${icon}")
  endif()

  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${_lx_version_resource_dir}/VersionResource.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  if(rc_depends)
    # The generated script only names these files: a changed one must still rebuild it.
    set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${rc_depends}")
  endif()
endfunction()
