# MORVO_DEBIAN_FLAGS: build with the flags Debian builds its own packages
# with, as dpkg-buildflags tells them with every hardening feature on
# (DEB_BUILD_MAINT_OPTIONS=hardening=+all): fortified functions, a strong
# stack protector, read-only relocations bound at start-up, and whatever
# else the release hardens by default. They come after the build type's
# flags, so their optimisation level wins, as in a package build.
option(MORVO_DEBIAN_FLAGS "Build with Debian's packaging flags, all hardening on (dpkg-buildflags)" OFF)
if(NOT MORVO_DEBIAN_FLAGS)
  return()
endif()
if(MORVO_SANITIZE OR MORVO_FUZZ)
  message(FATAL_ERROR "MORVO_DEBIAN_FLAGS is for the package's build, not for a sanitizer or fuzz build")
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
# Run from the source folder, so that -ffile-prefix-map turns its paths
# into relative ones, as in a package built from an unpacked source.
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(debian_${kind} UNIX_COMMAND "${flags}")
endforeach()
add_compile_options(${debian_CPPFLAGS} ${debian_CXXFLAGS})
add_link_options(${debian_LDFLAGS})
