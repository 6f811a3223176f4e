# Warnings for our own targets only; third-party headers are included as system headers.
function(brickland_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # GCC 12 at -O2 reports std::string concatenation and vector::insert of initializer lists as
  # overlapping or overflowing copies (false positives inside libstdc++'s inlined code).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
endfunction()

# Collects the sources of one layer. Layers keep their public headers in their subsystem folder and
# the implementation (.cpp and private headers) in src/ beside it.
function(brickland_collect_sources out_var)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${ARGN})
  set(${out_var} ${_sources} PARENT_SCOPE)
endfunction()
