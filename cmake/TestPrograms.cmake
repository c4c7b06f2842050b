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
