# Installation and the Debian package.
include(GNUInstallDirs)

install(TARGETS zoksearch zokindex-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack, cmake --install --strip) drops the compiler's
# notes too, as Debian's packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program zoksearch zokindex-check)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# The manual pages carry the build's version and date.
set(ZOK_MAN_DIR ${PROJECT_BINARY_DIR}/man)
foreach(page zoksearch.1 zokindex-check.1)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${ZOK_MAN_DIR}/${page} @ONLY)
endforeach()

# The Debian changelog, written from CHANGELOG.md; rewritten only when it
# changes, so that a build compresses it again only then.
set(ZOK_DEBIAN_REVISION 1)
set(ZOK_MAINTAINER "ZOK SEARCH maintainers <maintainers@users.noreply.c-seed-a2c8df2d.example>")
set(ZOK_DOC_DIR ${PROJECT_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${ZOK_DOC_DIR})
execute_process(
  COMMAND sh ${PROJECT_SOURCE_DIR}/tools/debian-changelog zoksearch ${ZOK_VERSION} ${ZOK_DEBIAN_REVISION}
          "${ZOK_SOURCE_TIME}" "${ZOK_MAINTAINER}"
  INPUT_FILE ${ZOK_CHANGELOG_FILE}
  OUTPUT_FILE ${ZOK_DOC_DIR}/changelog.Debian.new
  COMMAND_ERROR_IS_FATAL ANY)
configure_file(${ZOK_DOC_DIR}/changelog.Debian.new ${ZOK_DOC_DIR}/changelog.Debian COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/debian-changelog)

# Manual pages, changelogs and the README go out compressed, as Debian
# expects of documents over 4 KB; -n keeps name and time out of the bytes.
find_program(ZOK_GZIP gzip REQUIRED)
set(ZOK_COMPRESSED_OUTPUTS)
function(zok_compress source output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${ZOK_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
  set(ZOK_COMPRESSED_OUTPUTS ${ZOK_COMPRESSED_OUTPUTS} ${output} PARENT_SCOPE)
endfunction()

foreach(page zoksearch.1 zokindex-check.1)
  zok_compress(${ZOK_MAN_DIR}/${page} ${ZOK_MAN_DIR}/${page}.gz)
endforeach()
install(FILES ${ZOK_MAN_DIR}/zoksearch.1.gz ${ZOK_MAN_DIR}/zokindex-check.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

zok_compress(${ZOK_CHANGELOG_FILE} ${ZOK_DOC_DIR}/changelog.gz)
zok_compress(${ZOK_DOC_DIR}/changelog.Debian ${ZOK_DOC_DIR}/changelog.Debian.gz)
zok_compress(${PROJECT_SOURCE_DIR}/README.md ${ZOK_DOC_DIR}/README.md.gz)
add_custom_target(compressed-docs ALL DEPENDS ${ZOK_COMPRESSED_OUTPUTS})
install(FILES ${ZOK_DOC_DIR}/README.md.gz ${ZOK_DOC_DIR}/changelog.gz ${ZOK_DOC_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence, where Debian looks for a package's copyright.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# The invented sample indexes, to try the program with.
file(GLOB ZOK_SAMPLE_INDEXES ${PROJECT_SOURCE_DIR}/samples/ZOK[0-9][0-9][0-9][0-9])
install(FILES ${ZOK_SAMPLE_INDEXES} DESTINATION ${CMAKE_INSTALL_DATADIR}/zoksearch/samples)

# The bash completion, one file for both programs under the name of each, as
# bash-completion looks them up when a command is first completed.
foreach(program zoksearch zokindex-check)
  install(FILES ${PROJECT_SOURCE_DIR}/completion/zoksearch.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()
# The zsh completion of both programs, where Debian's zsh looks.
install(FILES ${PROJECT_SOURCE_DIR}/completion/_zoksearch DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

set(CPACK_PACKAGE_NAME zoksearch)
set(CPACK_PACKAGE_VERSION ${ZOK_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZOK_DEBIAN_REVISION})
set(CPACK_PACKAGE_VENDOR "ZOK SEARCH maintainers")
set(CPACK_PACKAGE_CONTACT "${ZOK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "search the yearly article indexes of the periodical ZOK")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "ZOK SEARCH is a full-screen terminal program for readers of ZOK, an\n"
    "amateur-radio periodical. It searches the yearly index files ZOK1977 to\n"
    "ZOK2000 by a search string or by one of 63 topics and sends the article\n"
    "references it finds to the screen, the printer or a report file.\n"
    "zokindex-check reports what in an index file the searches cannot use.\n"
    "Invented sample indexes are in /usr/share/zoksearch/samples.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The terminal descriptions, which an ncursesw linked into the program reads
# where the shared one would.
set(CPACK_DEBIAN_PACKAGE_DEPENDS ncurses-base)
# The print spooler lp, used when ZOK_PRINTER is not set.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
# Every time stamp in the package is that of the sources, so that two
# builds of one commit give the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake.in ${PROJECT_BINARY_DIR}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_options.cmake)
include(CPack)
