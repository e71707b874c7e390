#!/usr/bin/env bash
# Starts a private Firebird 3 SuperServer for the tests, listening on
# 127.0.0.1 only, on the first free port from PORT (default 3051).
#
#   state=$(bash scripts/fbserver-start.sh [PORT])
#   set -a; . "$state/env"; set +a     # ISC_USER, ISC_PASSWORD, YUVA_TEST_SERVER
#   ...
#   bash scripts/fbserver-stop.sh "$state"
#
# The server gets a folder of its own (configuration, security database, lock
# and temporary files) and leaves the system's Firebird configuration, security
# database and service alone; it needs neither systemd nor root. Its SYSDBA
# password is made up for this run, stored only in "$state/env" (mode 0600)
# and never printed. The server runs as the calling user, so it can create
# databases in that user's temporary folders.
#
# The only line on standard output is the state folder; progress goes to
# standard error and the server's own output to "$state/server.log".
set -euo pipefail

first_port=${1:-3051}
server=/usr/sbin/firebird
fblib=""
for d in /usr/lib/*/firebird/3.0 /usr/lib/firebird/3.0; do
  if [ -e "$d/firebird.msg" ]; then fblib=$d; break; fi
done
security_sql=/usr/share/firebird/3.0/security.sql
for f in "$server" "$security_sql" "$fblib/firebird.msg"; do
  if [ ! -e "$f" ]; then
    echo "fbserver-start: $f yok (scripts/setup.sh çalıştırıldı mı?)" >&2
    exit 1
  fi
done
command -v isql-fb >/dev/null || { echo "fbserver-start: isql-fb yok" >&2; exit 1; }

state=$(mktemp -d "${TMPDIR:-/tmp}/yuva-fbserver.XXXXXX")
chmod 700 "$state"
ok=0
cleanup() {
  if [ "$ok" -ne 1 ]; then
    if [ -s "$state/pid" ]; then kill "$(cat "$state/pid")" 2>/dev/null || true; fi
    rm -rf "$state"
  fi
}
trap cleanup EXIT

mkdir -p "$state/root" "$state/lock" "$state/tmp"
ln -s "$fblib/firebird.msg" "$state/root/firebird.msg"
for d in plugins lib UDF; do
  [ -e "$fblib/$d" ] && ln -s "$fblib/$d" "$state/root/$d"
done
# The character sets module must be a real file under the root: reached
# through a symbolic link it loads, yet every character set but the built-in
# ones (WIN1254 among them) is then "not defined".
mkdir -p "$state/root/intl"
cp "$fblib/intl/libfbintl.so" "$state/root/intl/libfbintl.so"
cp /etc/firebird/3.0/fbintl.conf "$state/root/intl/fbintl.conf" 2>/dev/null || true
cp /etc/firebird/3.0/plugins.conf "$state/root/plugins.conf" 2>/dev/null ||
  : >"$state/root/plugins.conf"
cat >"$state/root/databases.conf" <<CONF
security.db = $state/security3.fdb
{
	RemoteAccess = false
}
CONF

write_conf() {
  cat >"$state/root/firebird.conf" <<CONF
# Private test server: loopback only, own security database.
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $1
ServerMode = Super
SecurityDatabase = $state/security3.fdb
AuthServer = Srp
UserManager = Srp
UdfAccess = None
CONF
}

# The server and every embedded tool run here read the private folder only.
export FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock" FIREBIRD_TMP="$state/tmp"
export LANG=C
unset ISC_USER ISC_PASSWORD

write_conf "$first_port"
{
  echo "create database '$state/security3.fdb';" | isql-fb -q
  isql-fb -q -user SYSDBA -i "$security_sql" "$state/security3.fdb"
} >>"$state/server.log" 2>&1

password=$(head -c 30 /dev/urandom | base64 | tr -d '+/=\n')
# The password goes through standard input, never through the command line.
isql-fb -q -user SYSDBA "$state/security3.fdb" >>"$state/server.log" 2>&1 <<SQL
create or alter user SYSDBA password '$password' using plugin Srp;
commit;
SQL

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

started=""
for port in $(seq "$first_port" $((first_port + 40))); do
  port_in_use "$port" && continue
  write_conf "$port"
  setsid "$server" -p "$port" </dev/null >>"$state/server.log" 2>&1 &
  pid=$!
  echo "$pid" >"$state/pid"
  for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    if port_in_use "$port"; then started=$port; break 2; fi
    sleep 0.1
  done
  # It did not come up on this port (taken meanwhile?): try the next one.
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$state/pid"
done
if [ -z "$started" ]; then
  echo "fbserver-start: sunucu başlatılamadı; günlük: " >&2
  cat "$state/server.log" >&2
  exit 1
fi

echo "$started" >"$state/port"
umask 077
cat >"$state/env" <<ENV
ISC_USER=SYSDBA
ISC_PASSWORD='$password'
YUVA_TEST_SERVER=127.0.0.1/$started
ENV

# Prove that the password opens the server over TCP before handing it out.
unset FIREBIRD FIREBIRD_LOCK FIREBIRD_TMP
if ! isql-fb -q >>"$state/server.log" 2>&1 <<SQL; then
create database '127.0.0.1/$started:$state/tmp/check.fdb' user 'SYSDBA' password '$password';
drop database;
SQL
  echo "fbserver-start: sunucuya bağlanılamadı; günlük: $state/server.log" >&2
  exit 1
fi

ok=1
echo "fbserver-start: Firebird sunucusu 127.0.0.1/$started (pid $(cat "$state/pid"))" >&2
echo "$state"
