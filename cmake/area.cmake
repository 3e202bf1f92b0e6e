# The areas of the program, lowest first. An area depends only on the areas before it
# in ALBUM_AREAS (set in the top-level CMakeLists.txt), and the build enforces it:
#  - album_area() links an area's library to every area below it and to nothing above;
#  - each area compiles against its own include view, a folder in the build tree that
#    holds a link named after each area it may include (itself and the areas below), so
#    an include that runs upwards is not found.

# album_view(<name> <areas...>): the folder ${ALBUM_VIEWS_DIR}/<name> with a link
# <area> -> src/<area> for each area given; its path in ALBUM_VIEW_<name>.
function(album_view name)
  set(dir ${ALBUM_VIEWS_DIR}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(area IN LISTS ARGN)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${area} ${dir}/${area} SYMBOLIC)
  endforeach()
  set(ALBUM_VIEW_${name} ${dir} PARENT_SCOPE)
endfunction()

# album_area(<name> [DEPS <outside libraries...>]): a static library of every .cpp in
# the calling folder, seeing and linking only itself and the areas below it.
function(album_area name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$")
  set(has_cpp FALSE)
  foreach(f IN LISTS srcs)
    if(f MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    return()  # a placeholder area with no code yet
  endif()
  list(FIND ALBUM_AREAS ${name} pos)
  if(pos LESS 0)
    message(FATAL_ERROR "area ${name} is not in ALBUM_AREAS")
  endif()
  math(EXPR last "${pos}")
  set(visible)
  foreach(i RANGE ${last})
    list(GET ALBUM_AREAS ${i} area)
    list(APPEND visible ${area})
  endforeach()
  album_view(${name} ${visible})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${ALBUM_VIEW_${name}})
  list(REMOVE_ITEM visible ${name})
  foreach(below IN LISTS visible)
    if(TARGET ${below})
      target_link_libraries(${name} PUBLIC ${below})
    endif()
  endforeach()
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()

# album_forbid_includes(<name> <regex>): the area's library is built only while none of
# its files includes a header whose include line matches <regex> (checked at each build
# that touches one of them).
function(album_forbid_includes name regex)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_includes.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${srcs}" "-DFORBIDDEN=${regex}" -DAREA=${name} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/forbid_includes.cmake
    DEPENDS ${srcs} ${CMAKE_SOURCE_DIR}/cmake/forbid_includes.cmake
    COMMENT "Checking the includes of ${name}"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()
