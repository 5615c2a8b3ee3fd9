# tavrenix_add_library(<target> FOLDER <folder under src> [WINDOWS] [LINKS <targets...>])
#
# A library sees only the headers of its own folder and of the libraries it
# links: each library publishes its folder under build/include/<target>,
# and a consumer gets that root through the link. A domain library publishes
# its folder without ui/; a WINDOWS library publishes just <folder>/ui. So
# core that includes a subsystem, or a subsystem that includes windows it
# does not link, fails to compile instead of linking by luck.
function(tavrenix_add_library target)
  cmake_parse_arguments(L "WINDOWS" "FOLDER" "LINKS" ${ARGN})
  set(source ${PROJECT_SOURCE_DIR}/src/${L_FOLDER})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  add_library(${target} STATIC)
  if(L_WINDOWS)
    set(published ${L_FOLDER}/ui)
    file(MAKE_DIRECTORY ${root}/${L_FOLDER})
    file(CREATE_LINK ${source}/ui ${root}/${published} SYMBOLIC)
  else()
    # Every entry of the folder but ui/, linked one by one; a header added
    # later is picked up when the build re-globs.
    file(GLOB entries CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*)
    file(MAKE_DIRECTORY ${root}/${L_FOLDER})
    foreach(entry IN LISTS entries)
      if(NOT entry STREQUAL "ui" AND NOT entry STREQUAL "CMakeLists.txt")
        file(CREATE_LINK ${source}/${entry} ${root}/${L_FOLDER}/${entry} SYMBOLIC)
      endif()
    endforeach()
  endif()
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
endfunction()
