#!/bin/sh
# Fetches Debian's source package of Bullet by name into folder $1 and unpacks it, with
# Debian's patches, as $1/tree. $2, if given, is the Debian version to take (the native
# build's libbullet-dev); without it, whatever bookworm has.
# Everything apt reads and writes for this stays in $1: a private source list on the
# machine's own Debian mirror, its own lists and caches. The machine's apt setup and
# state are not touched.
set -eu
d=$1
version=${2:-}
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
rm -f bullet_*.dsc
# shellcheck disable=SC2086
apt-get -qq $o source --download-only "bullet${version:+=$version}"
set -- bullet_*.dsc
[ -f "$1" ] || { echo "fetch_bullet_source.sh: no bullet .dsc came down" >&2; exit 1; }
# Unpacked beside, then moved in one step: a tree that is there is whole.
rm -rf tree tree.partial
dpkg-source --no-check -x "$1" tree.partial >/dev/null
mv tree.partial tree
rm -rf lists cache
