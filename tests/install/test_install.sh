#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installing and packaging this build: the staged install passes the desktop's own
# validators (desktop entry, AppStream metainfo, shared-mime-info), and the .deb holds the
# same files and names the packages the program needs at run time.
# Usage: test_install.sh BUILD_DIR APP_ID VERSION PROGRAM...
set -euo pipefail
build=$1 id=$2 version=$3
shift 3
programs=()
for p in "$@"; do [ -z "$p" ] || programs+=("$p"); done # an absent optional program is ""
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
share=$root/usr/share
files=(usr/share/applications/$id.desktop usr/share/icons/hicolor/scalable/apps/$id.svg
       usr/share/metainfo/$id.metainfo.xml usr/share/mime/packages/$id.xml
       usr/share/qirvan/words/ar-subtitles.txt usr/share/qirvan/words/ar-levantine.txt
       usr/share/qirvan/words/README.md usr/share/qirvan/words/LICENSE.frequencywords
       usr/share/qirvan/words/LICENSE.shami-corpus usr/share/qirvan/lexicon/dialects.tsv
       usr/share/doc/qirvan/copyright)
for p in "${programs[@]}"; do files+=("usr/bin/$p"); done
for f in "${files[@]}"; do [ -f "$root/$f" ] || fail "not installed: $f"; done

# The programs link system libraries only: nothing may lead back to the build folder.
for p in "${programs[@]}"; do
  ! readelf -d "$root/usr/bin/$p" | grep -E 'RPATH|RUNPATH' || fail "$p keeps a library path"
done

# The keyboard files' type, as the mime package declares it.
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$share/mime/packages/$id.xml")
[ -n "$type" ] || fail "no mime-type in the mime package"

desktop=$share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
grep -qx 'Exec=qirvan %f' "$desktop" || fail "the entry does not open a file with %f"
grep -qx "Icon=$id" "$desktop" || fail "the entry's icon is not $id"
grep -qx "MimeType=$type;" "$desktop" || fail "the entry does not open $type"
[ "$(file -b --mime-type "$share/icons/hicolor/scalable/apps/$id.svg")" = image/svg+xml ] || fail "the icon is no SVG"

metainfo=$share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" || fail "the metainfo does not say GPL-3.0-or-later"
grep -q '^License: GPL-3.0-or-later' "$root/usr/share/doc/qirvan/copyright" || fail "the copyright file does not name the licence"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches no $id.desktop"

# The system's mime database, built from the staged tree, maps *.clav to the type, a kind
# of plain text, with its French name.
update-mime-database "$share/mime" 2>/dev/null
grep -qx "[0-9]*:$type:\*\.clav" "$share/mime/globs2" || fail "*.clav is not mapped to $type"
grep -qx "$type text/plain" "$share/mime/subclasses" || fail "$type is not a kind of text/plain"
grep -q '<comment xml:lang="fr">Fichier clavier' "$share/mime/$type.xml" || fail "$type has no French comment"

# The package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null
debs=("$work"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}
[ "$(basename "$deb")" = "qirvan_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for f in "${files[@]}"; do grep -qx "./$f" <<<"$contents" || fail "the package lacks $f"; done

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
names() { tr ',' '\n' <<<"$1" | sed 's/^ *//; s/[ (].*//'; }
# Libraries found in the binaries, then what no binary names: the platform plugins,
# libcurl (loaded at run time), the keys' font, the suggestions' dictionary.
for d in libc6 libqt6core6 libqt6widgets6 libqt6svg6 qt6-qpa-plugins libcurl4 fonts-noto-ui-core hunspell-ar; do
  names "$depends" | grep -qx "$d" || fail "Depends lacks $d: $depends"
done
for r in qt6-translations-l10n xdg-utils; do
  names "$recommends" | grep -qx "$r" || fail "Recommends lacks $r: $recommends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] && [ -n "$(dpkg-deb -f "$deb" Homepage)" ] || fail "no maintainer or homepage"

dpkg-deb -x "$deb" "$work/unpacked"
for p in "${programs[@]}"; do
  file -b "$work/unpacked/usr/bin/$p" | grep -q ', stripped' || fail "the packaged $p is not stripped"
done
echo "install: $(du -k "$deb" | cut -f1) KiB package; Depends: $depends"
