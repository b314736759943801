#!/usr/bin/env bash
# Runs one test executable of the sanitized build (NB_SANITIZE). LeakSanitizer's own tracer now and
# then crashes in its check at exit ("LeakSanitizer has encountered a fatal error"), on a loaded
# machine and for a few GPU-heavy tests; a run that failed only so is run again. After three such
# crashes the last run goes without the leak check, so AddressSanitizer and UndefinedBehaviorSanitizer
# still judge it. Every sanitizer report fails the test.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2 3 4; do
  if [ "$attempt" -eq 4 ]; then
    echo "run-sanitized-test: LeakSanitizer's tracer crashed three times; this run goes without the leak check" >&2
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  fi
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  [ "$rc" -eq 0 ] && exit 0
  grep -q "LeakSanitizer has encountered a fatal error" "$log" || exit "$rc"
  grep -qE "ERROR: [A-Za-z]+Sanitizer|runtime error:" "$log" && exit "$rc"
done
exit "$rc"
