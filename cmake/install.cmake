# Installing the game like any Linux program: `make install` (PREFIX, DESTDIR), `make package` (a .deb
# through CPack) and the install test. The installed program finds its modules in ../lib/jigswap
# and its files in ../share/jigswap beside its own folder, so any prefix works.

# A program still in this build folder also finds the source tree's files (a build-tree run); an
# installed copy never looks there.
target_compile_definitions(jigswap_platform PRIVATE JIGSWAP_BUILD_DIR="${CMAKE_BINARY_DIR}")
target_compile_definitions(jigswap_app PRIVATE JIGSWAP_VERSION="${PROJECT_VERSION}")

set(JIGSWAP_DIST ${CMAKE_SOURCE_DIR}/dist)
install(TARGETS jigswap RUNTIME DESTINATION bin COMPONENT program)
# Debian keeps games in /usr/games (its PATH has it); ../share and ../lib are the same from there.
install(TARGETS jigswap RUNTIME DESTINATION games COMPONENT debian_program EXCLUDE_FROM_ALL)
install(TARGETS ${RECORDING_MODULE} jigswap_sound LIBRARY DESTINATION lib/jigswap)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/jigswap
        PATTERN README.md EXCLUDE PATTERN CREDITS.md EXCLUDE)
set(JIGSWAP_APP_ID example.jigswap.Jigswap)  # the desktop entry's and the AppStream component's name
install(FILES ${JIGSWAP_DIST}/${JIGSWAP_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${JIGSWAP_DIST}/${JIGSWAP_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 64 128 256)
  install(FILES ${JIGSWAP_DIST}/icons/jigswap_${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME jigswap.png)
endforeach()
install(FILES ${JIGSWAP_DIST}/icons/jigswap.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/assets/CREDITS.md ${JIGSWAP_DIST}/copyright DESTINATION share/doc/jigswap)

find_program(GZIP gzip REQUIRED)
# Debian's place for the release notes: share/doc/<package>/changelog.gz, compressed reproducibly.
set(JIGSWAP_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${JIGSWAP_CHANGELOG}
  COMMAND ${GZIP} -9nc ${JIGSWAP_DIST}/changelog > ${JIGSWAP_CHANGELOG}
  DEPENDS ${JIGSWAP_DIST}/changelog VERBATIM)
add_custom_target(jigswap_changelog ALL DEPENDS ${JIGSWAP_CHANGELOG})
install(FILES ${JIGSWAP_CHANGELOG} DESTINATION share/doc/jigswap)

# The manual page is the program's own --help and --version, read by help2man, so the two never differ.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(JIGSWAP_MAN ${CMAKE_BINARY_DIR}/jigswap.6.gz)
  add_custom_command(OUTPUT ${JIGSWAP_MAN}
    COMMAND ${HELP2MAN} --no-info --section 6 --source "Jigswap ${PROJECT_VERSION}"
            --name "a casual picture puzzle: swap puzzles and classic jigsaws" -o jigswap.6 $<TARGET_FILE:jigswap>
    COMMAND ${GZIP} -9nf jigswap.6
    DEPENDS jigswap WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
  add_custom_target(jigswap_man ALL DEPENDS ${JIGSWAP_MAN})
  install(FILES ${JIGSWAP_MAN} DESTINATION share/man/man6)
else()
  message(WARNING "help2man not found: make install will have no manual page (scripts/setup installs help2man)")
endif()

# What the install rules name, and nothing else (make install builds no tests or benchmarks).
add_custom_target(installed)
add_dependencies(installed jigswap ${RECORDING_MODULE} jigswap_sound jigswap_changelog)
if(TARGET jigswap_man)
  add_dependencies(installed jigswap_man)
endif()

# make package: jigswap_<version>_<arch>.deb. The libraries the program and its modules link are
# found by dpkg-shlibdeps; what is only opened at run time (Mesa's EGL and GL ES drivers, through
# libepoxy) is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified debian_program)  # all but the program in bin/
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PACKAGE_NAME jigswap)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Jigswap maintainers <maintainers@jigswap.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual picture puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Swap the tiles of a picture back into place, or put together a classic\n\
jigsaw of the game's pictures or of your own photos. Progress, coins and\n\
unlocked pictures are kept between games.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgles2, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://jigswap.example")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The install test: make install into a temporary folder and the .deb, each run from where it was
# installed with the source and build folders out of reach (tests/install/install_test.py).
# Only in plain builds: a sanitizer build's program needs the source tree's suppression files, which
# the test hides, and what it proves (the install layout, the package) does not depend on the build.
if(JIGSWAP_TESTS AND NOT JIGSWAP_SANITIZE AND NOT JIGSWAP_TSAN)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_FOUND)
    foreach(kind install package)
      add_test(NAME Install.${kind}
               COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/install/install_test.py ${kind}
                       ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    endforeach()
  endif()
endif()
