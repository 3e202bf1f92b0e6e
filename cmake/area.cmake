# The areas of the program, lowest first. An area depends only on the areas before it
# in ALBUM_AREAS (set in the top-level CMakeLists.txt), and the build enforces it:
#  - album_area() links an area's library to every area below it and to nothing above;
#  - each area compiles against its own include view, a folder in the build tree that
#    holds a link named after each area it may include (itself and the areas below), so
#    an include that runs upwards is not found.
# An area may make a part of its files a library of its own (PART: the widget-free part
# of the platform and of the app area, platform_base and app_base), which the area's
# library links; and an area may link only some libraries of the areas below it (LINKS:
# the album links only those widget-free parts). album_forbid_links() checks, when the
# build is configured, that a target's link closure holds none of the given libraries.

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

# album_area(<name> [PART <part> FILES <stems...>] [LINKS <libraries...>] [DEPS <outside libraries...>])
# A static library of the calling folder's files, seeing only its area and the areas
# below it (the area's include view), and linking PUBLIC:
#  - the libraries of the areas below it: every area's library <area>, or with LINKS only
#    the libraries named, each of which must belong to an area below (an area's library
#    or a part of it);
#  - the parts of its own area made before it;
#  - the outside libraries DEPS.
# Without PART it is the area's library <name>, of every .cpp and .h of the folder (and
# its subfolders) that no part of the area took before it. With PART it is the library
# <name>_<part> of the files FILES names, each a path relative to the folder without its
# extension (<stem>.cpp and <stem>.h, whichever there are); it is to be made before the
# area's library.
function(album_area name)
  cmake_parse_arguments(A "" "PART" "FILES;LINKS;DEPS" ${ARGN})
  list(FIND ALBUM_AREAS ${name} pos)
  if(pos LESS 0)
    message(FATAL_ERROR "area ${name} is not in ALBUM_AREAS")
  endif()
  get_property(parts GLOBAL PROPERTY ALBUM_PARTS_${name})
  get_property(taken GLOBAL PROPERTY ALBUM_TAKEN_${name})
  if(A_PART)
    set(lib ${name}_${A_PART})
    if(TARGET ${name})
      message(FATAL_ERROR "album_area(${name} PART ${A_PART}) comes after the area's library ${name}")
    endif()
    if(NOT A_FILES)
      message(FATAL_ERROR "album_area(${name} PART ${A_PART}): FILES names no file")
    endif()
    set(srcs)
    foreach(stem IN LISTS A_FILES)
      set(found FALSE)
      foreach(ext IN ITEMS cpp h)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.${ext})
          list(APPEND srcs ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.${ext})
          set(found TRUE)
        endif()
      endforeach()
      if(NOT found)
        message(FATAL_ERROR "album_area(${name} PART ${A_PART}): there is no ${stem}.cpp or ${stem}.h")
      endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY ALBUM_TAKEN_${name} ${srcs})
  else()
    set(lib ${name})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$")
    if(taken)
      list(REMOVE_ITEM srcs ${taken})
    endif()
  endif()
  set(has_cpp FALSE)
  foreach(f IN LISTS srcs)
    if(f MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    return()  # a placeholder area with no code yet
  endif()
  math(EXPR last "${pos}")
  set(visible)
  foreach(i RANGE ${last})
    list(GET ALBUM_AREAS ${i} area)
    list(APPEND visible ${area})
  endforeach()
  album_view(${name} ${visible})
  add_library(${lib} STATIC ${srcs})
  set_target_properties(${lib} PROPERTIES ALBUM_AREA ${name})
  target_include_directories(${lib} PUBLIC ${ALBUM_VIEW_${name}})
  list(REMOVE_ITEM visible ${name})
  if(DEFINED A_LINKS)
    foreach(below IN LISTS A_LINKS)
      if(TARGET ${below})
        get_target_property(below_area ${below} ALBUM_AREA)
      else()
        set(below_area NOTFOUND)
      endif()
      if(NOT below_area IN_LIST visible)
        message(FATAL_ERROR "${lib} may link only the libraries of the areas below ${name}, not ${below}")
      endif()
      target_link_libraries(${lib} PUBLIC ${below})
    endforeach()
  else()
    foreach(below IN LISTS visible)
      if(TARGET ${below})
        target_link_libraries(${lib} PUBLIC ${below})
      endif()
    endforeach()
  endif()
  if(parts)
    target_link_libraries(${lib} PUBLIC ${parts})
  endif()
  if(A_PART)
    set_property(GLOBAL APPEND PROPERTY ALBUM_PARTS_${name} ${lib})
  endif()
  if(A_DEPS)
    target_link_libraries(${lib} PUBLIC ${A_DEPS})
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

# album_forbid_links(<target> <libraries...>): the build is configured only while none of
# the libraries is in the link closure of <target> (what it links, what those link, and
# so on down); otherwise configuring fails, naming the chain of links that brings it.
# Checked once every target is made, at the end of the top-level CMakeLists.txt.
function(album_forbid_links target)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL album_check_links [[${target}]] [[${ARGN}]])")
endfunction()

# album_check_links(<target> <forbidden>): the check of album_forbid_links().
function(album_check_links target forbidden)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "album_forbid_links: there is no target ${target}")
  endif()
  set(queue ${target})
  set(seen ${target})
  set(chain_${target} ${target})
  set(found)
  while(queue)
    list(POP_FRONT queue t)
    set(links)
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      list(APPEND links ${aliased})
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(NOT imported)
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    set(deps)
    foreach(link IN LISTS links)
      # A static library's own links appear as $<LINK_ONLY:dep>; in any generator
      # expression, whatever it names that is a target is taken as linked.
      if(link MATCHES "\\$<|>")
        string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${link}")
        list(APPEND deps ${names})
      else()
        list(APPEND deps ${link})
      endif()
    endforeach()
    foreach(dep IN LISTS deps)
      if(NOT TARGET ${dep} OR dep IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${dep})
      set(chain_${dep} "${chain_${t}} -> ${dep}")
      if(dep IN_LIST forbidden)
        list(APPEND found "${chain_${dep}}")
      endif()
      list(APPEND queue ${dep})
    endforeach()
  endwhile()
  if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "${target} may not link ${forbidden}, yet it links:\n  ${text}")
  endif()
endfunction()
