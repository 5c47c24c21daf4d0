# Sourced by ./run and ./test: installs the Debian packages and npm packages that the build,
# the session and the tests need, when they are missing.
APT_PACKAGES=(cmake g++ make pkg-config libgtest-dev libmspack-dev mscompress attr
              libmicrohttpd-dev nlohmann-json3-dev nettle-dev)
# The web display's browser tests and benchmark: Debian's Chromium (driven headless by
# Playwright) and the free font the page draws its text in. ./run leaves them out: it sets
# VARNOCK_WITHOUT_BROWSER_TESTS, since a session needs only the browser you already have.
BROWSER_TEST_APT_PACKAGES=(chromium fonts-liberation)

install_dependencies() {
  local missing=()
  local wanted=("${APT_PACKAGES[@]}")
  if [ -z "${VARNOCK_WITHOUT_BROWSER_TESTS:-}" ]; then
    wanted+=("${BROWSER_TEST_APT_PACKAGES[@]}")
    # Node.js may come from elsewhere than Debian (its own npm then comes with it): the
    # commands count, not the packages.
    command -v node > /dev/null && command -v npm > /dev/null || wanted+=(nodejs npm)
  fi
  for p in "${wanted[@]}"; do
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
  if [ -z "${VARNOCK_WITHOUT_BROWSER_TESTS:-}" ]; then
    install_web_test_packages || return 1
  fi
}

# Playwright for the browser tests, at the version web/package-lock.json pins, into
# web/node_modules; again only when the lock file changed since the last install.
install_web_test_packages() {
  local web
  web="$(cd "$(dirname "${BASH_SOURCE[0]}")/../web" && pwd)"
  if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    echo "Installing the npm packages of web/"
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error > /dev/null) || {
      echo "npm ci failed in $web" >&2
      return 1
    }
  fi
}
