# Sourced by ./run and ./test: installs the Debian packages and npm packages that the build,
# the session and the tests need, when they are missing.
APT_PACKAGES=(cmake g++ make pkg-config libgtest-dev libmspack-dev mscompress attr
              libmicrohttpd-dev nlohmann-json3-dev nettle-dev
              # An emulator's disk image as a drive goes through GNU mtools; the tests make
              # their images with mkfs.fat.
              mtools dosfstools
              # The house style of the C and C++ sources, which ./test checks.
              clang-format)
# The web display's browser tests and benchmark: Debian's Chromium (driven headless by
# Playwright) and the free font the tests' pages fall back to. ./run leaves them out: it sets
# VARNOCK_WITHOUT_BROWSER_TESTS, since a session needs only the browser you already have.
BROWSER_TEST_APT_PACKAGES=(chromium fonts-liberation)

install_dependencies() {
  local missing=()
  local wanted=("${APT_PACKAGES[@]}")
  # npm installs the page's font (and the browser tests' Playwright). Node.js may come from
  # elsewhere than Debian (its own npm then comes with it): the commands count, not the packages.
  command -v node > /dev/null && command -v npm > /dev/null || wanted+=(nodejs npm)
  if [ -z "${VARNOCK_WITHOUT_BROWSER_TESTS:-}" ]; then
    wanted+=("${BROWSER_TEST_APT_PACKAGES[@]}")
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
  install_web_packages || return 1
}

# The npm packages of web/ at the versions web/package-lock.json pins, into web/node_modules:
# the page's font (98.css) always, Playwright for the browser tests unless they are left out;
# again only when one is missing or the lock file changed since the last install.
install_web_packages() {
  local web wanted=(98.css) options=(--no-audit --no-fund --loglevel=error)
  web="$(cd "$(dirname "${BASH_SOURCE[0]}")/../web" && pwd)"
  if [ -z "${VARNOCK_WITHOUT_BROWSER_TESTS:-}" ]; then
    wanted+=(playwright-core)
  else
    options+=(--omit=dev)
  fi
  local stale=
  [ -f "$web/node_modules/.package-lock.json" ] && [ ! "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ] || stale=1
  for p in "${wanted[@]}"; do [ -f "$web/node_modules/$p/package.json" ] || stale=1; done
  if [ -n "$stale" ]; then
    echo "Installing the npm packages of web/"
    (cd "$web" && npm ci "${options[@]}" > /dev/null) || {
      echo "npm ci failed in $web" >&2
      return 1
    }
  fi
}
