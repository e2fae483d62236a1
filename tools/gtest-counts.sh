# Sourced by the cross-platform stages (tools/test-windows, tools/test-arm):
# count_gtest LOG REASONS adds the counts of a GoogleTest run's summary in
# LOG to the totals passed, failed and skipped, and shows its failures and
# the skips whose reasons match the extended regular expression REASONS. A
# log without a summary counts as one failure.
count_gtest() {
  local log=$1 reasons=$2
  local p f s
  p=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -1)
  f=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below.*/\1/p' "$log" | tail -1)
  s=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?, listed below.*/\1/p' "$log" | tail -1)
  if [ -z "$p$f" ]; then f=1; echo "no test summary in $log"; tail -n 20 "$log"; fi
  passed=$((passed + ${p:-0})); failed=$((failed + ${f:-0})); skipped=$((skipped + ${s:-0}))
  grep -B1 -E '^\[  SKIPPED \] [A-Za-z]' "$log" | grep -E "$reasons" | sort | uniq -c || true
  grep -E '^\[  FAILED  \] [A-Za-z]' "$log" | sort -u || true
}
