# SVG pictures for a kit without an SVG renderer.
#
#   lx_prerender_svgs(<target> NAME <name> FILES <svg>...)
#
# Renders each SVG to PNG files at the widths below, with the build machine's Qt, and compiles
# them into <target> as resources under ":/lx/prerendered/<SHA-1 of the SVG>/<width>.png", where
# the kit's SVG image looks for a document's renderings when it has no renderer of its own. Both
# builds do it: the Windows build draws with the PNGs, the native build tests them against the
# renderer.

# Every width the kit draws its pictures at: the 36-pixel dialog icon at each Windows scale from
# 100 % to 350 %, the usual icon sizes, and a few sizes above for larger screens.
set(LX_SVG_PRERENDER_WIDTHS 16 20 24 32 36 40 45 48 54 63 64 72 81 90 96 108 126 128 144 192 256)

set(_lx_svg_prerender_source "${CMAKE_CURRENT_LIST_DIR}/../src/kit/prerender")

# The pre-renderer: <out_tool> is its path, <out_depends> what a command that runs it depends on.
function(_lx_svg_prerender_tool out_tool out_depends)
  if(NOT CMAKE_CROSSCOMPILING)
    if(NOT TARGET lx_svg_prerender)
      add_subdirectory(${_lx_svg_prerender_source} ${CMAKE_BINARY_DIR}/svg-prerender)
    endif()
    set(${out_tool} $<TARGET_FILE:lx_svg_prerender> PARENT_SCOPE)
    set(${out_depends} lx_svg_prerender PARENT_SCOPE)
    return()
  endif()
  # Cross-building: the tool is a project of its own for the build machine, configured once here
  # and brought up to date (nothing to do when current) on every build.
  set(host ${CMAKE_BINARY_DIR}/host-tools/svg-prerender)
  if(NOT EXISTS ${host}/CMakeCache.txt)
    message(STATUS "Configuring the SVG pre-renderer for the build machine (${host})")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CFLAGS --unset=CXXFLAGS
              --unset=LDFLAGS ${CMAKE_COMMAND} -S ${_lx_svg_prerender_source} -B ${host}
              -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release
      RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT status EQUAL 0)
      file(REMOVE ${host}/CMakeCache.txt)
      message(FATAL_ERROR "The SVG pre-renderer for the build machine does not configure "
                          "(it needs the native qt6-base-dev and qt6-svg-dev):\n${log}")
    endif()
  endif()
  # One target brings it up to date for every picture set: builds of one folder running at once
  # would trip over each other.
  if(NOT TARGET lx_svg_prerender_host)
    add_custom_target(lx_svg_prerender_host COMMAND ${CMAKE_COMMAND} --build ${host}
                      BYPRODUCTS ${host}/lx_svg_prerender VERBATIM)
  endif()
  set(${out_tool} ${host}/lx_svg_prerender PARENT_SCOPE)
  set(${out_depends} lx_svg_prerender_host ${host}/lx_svg_prerender PARENT_SCOPE)
endfunction()

function(lx_prerender_svgs target)
  cmake_parse_arguments(ARG "" "NAME" "FILES" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_FILES)
    message(FATAL_ERROR "lx_prerender_svgs(${target}): NAME and FILES are required")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}-prerendered)
  set(svgs)
  set(pngs)
  foreach(svg IN LISTS ARG_FILES)
    get_filename_component(svg ${svg} ABSOLUTE)
    list(APPEND svgs ${svg})
    # The folder names are fixed here, so a changed picture must configure again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${svg})
    file(SHA1 ${svg} hash)
    foreach(width IN LISTS LX_SVG_PRERENDER_WIDTHS)
      list(APPEND pngs ${dir}/${hash}/${width}.png)
    endforeach()
  endforeach()
  _lx_svg_prerender_tool(tool tool_depends)
  string(REPLACE ";" "," widths "${LX_SVG_PRERENDER_WIDTHS}")
  add_custom_command(
    OUTPUT ${pngs}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}
    # A build tool: the sanitizers of an instrumented build have nothing to say about Qt's exit.
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            TSAN_OPTIONS=report_bugs=0 ${tool} ${dir} ${widths} ${svgs}
    DEPENDS ${svgs} ${tool_depends}
    COMMENT "Rendering ${ARG_NAME}'s SVG pictures to PNG"
    VERBATIM)
  qt_add_resources(${target} ${ARG_NAME}_prerendered PREFIX /lx/prerendered BASE ${dir}
                   FILES ${pngs})
endfunction()

# A Windows icon file drawn from an SVG, by the same pre-renderer on the build machine.
#
#   lx_svg_to_ico(<name> SVG <svg> OUTPUT <file.ico>)
#
# Makes the target <name>, which brings <file.ico> up to date: one square PNG entry at each size
# Windows asks a program's icon for, from the small-icon list to the large tiles.
set(LX_ICO_SIZES 16 24 32 48 64 128 256)

function(lx_svg_to_ico name)
  cmake_parse_arguments(ARG "" "SVG;OUTPUT" "" ${ARGN})
  if(NOT ARG_SVG OR NOT ARG_OUTPUT)
    message(FATAL_ERROR "lx_svg_to_ico(${name}): SVG and OUTPUT are required")
  endif()
  get_filename_component(svg ${ARG_SVG} ABSOLUTE)
  get_filename_component(ico ${ARG_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  _lx_svg_prerender_tool(tool tool_depends)
  string(REPLACE ";" "," sizes "${LX_ICO_SIZES}")
  add_custom_command(
    OUTPUT ${ico}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            TSAN_OPTIONS=report_bugs=0 ${tool} --ico ${ico} ${sizes} ${svg}
    DEPENDS ${svg} ${tool_depends}
    COMMENT "Drawing ${name} from ${ARG_SVG}"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${ico})
endfunction()
