# The manual pages tavrenix(1), tavrenix-cli(1) and tavrenix-booking(1), made by help2man from the
# programs' own --help and --version each time a program is built, so they
# never drift from the help; packaging/man/*.h2m adds the sections the help
# lacks. Without help2man the build goes on without them and says so once
# (scripts/install-deps.sh installs it; scripts/build-deb.sh requires it).
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(NOT HELP2MAN OR NOT GZIP)
  message(WARNING "help2man not found: the manual pages tavrenix(1) and tavrenix-cli(1) are not made "
                  "(install help2man, as scripts/install-deps.sh does)")
  return()
endif()

set(man_dir ${CMAKE_BINARY_DIR}/man)
set(man_pages)
foreach(program tavrenix tavrenix-cli tavrenix-booking)
  set(page ${man_dir}/${program}.1)
  set(include ${PROJECT_SOURCE_DIR}/packaging/man/${program}.h2m)
  # gzip -n keeps the page's name and time out of the file: the same build
  # gives the same bytes.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    # The help is Russian: help2man runs the program in a UTF-8 locale, or
    # every letter would come out as "?".
    COMMAND ${HELP2MAN} --no-info --locale=C.UTF-8 --section=1 --include=${include} --output=${page}
            $<TARGET_FILE:${program}>
    COMMAND ${GZIP} -9nf ${page}
    DEPENDS ${program} ${include}
    COMMENT "Manual page ${program}(1)"
    VERBATIM)
  list(APPEND man_pages ${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
