# Installation and the Debian package.
include(GNUInstallDirs)

install(TARGETS zoksearch zokindex-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages and the changelog go out compressed, as Debian expects; -n
# keeps name and time out of the bytes.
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

# The manual pages carry the build's version and date.
set(ZOK_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(ZOK_MAN_OUTPUTS)
foreach(page zoksearch.1 zokindex-check.1)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${ZOK_MAN_DIR}/${page} @ONLY)
  zok_compress(${ZOK_MAN_DIR}/${page} ${ZOK_MAN_DIR}/${page}.gz)
  list(APPEND ZOK_MAN_OUTPUTS ${ZOK_MAN_DIR}/${page}.gz)
endforeach()
install(FILES ${ZOK_MAN_OUTPUTS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(ZOK_CHANGELOG ${PROJECT_BINARY_DIR}/doc/changelog.gz)
zok_compress(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${ZOK_CHANGELOG})
add_custom_target(compressed-docs ALL DEPENDS ${ZOK_COMPRESSED_OUTPUTS})

# The invented sample indexes, to try the program with.
file(GLOB ZOK_SAMPLE_INDEXES ${PROJECT_SOURCE_DIR}/samples/ZOK[0-9][0-9][0-9][0-9])
install(FILES ${ZOK_SAMPLE_INDEXES} DESTINATION ${CMAKE_INSTALL_DATADIR}/zoksearch/samples)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${ZOK_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence, where Debian looks for a package's copyright.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_PACKAGE_NAME zoksearch)
set(CPACK_PACKAGE_VERSION ${ZOK_VERSION})
set(CPACK_PACKAGE_VENDOR "ZOK SEARCH maintainers")
set(CPACK_PACKAGE_CONTACT "ZOK SEARCH maintainers <maintainers@users.noreply.c-seed-a2c8df2d.example>")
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
# The print spooler lp, used when ZOK_PRINTER is not set.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
include(CPack)
