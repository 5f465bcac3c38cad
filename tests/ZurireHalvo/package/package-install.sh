#!/usr/bin/env bash
# Makes the Debian package from a built tree, installs it on this machine, runs the installed program from the PATH
# with the source and build trees out of reach, checks the package and its desktop files with
# lintian, desktop-file-validate and appstreamcli, and removes the package again, also when a step
# fails. Installing a package needs root, so elsewhere the test is skipped; it also waits for CI
# (CI=true) or HALVO_PACKAGE_TEST=1, since it changes the machine it runs on.
# Usage: package-install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
package_build=$2
package=zurire-halvo
app_id=org.zurire.ZurireHalvo

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing the package on this machine needs root"
  exit 77
fi
# It installs into the machine itself, so it runs in CI or when asked, not in every developer's run.
if [ "${CI:-}" != true ] && [ "${HALVO_PACKAGE_TEST:-}" != 1 ]; then
  echo "SKIP: installs the package system-wide: runs in CI, or with HALVO_PACKAGE_TEST=1"
  exit 77
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
  echo "FAIL: $package is already installed on this machine; the test would replace it" >&2
  exit 1
fi
if command -v ZurireHalvo >/dev/null 2>&1; then
  echo "FAIL: a ZurireHalvo is already on the PATH ($(command -v ZurireHalvo))" >&2
  exit 1
fi

scratch=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    DEBIAN_FRONTEND=noninteractive dpkg --purge "$package" >/dev/null || echo "could not remove $package" >&2
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

out=$scratch/package
make -C "$source_dir" --no-print-directory package PACKAGE_BUILD="$package_build" PACKAGE_OUT="$out" JOBS=2 \
  >"$scratch/build.log" 2>&1 || { tail -n 40 "$scratch/build.log" >&2; echo "FAIL: make package" >&2; exit 1; }
shopt -s nullglob
debs=("$out"/${package}_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package in $out, found ${#debs[@]}" >&2; exit 1; }
deb=$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")
echo "package: $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$scratch/install.log" 2>&1 \
  || { tail -n 20 "$scratch/install.log" >&2; echo "FAIL: apt-get install" >&2; exit 1; }
[ "$(command -v ZurireHalvo)" = /usr/bin/ZurireHalvo ] || { echo "FAIL: ZurireHalvo is not on the PATH" >&2; exit 1; }
if ldd /usr/bin/ZurireHalvo | grep -q 'not found'; then
  ldd /usr/bin/ZurireHalvo | grep 'not found' >&2
  echo "FAIL: the installed program misses libraries" >&2
  exit 1
fi

# The installed program in a mount namespace where the source tree (and the build trees in it) and
# the package build are empty folders, with a clean environment.
hidden=("$source_dir")
case "$package_build" in "$source_dir"/*) ;; *) hidden+=("$(cd "$package_build" && pwd)") ;; esac
run_installed() {
  local home=$scratch/home
  mkdir -p "$home" "$scratch/runtime"
  chmod 0700 "$scratch/runtime"
  unshare --mount bash -c '
    for dir in "${@:2:$1}"; do mount -t tmpfs -o ro tmpfs "$dir"; done
    shift $(($1 + 1))
    cd /
    exec "$@"' _ "${#hidden[@]}" "${hidden[@]}" \
    env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 TZ=UTC QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR="$scratch/runtime" ZURIRE_HALVO_DATA_DIR="$scratch/data" \
    ZURIRE_HALVO_GEOCODER_URL=http://127.0.0.1:9 ZURIRE_HALVO_FORECAST_URL=http://127.0.0.1:9 \
    "$@"
}
for mode in --verify --verify-review-deletion; do
  if ! run_installed ZurireHalvo "$mode" >"$scratch/out" 2>"$scratch/err"; then
    cat "$scratch/out" "$scratch/err" >&2
    echo "FAIL: ZurireHalvo $mode" >&2
    exit 1
  fi
  grep -q '^PASS: ' "$scratch/out" || { cat "$scratch/out" >&2; echo "FAIL: $mode printed no PASS line" >&2; exit 1; }
  echo "installed ZurireHalvo $mode: $(grep -c '^PASS: ' "$scratch/out") PASS lines"
done
# The window: QML modules, fonts and resources found, first frame drawn.
if ! run_installed ZURIRE_HALVO_EXIT_AFTER_FIRST_FRAME=1 ZurireHalvo >"$scratch/out" 2>&1; then
  cat "$scratch/out" >&2
  echo "FAIL: the installed program did not draw its window" >&2
  exit 1
fi
if grep -Eiq 'module .* is not installed|cannot load|not found|qrc:.*error' "$scratch/out"; then
  cat "$scratch/out" >&2
  echo "FAIL: the installed program's window reported missing parts" >&2
  exit 1
fi
echo "installed ZurireHalvo drew its window"

desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"
[ -f "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ] || { echo "FAIL: no icon" >&2; exit 1; }
[ -f /usr/share/man/man1/ZurireHalvo.1.gz ] || { echo "FAIL: no man page" >&2; exit 1; }
if [ -x /usr/bin/update-mime-database ]; then
  grep -q '\*\.plovo' /usr/share/mime/globs2 || { echo "FAIL: backups have no MIME type" >&2; exit 1; }
fi
# lintian's errors fail the test; its warnings and notes are listed.
status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>&1 || status=$?
grep -v 'running with root privileges' "$scratch/lintian" || true
[ "$status" -eq 0 ] || { echo "FAIL: lintian reports errors" >&2; exit 1; }
echo "PASS: package installed, ran from the PATH, validated and removed"
