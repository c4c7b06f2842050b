# One list of every program the tests run: the test programs register themselves as they are
# added, and `lx_tests` builds them all. The stages build that one target, so a new test program
# is built and run everywhere without a second edit, and one that does not build fails the stage
# instead of leaving a placeholder that a label filter hides.
function(lx_register_test_program name)
  set_property(GLOBAL APPEND PROPERTY LX_TEST_PROGRAMS ${name})
endfunction()

# Called once, after every test folder: the target that builds what the tests run.
function(lx_add_tests_target)
  get_property(programs GLOBAL PROPERTY LX_TEST_PROGRAMS)
  add_custom_target(lx_tests)
  add_dependencies(lx_tests ${programs})
endfunction()

# The fuzz targets are the files fuzz/fuzz_<target>.cpp: the fuzzing build, its replay by the
# ordinary tests and scripts/fuzz all take them from there.
function(lx_fuzz_targets out)
  file(GLOB sources RELATIVE ${PROJECT_SOURCE_DIR}/fuzz CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/fuzz/fuzz_*.cpp)
  set(targets)
  foreach(source ${sources})
    string(REGEX REPLACE "^fuzz_(.*)\\.cpp$" "\\1" target ${source})
    list(APPEND targets ${target})
  endforeach()
  list(SORT targets)
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The sanitizers' options taken off a target's compile and link lines, and -O2 put on: for the few
# tests whose cost is the engine's own speed over gigabytes (the archives above 4 GiB), which
# would otherwise take most of their timeout on a busy machine. What they prove is the format,
# which optimisation does not change; the sanitized build runs the same code on small data.
function(lx_without_sanitizers target)
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options ${target} ${property})
    if(options)
      list(FILTER options EXCLUDE REGEX "^-f(no-)?sanitize")
      set_property(TARGET ${target} PROPERTY ${property} ${options})
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE -O2)
endfunction()

# `<library>_o2`: a copy of one of our static libraries (and of those of ours it links) with the
# same sources, include folders and definitions, built by lx_without_sanitizers' rules.
function(lx_optimised_copy original)
  set(copy ${original}_o2)
  if(TARGET ${copy})
    return()
  endif()
  get_target_property(sources ${original} SOURCES)
  get_target_property(folder ${original} SOURCE_DIR)
  set(paths)
  foreach(source ${sources})
    if(IS_ABSOLUTE ${source})
      list(APPEND paths ${source})
    else()
      list(APPEND paths ${folder}/${source})
    endif()
  endforeach()
  add_library(${copy} STATIC ${paths})
  foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES COMPILE_DEFINITIONS
                   INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(values ${original} ${property})
    if(values)
      set_property(TARGET ${copy} PROPERTY ${property} ${values})
    endif()
  endforeach()
  get_target_property(links ${original} LINK_LIBRARIES)
  if(links)
    foreach(link ${links})
      set(linked ${link})
      if(TARGET ${link})
        get_target_property(imported ${link} IMPORTED)
        get_target_property(type ${link} TYPE)
        if(NOT imported AND type STREQUAL "STATIC_LIBRARY")
          lx_optimised_copy(${link})
          set(linked ${link}_o2)
        endif()
      endif()
      target_link_libraries(${copy} PUBLIC ${linked})
    endforeach()
  endif()
  lx_without_sanitizers(${copy})
endfunction()
