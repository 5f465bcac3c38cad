#!/bin/sh
# Runs a command inside a private D-Bus session with a throw-away, unlocked gnome-keyring whose
# files live in a temporary home removed afterwards. HALVO_KEYRING tells the command which case
# it is in: "session", or "missing" when dbus-run-session or gnome-keyring-daemon is absent (the
# command then runs as it is, to skip). In CI (CI set) missing tools fail instead: scripts/setup
# installs them, so the real keychain is always exercised there.
set -u
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
  if [ -n "${CI:-}" ]; then
    echo "keyring-session.sh: dbus-run-session or gnome-keyring-daemon is missing (run scripts/setup)" >&2
    exit 1
  fi
  HALVO_KEYRING=missing exec "$@"
fi
home=$(mktemp -d "${TMPDIR:-/tmp}/halvo-keyring.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
trap 'exit 130' INT TERM HUP
mkdir -m 700 "$home/run" "$home/data" "$home/config"
HOME=$home XDG_RUNTIME_DIR=$home/run XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config \
HALVO_KEYRING=session HALVO_KEYRING_HOME=$home \
  dbus-run-session -- sh -c '
    eval "$(printf throwaway | gnome-keyring-daemon --unlock --components=secrets)" || exit 1
    "$@"
  ' sh "$@"
