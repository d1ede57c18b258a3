# Shared helpers for the project's scripts: sourced, not run.

# Debian packages the build of the programs needs, and what they need to run.
MORVO_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libcups2-dev cups-client libpaper-dev libdeflate-dev libharfbuzz-dev libfontconfig-dev
  fonts-liberation fonts-dejavu-core
)
# What the tests need besides: GoogleTest, a private CUPS scheduler with an
# IPP Everywhere printer (ippeveprinter, on a private D-Bus system bus), an
# X server with its Damage extension's client library (to see the screen
# change), a PDF renderer, the sources of a locale whose decimal point is
# not "." (built privately by scripts/test), the distribution's
# validators for what is installed, include-what-you-use for the include
# check, and clang with its sanitizer runtimes for scripts/test --sanitize.
MORVO_TEST_PACKAGES=(
  iwyu python3 clang libclang-rt-dev
  libgtest-dev libgmock-dev
  cups cups-bsd cups-ipp-utils dbus-daemon
  xvfb xauth libxcb-damage0-dev
  poppler-utils
  python3-numpy
  locales
  desktop-file-utils appstream man-db lintian dpkg-dev
)
# What scripts/package needs besides (cpack finds the package's library
# dependencies with file and dpkg-shlibdeps).
MORVO_PACKAGE_PACKAGES=(
  dpkg-dev file
)
# What scripts/run needs besides on a machine without a display: a private
# X server, its access key, a wait for the window, a screenshot.
MORVO_RUN_HEADLESS_PACKAGES=(
  xvfb xauth xdotool imagemagick
)
# What the benchmarks need besides.
MORVO_BENCH_PACKAGES=(
  libbenchmark-dev time python3 poppler-utils
  python3-numpy python3-matplotlib
)
# What scripts/test --debian13 and --debian12 need to make their Debian
# root (the rest they install inside that root).
MORVO_DEBIAN_ROOT_PACKAGES=(
  debootstrap debian-archive-keyring git
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs whichever of the given packages are missing; a machine that has
# them all is left alone (no apt-get update).
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds into $1 with build type $2 and any further cmake
# flags; MORVO_TARGETS, when set, names the only targets to build.
build_tree() {
  local dir=$1 type=$2
  shift 2
  cmake -S "$MORVO_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  local targets=()
  [ -n "${MORVO_TARGETS:-}" ] && targets=(--target $MORVO_TARGETS)
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}
