#!/bin/bash
# The Debian package: built with cpack from the build folder, then looked at
# with dpkg-deb (its control fields, its files: every program with its man
# page), unpacked into a scratch folder, and the unpacked zolmnu run in line
# mode to its main menu, through the reports program and back, to its end.
# lintian, where installed, finds no error.
#   tests/package_test.sh BUILD-FOLDER VERSION
# Exit status 77 (skipped) where dpkg-deb or cpack is missing.
set -u
build=$1
version=$2
for tool in dpkg-deb dpkg-shlibdeps cpack; do
  command -v $tool >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
done
source "$(dirname "$0")/shell_checks.sh"

timeout 240 cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; echo "FAILED: cpack"; exit 1; }
deb=$(ls "$scratch"/out/*.deb)
[ "$(basename "$deb")" = "zolpm_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "package file name $(basename "$deb")"

info=$(dpkg-deb -I "$deb")
for field in "Package: zolpm" "Version: $version" "Section: misc" "Maintainer: " \
  "Description: preventive maintenance of a plant's equipment"; do
  grep -q "^ $field" <<<"$info" || fail "dpkg-deb -I has no '$field'"
done
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
# Declared from the programs' shared libraries, and the font.
for library in libc6 libstdc++6 libncursesw6 libcairo2 fonts-dejavu-core; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends: $depends lacks $library"
done

if [ -x "$build/bin/zolweb" ]; then
  grep -q "^ Recommends: libjs-chart.js" <<<"$info" || fail "no Recommends: libjs-chart.js for zolweb"
fi

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
programs=$(grep '^\./usr/bin/.' <<<"$files" | sed 's|^\./usr/bin/||')
for program in zolmnu zolrpt zolwot zolcheck zolpdf; do
  grep -qx "$program" <<<"$programs" || fail "no /usr/bin/$program"
done
for program in $programs; do
  grep -qx "\./usr/share/man/man1/$program\.1\.gz" <<<"$files" || fail "no man page of $program"
done
for wanted in ./usr/share/man/man5/zolpm.5.gz ./usr/share/doc/zolpm/operators-guide.md \
  ./usr/share/doc/zolpm/copyright ./usr/share/doc/zolpm/changelog.gz; do
  grep -qx "$wanted" <<<"$files" || fail "no $wanted"
done
# Nothing of the build itself: no tests, benchmarks, libraries or headers.
unwanted=$(grep -E '_test$|bench|dataset|\.a$|\.h$|\.so$' <<<"$files")
[ -z "$unwanted" ] || fail "files that are no part of an installation: $unwanted"

dpkg-deb -x "$deb" "$scratch/root"
bin="$scratch/root/usr/bin"
[ "$("$bin/zolmnu" --version)" = "$("$build/bin/zolmnu" --version)" ] || fail "zolmnu --version"
mkdir "$scratch/work"
out=$(cd "$scratch/work" &&
  printf '\n23DEC26\nC\nR\n\nQ\nNO\n' | env -u ZOL_SHARED_STATE -u ZOL_LOCK_FD \
    ZOL_PRINTER="$scratch/work/LPT1.PRN" timeout 30 "$bin/zolmnu" 2>"$scratch/err")
status=$?
[ $status -eq 0 ] || fail "the unpacked zolmnu ended with $status: $(cat "$scratch/err")"
grep -c "^MAIN MENU   MAIN MENU" <<<"$out" | grep -qx 2 ||
  fail "the main menu, then again after the reports menu: $out"
grep -q "LINKING TO REPORTS SUB-SYSTEM" <<<"$out" || fail "no hand-over to zolrpt"
grep -q "THANK YOU FOR WORKING WITH ME!" <<<"$out" || fail "no end of the system"
[ -f "$scratch/work/C/PM\$CNTRL.DAT" ] || fail "no data files made on drive C"

if command -v lintian >/dev/null 2>&1; then
  said=$(timeout 200 lintian --no-tag-display-limit "$deb" 2>&1)
  errors=$(grep '^E:' <<<"$said")
  [ -z "$errors" ] || fail "lintian: $errors"
  echo "$said"
fi

finish "package $(basename "$deb"): contents, the unpacked zolmnu and lintian as expected"
