#!/bin/sh
# Fetches Debian's source package $2 (bullet, musl) by name into folder $1 and unpacks it,
# with Debian's patches, as $1/tree. $3, if given, is the Debian version to take; without
# it, whatever bookworm has.
# Everything apt reads and writes for this stays in $1: a private source list on the
# machine's own Debian mirror, its own lists and caches. The machine's apt setup and
# state are not touched.
set -eu
d=$1
package=$2
version=${3:-}
mkdir -p "$d/lists/partial" "$d/cache/archives/partial"
cd "$d"
d=$(pwd)
m=$(apt-get indextargets --format '$(REPO_URI)' 'Release: bookworm' 2>/dev/null | head -n 1)
[ -n "$m" ] || m=http://deb.debian.org/debian/
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $m bookworm main" > sources.list
o="-o Dir::Etc::SourceList=$d/sources.list -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists=$d/lists
   -o Dir::Cache=$d/cache -o Debug::NoLocking=1"
# As root, apt would hand the download to its own user, who may not write here.
[ "$(id -u)" != 0 ] || o="$o -o APT::Sandbox::User=root"
# shellcheck disable=SC2086
apt-get -qq $o update
rm -f "${package}"_*.dsc
# shellcheck disable=SC2086
apt-get -qq $o source --download-only "${package}${version:+=$version}"
set -- "${package}"_*.dsc
[ -f "$1" ] || { echo "fetch_debian_source.sh: no ${package} .dsc came down" >&2; exit 1; }
# Unpacked beside, then moved in one step: a tree that is there is whole.
rm -rf tree tree.partial
# apt checked the files against the signed archive's hashes; dpkg-source checks them
# against the .dsc again (the maintainer's signature it cannot check: a warning only).
dpkg-source -x "$1" tree.partial >/dev/null 2>dpkg-source.log || { cat dpkg-source.log >&2; exit 1; }
mv tree.partial tree
rm -rf lists cache
