# tavrenix_add_test(<name> SOURCES <files...> [LIBS <targets...>] [QT] [SERVER])
# Domain tests use GoogleTest; window tests pass QT and use Qt Test. SERVER
# labels a test "server": CI runs it once more against a PostgreSQL server
# (.ci/run, TAVRENIX_TEST_PG).
# Every test runs offscreen with a private home, so it never touches the
# user's settings, database or lock file.
function(tavrenix_add_test name)
  cmake_parse_arguments(T "QT;SERVER" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  # Fixture rows name only the fields a case needs (designated initializers).
  target_compile_options(${name} PRIVATE -Wno-missing-field-initializers)
  if(T_QT)
    target_link_libraries(${name} PRIVATE Qt6::Test tavrenix_testsupport ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE tavrenix_gtest_main tavrenix_testsupport ${T_LIBS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(T_SERVER)
    set_tests_properties(${name} PROPERTIES LABELS server)
  endif()
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_RUNTIME_DIR=${home}/run;XDG_CACHE_HOME=${home}/cache;TAVRENIX_TEMPLATES=${CMAKE_BINARY_DIR}/bin/Templates")
endfunction()
