# The compiler's warnings, as errors, for every target of the tree: one
# function, called by zol_program() and, at the end of the top-level
# CMakeLists.txt, for every other C++ target of every folder (so that a new
# folder's targets get them without a word). A target of a new program folder
# may also call it itself:   zol_set_options(my_target)
option(ZOL_WARNINGS_AS_ERRORS "Compiler warnings fail the build" ON)

set(ZOL_WARNINGS -Wall -Wextra -Wshadow -Wconversion -Wpedantic)

function(zol_set_options target)
  get_target_property(done ${target} ZOL_OPTIONS_SET)
  if(done)
    return()
  endif()
  target_compile_options(${target} PRIVATE ${ZOL_WARNINGS})
  if(ZOL_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  set_target_properties(${target} PROPERTIES ZOL_OPTIONS_SET TRUE)
endfunction()

# zol_set_options() for each library, program and module built from sources
# in `directory` and the folders below it.
function(zol_set_options_below directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      zol_set_options(${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    zol_set_options_below(${subdirectory})
  endforeach()
endfunction()
