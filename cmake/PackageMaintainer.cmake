# The Maintainer of the Debian package and the signature of its changelog
# entry: Debian wants a name and an e-mail address. The makers publish no
# address, so none is made up: the person who builds the package gives theirs,
# either as -DWEKKARY_PACKAGE_MAINTAINER="Name <address>" or, as for Debian's
# own tools (dch), in the environment as DEBEMAIL (with DEBFULLNAME for the
# name). Without one the field holds the makers' name alone, which lintian
# reports as malformed-contact.
set(wekkary_default_maintainer "Quenfold Software")
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  if("$ENV{DEBEMAIL}" MATCHES "<.*>")
    set(wekkary_default_maintainer "$ENV{DEBEMAIL}")
  elseif(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(wekkary_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    set(wekkary_default_maintainer "Quenfold Software <$ENV{DEBEMAIL}>")
  endif()
endif()
# Empty: taken from the environment at each configure.
set(WEKKARY_PACKAGE_MAINTAINER "" CACHE STRING
    "Maintainer of the Debian package, as Name <address> (empty: from DEBFULLNAME and DEBEMAIL)")
if(WEKKARY_PACKAGE_MAINTAINER STREQUAL "")
  set(WEKKARY_PACKAGE_MAINTAINER "${wekkary_default_maintainer}")
endif()
if(NOT WEKKARY_PACKAGE_MAINTAINER MATCHES "<[^@<>]+@[^@<>]+>$")
  message(STATUS "The Debian package's maintainer has no e-mail address (\"${WEKKARY_PACKAGE_MAINTAINER}\"): "
                 "give yours with DEBEMAIL or -DWEKKARY_PACKAGE_MAINTAINER=\"Name <address>\"")
endif()
