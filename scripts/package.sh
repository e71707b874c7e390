#!/usr/bin/env bash
# Makes the Debian package yuva_<version>_amd64.deb from the build (the
# programs are built first when needed) into build/paket/ and checks it:
# its control fields and contents (dpkg-deb -I / -c), the dependencies it
# declares, and lintian's verdict when lintian is installed.
#   --install-test  then, as root only: installs it with "apt-get install ./…deb",
#                   makes a database with "yuva --create-database" for a new
#                   user folder, starts yuva under Xvfb up to its login panel
#                   and removes the package again. Without root this step is
#                   skipped with a note.
#   YUVA_BUILD_DIR  build folder (build/)
# Exits non-zero when the package cannot be made or a check fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${YUVA_BUILD_DIR:-$root/build}
install_test=0
[ "${1:-}" = "--install-test" ] && install_test=1

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${YUVA_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" -j "${YUVA_BUILD_JOBS:-$(nproc)}" --target yuva baglanti
rm -rf "$build/paket"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
deb=$(ls "$build"/paket/yuva_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "package.sh: paket oluşturulamadı" >&2; exit 1; }
echo "Paket: $deb"

fail() { echo "package.sh: $*" >&2; exit 1; }
info=$(dpkg-deb -I "$deb")
contents=$(dpkg-deb -c "$deb")
echo "$info" | sed -n '/Package:/,$p'
# The files an installation needs.
for path in ./opt/yuva/yuva ./opt/yuva/yuva-kamera.so ./opt/yuva/Ayarlar/baglanti ./opt/yuva/Ayarlar/paket \
  ./opt/yuva/taslak/sozlesme.fr3 ./usr/bin/yuva ./usr/bin/yuva-baglanti \
  ./usr/share/applications/yuva.desktop ./usr/share/icons/hicolor/scalable/apps/yuva.svg; do
  grep -q " $path\( \|$\)" <<<"$contents" || fail "pakette yok: $path"
done
# Nothing from the build folder, no database, backup or settings of this machine.
if grep -E '\.fdb$|\.fbk$|baglanti\.ini|kurulum\.ini|/build/' <<<"$contents"; then
  fail "pakette olmaması gereken dosyalar var"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libfbclient2 firebird3.0-server-core libsodium23 libfreexl1 \
  libxlsxwriter qt6-qpa-plugins qt6-translations-l10n; do
  grep -q "$dep" <<<"$depends" || fail "bağımlılık eksik: $dep"
done
# The programs must not look for libraries in the build folder.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
if readelf -d "$tmp/opt/yuva/yuva" "$tmp/opt/yuva/yuva-kamera.so" "$tmp/opt/yuva/Ayarlar/baglanti" | grep -E 'R(UN)?PATH'; then
  fail "programlar derleme klasörüne bağlı (RPATH)"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/usr/share/applications/yuva.desktop"
fi
if command -v lintian >/dev/null; then
  # Informative: a package made by cpack has no Debian changelog, and the
  # program lives under /opt on purpose.
  lintian --no-tag-display-limit "$deb" || echo "lintian: uyarılar yukarıda (paket yine de kullanılabilir)"
else
  echo "lintian yok: lintian denetimi atlandı"
fi
echo "Paket denetimi tamam."

[ "$install_test" = 1 ] || exit 0
if [ "$(id -u)" != 0 ]; then
  echo "Kurulum denetimi atlandı: root yetkisi yok (apt-get install ./paket.deb root ister)."
  exit 0
fi
if dpkg -s yuva >/dev/null 2>&1; then
  echo "Kurulum denetimi atlandı: yuva paketi bu makinede zaten kurulu."
  exit 0
fi
if ! command -v xvfb-run >/dev/null; then
  echo "Kurulum denetimi atlandı: xvfb-run yok."
  exit 0
fi
cp "$deb" "$tmp/"
local_deb="$tmp/$(basename "$deb")"
# CI has no network to spare: when apt would have to fetch anything besides
# this package the step is skipped, naming what is missing.
missing=$(apt-get install -s -q "$local_deb" 2>/dev/null | awk '/^Inst / && $2 != "yuva" {print $2}' | tr '\n' ' ')
if [ -n "$missing" ] && [ "${YUVA_PACKAGE_DOWNLOAD:-0}" != 1 ]; then
  echo "Kurulum denetimi atlandı: bu bağımlılıklar kurulu değil (YUVA_PACKAGE_DOWNLOAD=1 indirir): $missing"
  exit 0
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$local_deb" >/dev/null
removePackage() { DEBIAN_FRONTEND=noninteractive apt-get remove -y -q yuva >/dev/null || true; }
trap 'removePackage; rm -rf "$tmp"' EXIT
# A user folder of its own, far from the build folder.
home="$tmp/ev"
mkdir -p "$home"
printf 'Deneme.%s\n' "$RANDOM$RANDOM" >"$tmp/sifre"
env -i PATH=/usr/bin:/bin HOME="$home" yuva --create-database --admin-password-file "$tmp/sifre"
[ -f "$home/.local/share/yuva/data/kres.fdb" ] || fail "yuva --create-database veritabanını yapmadı"
grep -q 'kres.fdb' "$home/.local/share/yuva/Ayarlar/baglanti.ini" || fail "baglanti.ini yazılmadı"
[ -f "$home/.local/share/yuva/taslak/sozlesme.fr3" ] || fail "şablonlar kullanıcı klasörüne kopyalanmadı"
env -i PATH=/usr/bin:/bin HOME="$home" YUVA_QUIT_WHEN_SHOWN=1 \
  timeout 120 xvfb-run -a yuva || fail "yuva Xvfb altında giriş ekranına kadar açılmadı"
echo "Kurulum denetimi tamam: paket kuruldu, veritabanı yapıldı, yuva giriş ekranına kadar açıldı."
