# Third-party libraries. Natively they come from Debian's packages; the MinGW build finds the
# cross-built copies under LX_WIN_DEPS (see scripts/lib/windows-deps.sh).
find_package(ZLIB REQUIRED)
# libdeflate deflates and inflates whole members and computes the CRC-32. Debian's package has
# no CMake files (its pkg-config file names only the library), and the MinGW build links the
# static library cross-built under LX_WIN_DEPS, so both are found by their files.
find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
find_library(LIBDEFLATE_LIBRARY NAMES deflate libdeflate REQUIRED)
add_library(lx_libdeflate INTERFACE)
target_include_directories(lx_libdeflate SYSTEM INTERFACE ${LIBDEFLATE_INCLUDE_DIR})
target_link_libraries(lx_libdeflate INTERFACE ${LIBDEFLATE_LIBRARY})
find_package(RapidJSON QUIET)
if(NOT RapidJSON_FOUND)
  find_path(RAPIDJSON_INCLUDE_DIRS rapidjson/document.h REQUIRED)
else()
  set(RAPIDJSON_INCLUDE_DIRS ${RapidJSON_INCLUDE_DIRS} ${RAPIDJSON_INCLUDE_DIRS})
endif()
add_library(lx_rapidjson INTERFACE)
target_include_directories(lx_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIRS})
target_compile_definitions(lx_rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)

find_package(CLI11 QUIET CONFIG)
if(NOT CLI11_FOUND)
  find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 INTERFACE ${CLI11_INCLUDE_DIR})
endif()

if(LX_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

set(LX_HAVE_QT OFF)
set(LX_QT_MINGW "" CACHE PATH "Qt for MinGW (scripts/lib/qt-mingw.sh); the Windows window is built with it")
if(LX_BUILD_GUI AND NOT CMAKE_CROSSCOMPILING)
  # The window needs Widgets and its tests Test. The kit draws its pictures without the SVG
  # module where a Qt lacks it (the Windows one), but the renderings it then draws from are made
  # here at build time with it, so natively all three are needed.
  find_package(Qt6 COMPONENTS Widgets Svg Test)
  if(NOT Qt6_FOUND)
    message(FATAL_ERROR "The window needs Qt 6 with the Widgets, Svg and Test modules "
                        "(Debian: qt6-base-dev qt6-svg-dev); -DLX_BUILD_GUI=OFF builds without it.")
  endif()
  set(LX_HAVE_QT ON)
elseif(LX_BUILD_GUI AND LX_QT_MINGW)
  # A static Qt without the SVG module; moc, rcc and uic are the build machine's own Qt tools.
  list(APPEND CMAKE_FIND_ROOT_PATH ${LX_QT_MINGW})
  set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt, whose tools the Windows build runs")
  execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE _lx_multiarch
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${_lx_multiarch}/cmake CACHE PATH "The build machine's Qt CMake files")
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  set(LX_HAVE_QT ON)
endif()
message(STATUS "Qt window and kit: ${LX_HAVE_QT}")
