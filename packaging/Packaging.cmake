# kyrel as a desktop application: the software catalog's entries (AppStream metainfo) of the
# three programs.

# Where the project is published. There is no public site yet: the defaults are under the
# reserved .invalid domain, which never resolves, so no address points at anyone's pages.
set(KYREL_HOMEPAGE_URL "https://kyrel.invalid/" CACHE STRING "The project's home page")
set(KYREL_DOCS_URL "https://kyrel.invalid/docs" CACHE STRING
    "Where the docs folder is published: the software catalog takes its screenshots from there")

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

