# Sourced by ./run and ./test: installs the Debian packages and npm packages that the build,
# the session and the tests need, when they are missing.
APT_PACKAGES=(cmake g++ make pkg-config libgtest-dev libmspack-dev mscompress attr
              libcpp-httplib-dev nlohmann-json3-dev)

install_dependencies() {
  local missing=()
  for p in "${APT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "missing packages: ${missing[*]} (run as root to install them)" >&2
      return 1
    fi
    echo "Installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" > /dev/null
  fi
}
