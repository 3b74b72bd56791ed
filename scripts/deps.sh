# Installs the Debian packages that building, testing and playing need, when any is missing.
# Sourced by the other scripts.

TAVOKA_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libtiff-dev
  libogg-dev libvorbis-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev libimgui-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
  libpixman-1-dev
  espeak-ng
)
# What the scripts that play the game under Xvfb with real X input need besides.
TAVOKA_XVFB_PACKAGES=(xvfb xauth xdotool x11-utils imagemagick)

# Installs TAVOKA_PACKAGES and any packages given as arguments.
tavoka_install_deps() {
  local missing=()
  local p
  for p in "${TAVOKA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Dear ImGui's SDL2 back-ends ship as sources under /usr/share/doc, which minimal images leave
# out; then they are taken from the package itself. Prints the folder that holds them.
tavoka_imgui_backends() {
  local docs=/usr/share/doc/libimgui-dev/examples/backends
  if [ -f "$docs/imgui_impl_sdl.cpp" ] && [ -f "$docs/imgui_impl_sdlrenderer.cpp" ]; then
    echo "$docs"
    return 0
  fi
  local into="$1/imgui-deb"
  if [ ! -f "$into$docs/imgui_impl_sdl.cpp" ]; then
    mkdir -p "$into"
    (cd "$into" && apt-get download -q libimgui-dev >/dev/null && dpkg-deb -x libimgui-dev_*.deb .) >&2
  fi
  echo "$into$docs"
}
