#!/usr/bin/env bash
# Builds the Debian package into build-deb/: the programs compiled with
# Debian's hardening flags (dpkg-buildflags with hardening=+all: stack
# protector, fortify, relro, now, PIE) and debugging symbols, which CPack
# moves into tavrenix-dbgsym_*.ddeb while it strips the programs of
# tavrenix_*.deb. The manual pages need help2man. Prints the two files made.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in help2man dpkg-buildflags dpkg-shlibdeps objcopy dpkg-deb md5sum; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
flags() { dpkg-buildflags --get "$1"; }
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=None -DTAVRENIX_TESTS=OFF -DTAVRENIX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS) -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build build-deb --parallel "$(nproc)"
rm -f build-deb/tavrenix_*.deb build-deb/tavrenix-dbgsym_*.ddeb
(cd build-deb && cpack -G DEB >/dev/null)

# CPack 3.25 lists the debug files in md5sums by their paths in its staging
# folder and gives the debug package no documents. Made again as Debian's
# own dbgsym packages are: md5sums of the installed paths, and the doc
# folder a link to the program's, whose copyright and changelog it shares.
ddeb=$(ls build-deb/tavrenix-dbgsym_*.ddeb)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -R "$ddeb" "$tree/pkg"
mkdir -p "$tree/pkg/usr/share/doc"
ln -s tavrenix "$tree/pkg/usr/share/doc/tavrenix-dbgsym"
(cd "$tree/pkg" && find usr -type f -printf '%P\n' | sort | sed 's|^|usr/|' | xargs md5sum >DEBIAN/md5sums)
dpkg-deb --root-owner-group --build "$tree/pkg" "$ddeb" >/dev/null
ls build-deb/tavrenix_*.deb build-deb/tavrenix-dbgsym_*.ddeb
