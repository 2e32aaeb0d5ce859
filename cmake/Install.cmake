# Installing Quillo, and the Debian package made from the same rules (scripts/package).
#
#   <prefix>/lib/quillo/        Quillo, and beside it the six sample files and Manual.pdf: the
#                               program finds them in its own folder
#   <prefix>/bin/quillo         a link to lib/quillo/Quillo: the program takes its name, caption,
#                               lock and settings file from its real file name, and its folder
#                               from its real path, so a link keeps both right
#   <prefix>/share/applications, metainfo, icons/hicolor
#                               the desktop launcher (files dropped on it become one argument
#                               each), the AppStream data and the icon in the usual sizes
#   /etc/fonts/conf.d/60-quillo.conf
#                               the aliases that draw the office font names of sample workbooks
#                               with the IPA fonts, for every user and the office suite
#   <prefix>/share/man/man1/quillo.1.gz, share/man/ja/man1/quillo.1.gz
#                               the manual page in English (res/man/quillo.1) and in Japanese
#                               (res/man/quillo.ja.1)
#   <prefix>/share/doc/quillo/  changelog.gz (res/debian/changelog, the version history) and
#                               copyright (res/debian/copyright.in with the text of LICENSE)
if(NOT TARGET Quillo)
  return()
endif()

set(QUILLO_APP_ID com.vantorel.quillo)
set(QUILLO_INSTALL_DIR lib/quillo)
set(QUILLO_FONTCONFIG_DIR /etc/fonts/conf.d CACHE STRING
    "Folder of the font configurations fontconfig reads (the aliases are installed there)")

install(TARGETS Quillo quillo-notify RUNTIME DESTINATION ${QUILLO_INSTALL_DIR})

# The files beside the executable, as the build made them beside Quillo. The sample templates
# name their code file by its path: the installed copies name the one beside the installed
# program, written when the final folder is known.
set(program_files ${QUILLO_PROGRAM_FILES})
list(FILTER program_files EXCLUDE REGEX "\\.TLT$")
set(program_templates ${QUILLO_PROGRAM_FILES})
list(FILTER program_templates INCLUDE REGEX "\\.TLT$")
install(FILES ${program_files} DESTINATION ${QUILLO_INSTALL_DIR})
foreach(tlt ${program_templates})
  get_filename_component(tlt_name ${tlt} NAME)
  install(CODE "
    set(folder \"\${CMAKE_INSTALL_PREFIX}/${QUILLO_INSTALL_DIR}\")
    set(target \"\$ENV{DESTDIR}\${folder}/${tlt_name}\")
    message(STATUS \"Installing: \${target}\")
    execute_process(COMMAND \"$<TARGET_FILE:relocate_template>\" \"${tlt}\" \"\${target}\" \"\${folder}\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"${tlt_name} could not be installed\")
    endif()
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${folder}/${tlt_name}\")")
endforeach()

# The command on the PATH: a relative link, right under any prefix.
set(command_link ${CMAKE_BINARY_DIR}/install/quillo)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
file(CREATE_LINK ../${QUILLO_INSTALL_DIR}/Quillo ${command_link} SYMBOLIC)
install(FILES ${command_link} DESTINATION bin)

install(FILES ${CMAKE_SOURCE_DIR}/res/desktop/${QUILLO_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/res/desktop/${QUILLO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${QUILLO_ICON_DIR}/ DESTINATION share/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/res/fonts/60-quillo-ms-aliases.conf DESTINATION ${QUILLO_FONTCONFIG_DIR}
        RENAME 60-quillo.conf)

# The manual page and the changelog, compressed by the build as Debian wants them.
function(quillo_compressed source compressed)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/${source} -DTARGET=${compressed}
            -P ${CMAKE_SOURCE_DIR}/cmake/GzipFile.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/${source} ${CMAKE_SOURCE_DIR}/cmake/GzipFile.cmake
    COMMENT "Compressing ${source}"
    VERBATIM)
endfunction()
set(QUILLO_MAN_PAGE ${CMAKE_BINARY_DIR}/install/quillo.1.gz)
set(QUILLO_MAN_PAGE_JA ${CMAKE_BINARY_DIR}/install/ja/quillo.1.gz)
set(QUILLO_CHANGELOG ${CMAKE_BINARY_DIR}/install/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install/ja)
quillo_compressed(res/man/quillo.1 ${QUILLO_MAN_PAGE})
quillo_compressed(res/man/quillo.ja.1 ${QUILLO_MAN_PAGE_JA})
quillo_compressed(res/debian/changelog ${QUILLO_CHANGELOG})
add_custom_target(quillo_package_docs ALL DEPENDS ${QUILLO_MAN_PAGE} ${QUILLO_MAN_PAGE_JA} ${QUILLO_CHANGELOG})
install(FILES ${QUILLO_MAN_PAGE} DESTINATION share/man/man1)
install(FILES ${QUILLO_MAN_PAGE_JA} DESTINATION share/man/ja/man1)
install(FILES ${QUILLO_CHANGELOG} DESTINATION share/doc/quillo)

# The copyright file in Debian's machine-readable form: its Expat paragraph is the permission
# text of LICENSE, so the licence is written once. Continuation lines start with a blank and an
# empty line is written as " .".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license_text)
string(FIND "${license_text}" "Permission is hereby granted" permission_at)
if(permission_at LESS 0)
  message(FATAL_ERROR "LICENSE holds no permission text")
endif()
string(SUBSTRING "${license_text}" ${permission_at} -1 license_text)
string(STRIP "${license_text}" license_text)
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text "${license_text}")
set(QUILLO_LICENSE_TEXT " ${license_text}")
configure_file(${CMAKE_SOURCE_DIR}/res/debian/copyright.in ${CMAKE_BINARY_DIR}/install/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/copyright DESTINATION share/doc/quillo)

# --- Debian package ----------------------------------------------------------------------------
# The package installs under /usr; DESTDIR staging keeps the prefix the program files name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillo)
set(CPACK_PACKAGE_VENDOR Vantorel)
set(CPACK_PACKAGE_VERSION 1.2.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CSV files to printable list tables (クイロ)")
# One element a line: CPack indents each, and Debian wants them at most 80 characters wide.
set(CPACK_PACKAGE_DESCRIPTION
    "Quillo turns CSV files into printable list tables in spreadsheet form."
    "A template is captured from a sample workbook, the CSV fields are mapped"
    "onto its red cells, and dropping up to 20 CSV files on the launcher builds"
    "the list: printed, saved as a workbook or a PDF next to the CSV files, or"
    "shown in LibreOffice Calc. The command quillo --run makes a list without"
    "any window, for scripts.")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME quillo_${CPACK_PACKAGE_VERSION}_amd64)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vantorel <support@vantorel.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The shared libraries (Qt, libzip, zlib, pugixml, the C++ runtime) are found by dpkg-shlibdeps;
# what the program starts or reads rather than links is named here: the office suite prints,
# shows and converts, the CUPS client sends the print, the PDF tools read the paper size and lay
# out uncollated copies, the IPA fonts stand in for the office fonts, and fontconfig reads the
# aliases.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libreoffice-calc, cups-client, poppler-utils, fonts-ipafont-gothic, fonts-ipafont-mincho, fontconfig")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# Qt's own texts (standard buttons, file dialogs, context menus) come from its Japanese translation.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-translations-l10n")
# A file under /etc is the administrator's to change: dpkg keeps a changed one on an upgrade.
if(IS_ABSOLUTE ${QUILLO_FONTCONFIG_DIR})
  file(WRITE ${CMAKE_BINARY_DIR}/install/conffiles "${QUILLO_FONTCONFIG_DIR}/60-quillo.conf\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/install/conffiles)
endif()
include(CPack)
