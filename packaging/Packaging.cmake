# kyrel as a desktop application: the software catalog's entries (AppStream metainfo) of the
# three programs, and one Debian package of everything the install puts in place, made by
# CPack: `cpack -G DEB` in the build folder, or the `package` target.

# Where the project is published. There is no public site yet: the defaults are under the
# reserved .invalid domain, which never resolves, so no address points at anyone's pages.
set(KYREL_HOMEPAGE_URL "https://kyrel.invalid/" CACHE STRING "The project's home page")
set(KYREL_DOCS_URL "https://kyrel.invalid/docs" CACHE STRING
    "Where the docs folder is published: the software catalog takes its screenshots from there")
set(KYREL_PACKAGE_MAINTAINER "The kyrel developers <maintainers@kyrel.invalid>" CACHE STRING
    "The Debian package's maintainer")

# The release's date is the day of the commit the build is made from, so that two builds of
# one commit describe the same release; SOURCE_DATE_EPOCH, when set, decides instead, and the
# day of the build stands in outside a git checkout.
set(KYREL_RELEASE_DATE "")
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%cs
                  OUTPUT_VARIABLE KYREL_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET)
endif()
if(NOT KYREL_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  string(TIMESTAMP KYREL_RELEASE_DATE "%Y-%m-%d" UTC)
endif()

# One entry for each program this build makes (a narrower KYREL_AREAS may leave some out).
foreach(program kyrel quomel brevila)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(id io.kyrel.${program})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${id}.metainfo.xml.in
                 ${PROJECT_BINARY_DIR}/packaging/${id}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${id}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kyrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The kyrel developers")
set(CPACK_PACKAGE_CONTACT ${KYREL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multimedia CD front-end and two picture puzzles")
set(CPACK_PACKAGE_DESCRIPTION
    "kyrel opens one shaped, borderless window framed by a picture, whose screens
act as image maps: a cabin with a power switch, blinking lights, an LED clock
and a selector leads to the sections of a CD, its pictures, comics, movies,
pages and sounds. A demo CD made by the project's own build comes with it.

quomel and brevila are one 5 x 5 sliding picture puzzle built twice, each with
its own picture.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps its debugging information; the package does without it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KYREL_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# What the programs and the browser module link is found by dpkg-shlibdeps; the toolkit's X
# plugin and the web engine's helper program come with those libraries' packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Also opened at run time, but the program runs without them: sounds and movies are then
# silent, movies do not play, and the screens draw their text in other fonts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libsndfile1, libpulse0, libmpv2, fonts-wine, fonts-comic-neue, fonts-vlgothic")

include(CPack)
