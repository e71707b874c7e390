#!/usr/bin/env bash
# The test command: sets the machine up, builds everything (tests and
# benchmarks included), runs every test, then runs the database tests (label
# "db") a second time against a private Firebird server on 127.0.0.1.
# The last line is "N passed, N failed" over both runs; the exit status is
# non-zero when the build, the server or any test failed.
#   YUVA_BUILD_DIR  build folder (build/)
#   YUVA_TEST_JOBS  tests run at the same time (number of processors)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export YUVA_BUILD_DIR=${YUVA_BUILD_DIR:-$root/build}
build=$YUVA_BUILD_DIR
jobs=${YUVA_TEST_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
status=0
passed=0
failed=0

bash "$root/scripts/setup.sh" || exit 1
if ! YUVA_BUILD_KEEP_GOING=1 bash "$root/scripts/build.sh"; then
  echo "test.sh: derleme hatalı; derlenebilen testler yine de çalıştırılıyor" >&2
  status=1
fi
[ -f "$build/CTestTestfile.cmake" ] || { echo "0 passed, 0 failed"; exit 1; }

# Runs ctest with the given arguments and adds its counts to the totals.
run_ctest() {
  local log rc line total bad
  log=$(mktemp)
  ctest --test-dir "$build" --output-on-failure --no-compress-output -j "$jobs" "$@" 2>&1 |
    tee "$log"
  rc=${PIPESTATUS[0]}
  # "95% tests passed, 2 tests failed out of 40"
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  if [ -n "$line" ]; then
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  [ "$rc" -eq 0 ] || status=1
}

echo "== Tüm testler (gömülü veri tabanı motoru)"
run_ctest

echo "== Veri tabanı testleri, Firebird sunucusu üzerinde"
state=""
# shellcheck disable=SC2317 # called through the trap
stop_server() {
  if [ -n "$state" ]; then bash "$root/scripts/fbserver-stop.sh" "$state" || true; fi
}
trap stop_server EXIT
if state=$(bash "$root/scripts/fbserver-start.sh" "${YUVA_TEST_PORT:-3051}"); then
  # The server's password reaches the tests through the environment only.
  set -a
  # shellcheck disable=SC1091
  . "$state/env"
  set +a
  run_ctest -L '^db$'
  unset ISC_USER ISC_PASSWORD YUVA_TEST_SERVER
else
  state=""
  echo "test.sh: Firebird sunucusu başlatılamadı" >&2
  status=1
fi

echo "== Debian paketi (scripts/package.sh)"
# The package is made from this build and its contents and dependencies are
# checked; as root it is also installed, started and removed (package.sh
# skips what it cannot do here and says why). Counted as one test.
if bash "$root/scripts/package.sh" --install-test; then
  passed=$((passed + 1))
else
  echo "test.sh: paket denetimi başarısız" >&2
  failed=$((failed + 1))
  status=1
fi

echo "$passed passed, $failed failed"
exit "$status"
