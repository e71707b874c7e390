#!/usr/bin/env bash
# Stops a server started by fbserver-start.sh and removes its folder.
#   bash scripts/fbserver-stop.sh STATE_FOLDER
set -euo pipefail
state=${1:?kullanım: fbserver-stop.sh DURUM_KLASÖRÜ}
case "$(basename "$state")" in
  yuva-fbserver.*) ;;
  *) echo "fbserver-stop: $state bir test sunucusu klasörü değil" >&2; exit 1 ;;
esac
[ -d "$state" ] || exit 0
if [ -s "$state/pid" ]; then
  pid=$(cat "$state/pid")
  # Only our own server: the process must be the Firebird binary.
  if kill -0 "$pid" 2>/dev/null && [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = /usr/sbin/firebird ]; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 150); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  fi
fi
rm -rf "$state"
