#!/usr/bin/env bash
# Runs one test executable of the sanitized build (NB_SANITIZE). On a loaded machine
# LeakSanitizer's own tracer now and then crashes in its check at exit ("LeakSanitizer has
# encountered a fatal error"); a run that failed only so is run again, up to four times in all.
# Every sanitizer report still fails the test.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2 3 4; do
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  [ "$rc" -eq 0 ] && exit 0
  grep -q "LeakSanitizer has encountered a fatal error" "$log" || exit "$rc"
  grep -qE "ERROR: [A-Za-z]+Sanitizer|runtime error:" "$log" && exit "$rc"
done
exit "$rc"
