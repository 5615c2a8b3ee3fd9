# tavrenix_add_test(<name> SOURCES <files...> LIBS <targets...> [QT] [SERVER])
#
# LIBS names the libraries the test is about, the fewest that hold what it
# includes: a domain test its tavrenix_<subsystem>, a window test its
# tavrenix_<subsystem>_ui, only a test of the program as a whole tavrenix_app
# or tavrenix_app_ui (tavrenix_demo where it needs the demo salon). A test
# sees the headers of what it links and nothing more, as a library does
# (cmake/TavrenixLibrary.cmake), so it cannot lean on what it does not link.
# The shared helpers come with it: tests/support (domain half always, window
# half when it links windows) and the datasets of each subsystem it links.
#
# Domain tests use GoogleTest; window tests pass QT and use Qt Test, and
# only those go through moc (a GoogleTest program declares no QObject). SERVER
# labels a test "server": CI runs it once more against a PostgreSQL server
# (.ci/run, TAVRENIX_TEST_PG).
# Every test runs offscreen with a private home, so it never touches the
# user's settings, database or lock file.
function(tavrenix_add_test name)
  cmake_parse_arguments(T "QT;SERVER" "" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LIBS)
    message(FATAL_ERROR "tavrenix_add_test(${name}): LIBS names the libraries it tests")
  endif()
  add_executable(${name} ${T_SOURCES})
  if(NOT T_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Fixture rows name only the fields a case needs (designated initializers).
  # The test's own code is built unoptimised: building it is most of a test's
  # cost, and its running time is the libraries' it calls, which keep the
  # program's optimisation.
  target_compile_options(${name} PRIVATE -Wno-missing-field-initializers -O0)
  if(T_QT)
    target_link_libraries(${name} PRIVATE Qt6::Test tavrenix_testsupport ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE tavrenix_gtest_main tavrenix_testsupport ${T_LIBS})
  endif()
  tavrenix_linked_libraries(linked ${T_LIBS})
  if(tavrenix_core_ui IN_LIST linked)
    target_link_libraries(${name} PRIVATE tavrenix_testsupport_ui)
  endif()
  # The program adds every subsystem's datasets at once; a test that links
  # the whole program does the same.
  if(tavrenix_app IN_LIST linked)
    target_link_libraries(${name} PRIVATE tavrenix_testdatasets_app)
  else()
    foreach(subsystem staff catalogues clients cash goods reports orders)
      if(tavrenix_${subsystem} IN_LIST linked)
        target_link_libraries(${name} PRIVATE tavrenix_testdatasets_${subsystem})
      endif()
    endforeach()
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(T_SERVER)
    set_tests_properties(${name} PROPERTIES LABELS server)
  endif()
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_RUNTIME_DIR=${home}/run;XDG_CACHE_HOME=${home}/cache;TAVRENIX_TEMPLATES=${CMAKE_BINARY_DIR}/bin/Templates")
endfunction()

# The project's libraries <targets> stand on, themselves included, into <out>.
function(tavrenix_linked_libraries out)
  set(seen)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending target)
    if(target IN_LIST seen OR NOT TARGET ${target})
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
