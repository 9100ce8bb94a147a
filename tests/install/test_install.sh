#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installing and packaging this build: the staged install passes the desktop's own
# validators (desktop entry, AppStream metainfo, shared-mime-info), and the .debs (the
# program, its data, the input methods when built) hold the same files and name the
# packages each needs at run time.
# Usage: [QIRVAN_FCITX5_ADDON=FILE] test_install.sh BUILD_DIR APP_ID VERSION ENGINE PROGRAM...
# ENGINE is the IBus input method's executable name, "" when it is not built; FILE the
# Fcitx5 addon's, when it is built.
set -euo pipefail
build=$1 id=$2 version=$3 engine=$4
shift 4
programs=()
for p in "$@"; do [ -z "$p" ] || programs+=("$p"); done # an absent optional program is ""
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
share=$root/usr/share
# Each package's files.
files=(usr/share/applications/$id.desktop
       usr/share/metainfo/$id.metainfo.xml usr/share/mime/packages/$id.xml
       usr/share/doc/qirvan/copyright)
for p in "${programs[@]}"; do files+=("usr/bin/$p"); done
data_files=(usr/share/icons/hicolor/scalable/apps/$id.svg
            usr/share/qirvan/words/ar-subtitles.txt
            usr/share/qirvan/words/ar-levantine.txt usr/share/qirvan/words/README.md
            usr/share/qirvan/words/ar-pairs.txt usr/share/qirvan/words/ar-varieties.txt usr/share/qirvan/words/latin-words.txt
            usr/share/qirvan/lexicon/README.md usr/share/qirvan/lexicon/dialects.tsv usr/share/qirvan/lexicon/names.tsv
            usr/share/qirvan/lexicon/phrases.tsv usr/share/qirvan/lexicon/places.tsv
            usr/share/doc/qirvan-data/copyright)
# Each source's licence beside the counts derived from it.
for licence in "$(dirname "$0")"/../../data/words/LICENSE.*; do
  data_files+=("usr/share/qirvan/words/${licence##*/}")
done
ibus_files=()
[ -z "$engine" ] || ibus_files=(usr/libexec/$engine usr/share/ibus/component/qirvan.xml usr/share/doc/ibus-qirvan/copyright)
# The addon where the system's Fcitx5 looks for addons, its files where it looks for data.
fcitx5_addon=${QIRVAN_FCITX5_ADDON:-}
fcitx5_files=()
if [ -n "$fcitx5_addon" ]; then
  fcitx5_addon_dir=$(pkg-config --variable=libdir Fcitx5Core)/fcitx5
  fcitx5_files=("${fcitx5_addon_dir#/}/$fcitx5_addon" usr/share/fcitx5/addon/qirvan.conf
                usr/share/fcitx5/inputmethod/qirvan.conf usr/share/doc/fcitx5-qirvan/copyright)
fi
for f in "${files[@]}" "${data_files[@]}" "${ibus_files[@]}" "${fcitx5_files[@]}"; do
  [ -f "$root/$f" ] || fail "not installed: $f"
done

# The programs link system libraries only: nothing may lead back to the build folder.
binaries=()
for p in "${programs[@]}"; do binaries+=("usr/bin/$p"); done
[ -z "$engine" ] || binaries+=("usr/libexec/$engine")
[ -z "$fcitx5_addon" ] || binaries+=("${fcitx5_files[0]}")
for b in "${binaries[@]}"; do
  ! readelf -d "$root/$b" | grep -E 'RPATH|RUNPATH' || fail "$b keeps a library path"
done

# The input method's component: the daemon starts the installed engine and shows the
# installed icon; the engine finds the word data beside it, in ../share/qirvan.
if [ -n "$engine" ]; then
  component=$root/usr/share/ibus/component/qirvan.xml
  /usr/bin/python3 - "$component" <<'PY' >"$work/component" || fail "the component file is no XML"
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot()
e = c.find("engines/engine")
print(c.findtext("exec"), e.findtext("name"), e.findtext("language"), e.findtext("layout"), e.findtext("icon"))
print(e.findtext("longname"))
PY
  read -r exec_path exec_arg name language layout icon <"$work/component"
  [ "$exec_path $exec_arg" = "/usr/libexec/$engine --ibus" ] || fail "the component starts '$exec_path $exec_arg'"
  [ "$name $language $layout" = "qirvan ar us" ] || fail "the engine is '$name $language $layout'"
  [ "$icon" = "/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "the engine's icon is $icon"
  [ "$(sed -n 2p "$work/component")" = "Qirvan (arabe depuis le latin)" ] || fail "the engine's long name"
  [ -f "$root/usr/libexec/../share/qirvan/words/ar-subtitles.txt" ] || fail "no word data beside the engine"
fi

# The Fcitx5 input method: the addon file names the library, the input method's file the
# addon, with the language, the icon and the name.
if [ -n "$fcitx5_addon" ]; then
  conf() { sed -n "s/^$2=//p" "$root/usr/share/fcitx5/$1/qirvan.conf"; }
  [ "$(conf addon Library).so" = "$fcitx5_addon" ] || fail "the addon file names the library '$(conf addon Library)'"
  [ "$(conf addon Category) $(conf addon Type)" = "InputMethod SharedLibrary" ] || fail "the addon is no input method"
  [ "$(conf inputmethod Addon) $(conf inputmethod LangCode) $(conf inputmethod Icon)" = "qirvan ar $id" ] ||
    fail "the input method is '$(conf inputmethod Addon) $(conf inputmethod LangCode) $(conf inputmethod Icon)'"
  [ "$(conf inputmethod Name)" = "Qirvan (arabe depuis le latin)" ] || fail "the input method's name"
fi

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

# The packages.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null
arch=$(dpkg --print-architecture)
deb=$work/pkg/qirvan_${version}_$arch.deb
data_deb=$work/pkg/qirvan-data_${version}_all.deb
ibus_deb=$work/pkg/ibus-qirvan_${version}_$arch.deb
fcitx5_deb=$work/pkg/fcitx5-qirvan_${version}_$arch.deb
expected=("$deb" "$data_deb")
[ -z "$engine" ] || expected+=("$ibus_deb")
[ -z "$fcitx5_addon" ] || expected+=("$fcitx5_deb")
made=("$work"/pkg/*.deb)
[ ${#made[@]} -eq ${#expected[@]} ] || fail "cpack made ${made[*]##*/}"
for d in "${expected[@]}"; do [ -f "$d" ] || fail "no ${d##*/} among ${made[*]##*/}"; done
has_files() { # DEB FILE...: the package holds these files, and no other package file
  local deb=$1 contents
  shift
  contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
  for f in "$@"; do grep -qx "./$f" <<<"$contents" || fail "${deb##*/} lacks $f"; done
  [ "$(wc -l <<<"$contents")" -eq $# ] || fail "${deb##*/} holds more: $contents"
}
has_files "$deb" "${files[@]}"
has_files "$data_deb" "${data_files[@]}"
[ -z "$engine" ] || has_files "$ibus_deb" "${ibus_files[@]}"
[ -z "$fcitx5_addon" ] || has_files "$fcitx5_deb" "${fcitx5_files[@]}"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
names() { tr ',' '\n' <<<"$1" | sed 's/^ *//; s/[ (].*//'; }
# Libraries found in the binaries, then what no binary names: the platform plugins,
# libcurl (loaded at run time), the keys' font, the suggestions' dictionary.
for d in libc6 libqt6core6 libqt6widgets6 libqt6svg6 qt6-qpa-plugins libcurl4 fonts-noto-ui-core hunspell-ar qirvan-data; do
  names "$depends" | grep -qx "$d" || fail "Depends lacks $d: $depends"
done
grep -q "qirvan-data (= $version)" <<<"$depends" || fail "the program does not ask for its own data: $depends"
! names "$depends" | grep -q -e ibus -e fcitx || fail "the program's package needs an input method framework: $depends"
[ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "the data package is tied to one architecture"
names "$(dpkg-deb -f "$data_deb" Depends)" | grep -qx hunspell-ar || fail "the data package lacks hunspell-ar"
if [ -n "$engine" ]; then
  ibus_depends=$(dpkg-deb -f "$ibus_deb" Depends)
  for d in ibus libibus-1.0-5 hunspell-ar qirvan-data; do
    names "$ibus_depends" | grep -qx "$d" || fail "ibus-qirvan's Depends lacks $d: $ibus_depends"
  done
  grep -q "qirvan-data (= $version)" <<<"$ibus_depends" || fail "ibus-qirvan does not ask for its own data"
  ! names "$ibus_depends" | grep -q -e qt6 -e '^qirvan$' || fail "ibus-qirvan needs Qt or the program: $ibus_depends"
fi
if [ -n "$fcitx5_addon" ]; then
  fcitx5_depends=$(dpkg-deb -f "$fcitx5_deb" Depends)
  for d in fcitx5 libfcitx5core7 hunspell-ar qirvan-data; do
    names "$fcitx5_depends" | grep -qx "$d" || fail "fcitx5-qirvan's Depends lacks $d: $fcitx5_depends"
  done
  grep -q "qirvan-data (= $version)" <<<"$fcitx5_depends" || fail "fcitx5-qirvan does not ask for its own data"
  ! names "$fcitx5_depends" | grep -q -e qt6 -e ibus -e '^qirvan$' ||
    fail "fcitx5-qirvan needs Qt, IBus or the program: $fcitx5_depends"
fi
for r in qt6-translations-l10n xdg-utils; do
  names "$recommends" | grep -qx "$r" || fail "Recommends lacks $r: $recommends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] && [ -n "$(dpkg-deb -f "$deb" Homepage)" ] || fail "no maintainer or homepage"

dpkg-deb -x "$deb" "$work/unpacked"
for p in "${programs[@]}"; do
  file -b "$work/unpacked/usr/bin/$p" | grep -q ', stripped' || fail "the packaged $p is not stripped"
done
if [ -n "$engine" ]; then
  dpkg-deb -x "$ibus_deb" "$work/unpacked-ibus"
  file -b "$work/unpacked-ibus/usr/libexec/$engine" | grep -q ', stripped' || fail "the packaged $engine is not stripped"
fi
if [ -n "$fcitx5_addon" ]; then
  dpkg-deb -x "$fcitx5_deb" "$work/unpacked-fcitx5"
  file -b "$work/unpacked-fcitx5/${fcitx5_files[0]}" | grep -q ', stripped' || fail "the packaged $fcitx5_addon is not stripped"
fi
echo "install: $(du -k "$deb" | cut -f1) KiB package; Depends: $depends"
