#!/bin/sh
# Fetches and unpacks Debian's source package of Bullet into folder $1, through a
# private source list on the machine's own Debian mirror.
set -eu
d=$1
mkdir -p "$d/lists/partial"
cd "$d"
m=$(apt-get indextargets --format '$(REPO_URI)' 'Release: bookworm' | head -n 1)
[ -n "$m" ] || m=http://deb.debian.org/debian/
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $m bookworm main" > sources.list
o="-o Dir::Etc::SourceList=$PWD/sources.list -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists=$PWD/lists -o Debug::NoLocking=1"
# shellcheck disable=SC2086
apt-get -qq $o update
# shellcheck disable=SC2086
apt-get -qq $o source --download-only bullet=3.24+dfsg-2
rm -rf bullet-3.24+dfsg
dpkg-source --no-check -x bullet_3.24+dfsg-2.dsc bullet-3.24+dfsg >/dev/null
