# Installs the Debian packages the build, the tests and the viewer need, where missing.
# Sourced by scripts/run, scripts/test and scripts/fuzz.

QMV_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n
  libbenchmark-dev
  fonts-ipafont-gothic fonts-liberation
  xvfb xauth
  # the end-to-end tests: real mouse and keys, and the accessibility tree
  xdotool dbus at-spi2-core python3-gi gir1.2-atspi-2.0
  # the package: dependencies from the shared libraries, and its check
  dpkg-dev file lintian
)

# Only for the fuzz build: clang with libFuzzer's runtime, llvm-symbolizer for
# readable sanitizer reports, and what the fuzzed libraries build against.
QMV_FUZZ_PACKAGES=(
  cmake ninja-build
  clang-14 libclang-rt-14-dev llvm-14
  qt6-base-dev fonts-liberation
)

qmv_install_deps() {
  qmv_install_packages "${QMV_PACKAGES[@]}"
}

qmv_install_fuzz_deps() {
  qmv_install_packages "${QMV_FUZZ_PACKAGES[@]}"
}

qmv_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

qmv_build() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$(nproc)"
}
