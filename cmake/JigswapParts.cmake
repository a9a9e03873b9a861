# The parts of the source tree as libraries, from the parts table (src/parts.txt): one static library
# per part, linked along the table's arrows, each with an include root of its own in the build folder
# that holds a link to its folder and nothing else. A part's sources then find their own headers and
# those of the parts they reach (through the PUBLIC links) and no others: a forbidden include fails to
# compile, while includes keep their "engine/core/world.h" form.
#
#   jigswap_add_parts(TABLE file SOURCES dir [PREFIX name_prefix])
#     builds ${PREFIX}<part> for every part row of TABLE from the sources under SOURCES/<part>, less
#     those matching the regex in the variable JIGSWAP_EXCLUDE_<part> when it is set; a part whose
#     folder has no sources yet is an interface library with the same links. Fails the configure on a
#     folder of SOURCES the table does not name, an arrow to an unknown part or a circle.
#     Sets JIGSWAP_PARTS (the part names) and JIGSWAP_REACHES_<part> (every part it reaches) in the
#     caller's scope.
#   jigswap_part_include_roots(part out_var): the include roots a target outside the parts needs to
#     compile against PART's headers (a module built beside the program, for one).

function(_jigswap_read_parts table out_parts)
  file(STRINGS "${table}" lines)
  set(parts "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE "|" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 3)
      message(FATAL_ERROR "${table}: '${line}' is not 'part | links | libraries'")
    endif()
    list(GET fields 0 part)
    list(GET fields 1 links)
    string(STRIP "${part}" part)
    if(part MATCHES "/")
      continue()  # a folder held inside its part: only the include check reads those rows
    endif()
    string(STRIP "${links}" links)
    if(links STREQUAL "-")
      set(links "")
    endif()
    separate_arguments(links UNIX_COMMAND "${links}")
    list(APPEND parts ${part})
    set(_jigswap_links_${part} ${links} PARENT_SCOPE)
  endforeach()
  set(${out_parts} ${parts} PARENT_SCOPE)
endfunction()

function(jigswap_add_parts)
  cmake_parse_arguments(ARG "" "TABLE;SOURCES;PREFIX" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ARG_TABLE}")
  _jigswap_read_parts("${ARG_TABLE}" parts)

  # Every folder of the source tree is a part of the table.
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS "${ARG_SOURCES}/*")
  foreach(entry IN LISTS entries)
    get_filename_component(name "${entry}" NAME)
    if(IS_DIRECTORY "${entry}" AND NOT name IN_LIST parts)
      message(FATAL_ERROR "${ARG_SOURCES}/${name} is not a part of ${ARG_TABLE}: add its row")
    endif()
  endforeach()

  # What each part reaches, following the arrows; a part that reaches itself closes a circle.
  foreach(part IN LISTS parts)
    set(reached "")
    set(frontier ${_jigswap_links_${part}})
    while(frontier)
      list(POP_FRONT frontier next)
      if(NOT next IN_LIST parts)
        message(FATAL_ERROR "${ARG_TABLE}: ${part} links to ${next}, which is no part")
      endif()
      if(next STREQUAL part)
        message(FATAL_ERROR "${ARG_TABLE}: the arrows from ${part} lead back to it")
      endif()
      if(NOT next IN_LIST reached)
        list(APPEND reached ${next})
        list(APPEND frontier ${_jigswap_links_${next}})
      endif()
    endwhile()
    set(JIGSWAP_REACHES_${part} ${reached} PARENT_SCOPE)
    set_property(GLOBAL PROPERTY JIGSWAP_REACHES_${part} ${reached})
  endforeach()

  foreach(part IN LISTS parts)
    set(root "${CMAKE_BINARY_DIR}/parts/${part}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${ARG_SOURCES}/${part}" "${root}/${part}" SYMBOLIC)
    set_property(GLOBAL PROPERTY JIGSWAP_ROOT_${part} "${root}")

    set(links "")
    foreach(link IN LISTS _jigswap_links_${part})
      list(APPEND links ${ARG_PREFIX}${link})
    endforeach()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_SOURCES}/${part}/*.cpp")
    if(DEFINED JIGSWAP_EXCLUDE_${part})
      list(FILTER sources EXCLUDE REGEX "${JIGSWAP_EXCLUDE_${part}}")
    endif()
    set(target ${ARG_PREFIX}${part})
    if(sources)
      add_library(${target} STATIC ${sources})
      # Compiled in batches like the tests: most of a part's files spend their time in the same
      # headers (the standard library, JSON), and a batch reads them once.
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
      # g++ takes every file of a batch but the first for a header, where a class with members of
      # file-local types (a pimpl's) would be a fault: in a .cpp it is none.
      target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
      target_include_directories(${target} PUBLIC "${root}")
      target_link_libraries(${target} PUBLIC ${links})
    else()
      add_library(${target} INTERFACE)
      target_include_directories(${target} INTERFACE "${root}")
      target_link_libraries(${target} INTERFACE ${links})
    endif()
  endforeach()
  set(JIGSWAP_PARTS ${parts} PARENT_SCOPE)
endfunction()

function(jigswap_part_include_roots part out)
  get_property(reached GLOBAL PROPERTY JIGSWAP_REACHES_${part})
  set(roots "")
  foreach(p IN ITEMS ${part} ${reached})
    get_property(root GLOBAL PROPERTY JIGSWAP_ROOT_${p})
    list(APPEND roots "${root}")
  endforeach()
  set(${out} ${roots} PARENT_SCOPE)
endfunction()
