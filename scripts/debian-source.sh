#!/usr/bin/env bash
# debian-source.sh DEST PACKAGE FILE: the upstream sources of the release of
# the installed Debian package PACKAGE (e.g. libimgui-dev), from its source
# package, unpacked as DEST/<source package>-<upstream version>; FILE, a path
# inside them (e.g. imgui.cpp), tells that they are whole. Only the upstream
# tarball is used. apt fetches it through a sources list, package lists and
# caches of its own under DEST/apt and checks it against the signed archive
# index; the machine's apt configuration is not touched.
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: debian-source.sh DEST PACKAGE FILE" >&2; exit 2; }
dest=$(mkdir -p "$1" && cd "$1" && pwd)
package=$2
marker=$3

read -r source version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$package" 2>/dev/null) || true
[[ -n ${version:-} ]] || { echo "debian-source: $package is not installed (scripts/setup.sh)" >&2; exit 1; }
upstream=${version%%+*}
upstream=${upstream%%-*}
target="$dest/$source-$upstream"
if [[ -f $target/$marker ]]; then
  echo "debian-source: $target already there"
  exit 0
fi

# The Debian mirror and release the machine already uses.
. /etc/os-release
release=${VERSION_CODENAME:?}
mirror=$(
  { grep -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}'
    grep -h '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed 's/\[[^]]*\]//' | awk '{print $2}'; } |
  grep -E '/debian/?$' | head -n1 || true)
mirror=${mirror:-http://deb.debian.org/debian}

apt_dir="$dest/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/download"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $release main" >"$apt_dir/sources.list"
apt_opts=(
  -o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
  -o APT::Sandbox::User=root -qq
)
echo "debian-source: fetching $source $version from $mirror ($release)"
apt-get "${apt_opts[@]}" update
(cd "$apt_dir/download" && apt-get "${apt_opts[@]}" source --download-only "$source=$version")

orig=$(ls "$apt_dir/download/${source}_$upstream"*.orig.tar.* | head -n1)
scratch=$(mktemp -d "$dest/unpack.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
tar -xf "$orig" -C "$scratch"
# Upstream tarballs hold one folder, whatever upstream named it.
top=("$scratch"/*)
[[ ${#top[@]} -eq 1 && -f ${top[0]}/$marker ]] || { echo "debian-source: $orig holds no single folder with $marker" >&2; exit 1; }
rm -rf "$target"
mv "${top[0]}" "$target"
echo "debian-source: $target"
