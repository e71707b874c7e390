#!/usr/bin/env bash
# The start command: sets the machine up, builds, creates the demo database
# build/bin/data/kres.fdb when it is missing, points build/bin/Ayarlar/baglanti.ini
# at it (through "baglanti --set") and starts yuva from its program folder.
# The first user is ADMIN; its password is asked on the terminal (not shown),
# or, without a terminal, made up and printed once. The demo's other users get
# the same password.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export YUVA_BUILD_DIR=${YUVA_BUILD_DIR:-$root/build}
bin=$YUVA_BUILD_DIR/bin
db=$bin/data/kres.fdb

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"

if [ ! -e "$db" ]; then
  mkdir -p "$(dirname "$db")"
  pwfile=$(mktemp)
  chmod 600 "$pwfile"
  trap 'rm -f "$pwfile"' EXIT
  if [ -t 0 ] && [ -t 1 ]; then
    while :; do
      read -r -s -p "Demo veri tabanı: ADMIN kullanıcısının şifresi: " p1; echo
      read -r -s -p "Şifre (tekrar): " p2; echo
      if [ -n "$p1" ] && [ "$p1" = "$p2" ]; then break; fi
      echo "Şifre boş ya da iki giriş farklı; yeniden deneyin."
    done
  else
    p1=$(head -c 18 /dev/urandom | base64 | tr -d '+/=\n')
    echo "Terminal yok: ADMIN şifresi üretildi (yalnızca şimdi gösterilir): $p1"
  fi
  printf '%s\n' "$p1" >"$pwfile"
  unset p1 p2
  echo "Demo veri tabanı oluşturuluyor: $db"
  if ! "$bin/yuva" --create-database "$db" --demo \
      --admin-password-file "$pwfile" --user-password-file "$pwfile"; then
    rm -f "$db" # a half-made database would be taken as ready next time
    echo "run.sh: veri tabanı oluşturulamadı" >&2
    exit 1
  fi
fi

"$bin/Ayarlar/baglanti" --set "$db"
echo "Ayarlar/baglanti.ini -> $db"

# yuva finds "taslak" and the other folders relative to where it starts.
cd "$bin"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./yuva
fi
echo "Ekran yok (DISPLAY boş): yuva xvfb-run ile görünmez bir ekranda başlatılıyor."
exec xvfb-run -a ./yuva
