# Outside headers compiled once per target instead of once per source file. The widget code, the
# command line and the tests spend most of their compile time in Qt's, CLI11's and GoogleTest's
# headers; precompiling them halves those targets' build time (the kit: 142 s of CPU to 72 s).
# Only outside headers are listed, so that our own headers' includes keep being checked by every
# build; a source that forgets one of these outside headers still builds, which is the price.
#
#   lx_precompile_headers(<target> [QT] [GTEST] [CLI11])
option(LX_PCH "Precompile the big outside headers of the Qt, command-line and test targets" ON)

set(LX_PCH_STD <algorithm> <atomic> <functional> <map> <memory> <mutex> <optional> <string>
    <vector>)
set(LX_PCH_QT <QApplication> <QImage> <QKeyEvent> <QMenu> <QMouseEvent> <QPainter> <QScreen>
    <QScrollBar> <QTimer> <QVBoxLayout> <QWidget>)
set(LX_PCH_GTEST <gtest/gtest.h>)
set(LX_PCH_CLI11 <CLI/CLI.hpp>)

function(lx_precompile_headers target)
  cmake_parse_arguments(ARG "QT;GTEST;CLI11" "" "" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lx_precompile_headers: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT LX_PCH)
    return()
  endif()
  set(headers ${LX_PCH_STD})
  foreach(kind QT GTEST CLI11)
    if(ARG_${kind})
      list(APPEND headers ${LX_PCH_${kind}})
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
