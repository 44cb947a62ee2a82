#!/usr/bin/env bash
# Runs the whole test suite under valgrind memcheck, child R processes
# included, against a build of dovix in a temporary library. Fails on any
# memcheck error or failed test. Slow: expect several minutes.
#
#   bash tools/valgrind.sh
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/lib"
cp -R "$root" "$work/src"
rm -rf "$work/src/.git" "$work/src/src/"*.o "$work/src/src/"*.so
R CMD INSTALL --library="$work/lib" "$work/src" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "build failed"; exit 1; }
export R_LIBS="$work/lib${R_LIBS:+:$R_LIBS}"

cat > "$work/run.R" <<'SCRIPT'
library(testthat)
library(dovix)
result <- as.data.frame(test_dir("testthat", reporter = "summary", package = "dovix",
                                 load_package = "installed", stop_on_failure = FALSE))
cat(sprintf("%d passed, %d failed\n", sum(result$nb) - sum(result$failed), sum(result$failed)))
quit(status = as.integer(sum(result$failed) > 0 || any(result$error)))
SCRIPT

# Child R processes (the hostile-argument test, the parallel workers) are
# traced too; the compiler and shell tools the tests call are not.
memcheck="valgrind --tool=memcheck --error-exitcode=42 --leak-check=no --track-origins=yes"
memcheck="$memcheck --trace-children=yes --log-file=$work/memcheck.%p.log"
memcheck="$memcheck --trace-children-skip=*/make,*/gcc,*/cc1,*/as,*/ld,*/collect2,*/uname,*/sed,*/rm,*/mkdir,*/cat,*/which"
cd "$root/tests" || exit 1
R -d "$memcheck" --vanilla --no-echo -f "$work/run.R" > "$work/tests.log" 2>&1
status=$?

errors=$(grep -h "ERROR SUMMARY" "$work"/memcheck.*.log | grep -vc "ERROR SUMMARY: 0 errors")
processes=$(ls "$work"/memcheck.*.log | wc -l)
tail -n 3 "$work/tests.log"
echo "memcheck: $processes processes traced, $errors with errors"
if [ "$errors" -ne 0 ]; then
  for f in "$work"/memcheck.*.log; do
    grep -q "ERROR SUMMARY: 0 errors" "$f" || { echo "---- $f"; head -n 60 "$f"; }
  done
  exit 1
fi
[ "$status" -eq 0 ] && echo "valgrind: clean" || { tail -n 40 "$work/tests.log"; echo "valgrind: tests failed"; exit 1; }
