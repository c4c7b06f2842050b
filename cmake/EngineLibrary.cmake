# One static library per source folder. Each library exposes only its own headers, through an
# include root in the build tree that holds a link named after the folder: a source that includes
# a header of a folder its library does not link fails to compile.
function(lx_expose_folder target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

function(lx_engine_library target)
  add_library(${target} STATIC ${ARGN})
  lx_expose_folder(${target})
endfunction()
