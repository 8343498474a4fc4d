#!/usr/bin/env bash
# imgui-source.sh DEST: Dear ImGui's own sources, from Debian's source package
# of the release the Linux build links (libimgui-dev), unpacked as
# DEST/imgui-<version>. apt fetches it through a sources list, package lists
# and caches of its own under DEST/apt and checks it against the signed
# archive index; the machine's apt configuration is not touched.
set -euo pipefail
dest=$(mkdir -p "$1" && cd "$1" && pwd)

version=$(dpkg-query -W -f='${source:Version}' libimgui-dev 2>/dev/null || true)
[[ -n $version ]] || { echo "imgui-source: libimgui-dev is not installed (scripts/setup.sh)" >&2; exit 1; }
upstream=${version%%+*}
upstream=${upstream%%-*}
target="$dest/imgui-$upstream"
if [[ -f $target/imgui.cpp ]]; then
  echo "imgui-source: $target already there"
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
echo "imgui-source: fetching imgui $version from $mirror ($release)"
apt-get "${apt_opts[@]}" update
(cd "$apt_dir/download" && apt-get "${apt_opts[@]}" source --download-only "imgui=$version")

orig=$(ls "$apt_dir/download"/imgui_"$upstream"*.orig.tar.* | head -n1)
scratch=$(mktemp -d "$dest/unpack.XXXXXX")
tar -xf "$orig" -C "$scratch"
[[ -f $scratch/imgui-$upstream/imgui.cpp ]] || { echo "imgui-source: $orig holds no imgui-$upstream/imgui.cpp" >&2; exit 1; }
rm -rf "$target"
mv "$scratch/imgui-$upstream" "$target"
rm -rf "$scratch"
echo "imgui-source: $target"
