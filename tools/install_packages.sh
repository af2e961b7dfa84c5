#!/bin/sh
# Installs the named Debian packages with apt-get, as root or through the command in $SUDO.
# Another apt-get holding the package lists or dpkg's lock (an unattended upgrade, a second
# terminal) is waited for, up to ten minutes, instead of failing at once.
set -u
wait_s=600
run() { if [ -n "${SUDO:-}" ]; then "$SUDO" "$@"; else "$@"; fi; }

# apt-get update has no lock timeout of its own: it is tried again while the lists' lock is held.
waited=0
while :; do
  out=$(run apt-get update -qq 2>&1) && break
  case "$out" in
  *"Could not get lock"*)
    if [ "$waited" -ge "$wait_s" ]; then echo "$out" >&2; exit 1; fi
    [ "$waited" = 0 ] && echo "waiting for another apt-get to finish..." >&2
    sleep 5; waited=$((waited + 5)) ;;
  *) echo "$out" >&2; exit 1 ;;
  esac
done
run env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$wait_s install -y -qq "$@" >/dev/null
