#!/usr/bin/env bash
# Builds dovix with AddressSanitizer and UndefinedBehaviorSanitizer into a
# temporary library and runs the whole test suite against it, in a stock R
# with the sanitizer runtimes preloaded. Fails on any sanitizer report or
# failed test.
#
#   bash tools/sanitize.sh
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The plain form of the node operations is built here, so that the tests run
# it as well as the SSE2 form of the ordinary build, and every draw's count
# tree is checked against its leaves when the draw ends.
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1"
flags="$flags -DDOVIX_PLAIN_NODES -DDOVIX_VERIFY_TREE"
cat > "$work/Makevars" <<MAKEVARS
CC = gcc $flags
CXX = g++ $flags
CXX11 = g++ $flags
CXX14 = g++ $flags
CXX17 = g++ $flags
MAKEVARS

mkdir "$work/lib"
cp -R "$root" "$work/src"
rm -rf "$work/src/.git" "$work/src/src/"*.o "$work/src/src/"*.so
R_MAKEVARS_USER="$work/Makevars" R CMD INSTALL --no-test-load --library="$work/lib" "$work/src" \
  > "$work/install.log" 2>&1 || { cat "$work/install.log"; echo "sanitized build failed"; exit 1; }

runtimes="$(gcc -print-file-name=libasan.so) $(gcc -print-file-name=libubsan.so)"
export LD_PRELOAD="$runtimes"
# R itself leaks by design at exit; only errors in the package matter.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export R_LIBS="$work/lib${R_LIBS:+:$R_LIBS}"
export SANITIZED_LIBRARY="$work/lib"

cd "$root/tests" || exit 1
Rscript -e '
  library(testthat)
  library(dovix)
  stopifnot(startsWith(find.package("dovix"), Sys.getenv("SANITIZED_LIBRARY")))
  result <- as.data.frame(test_dir("testthat", reporter = "summary", package = "dovix",
                                   load_package = "installed", stop_on_failure = FALSE))
  cat(sprintf("%d passed, %d failed\n", sum(result$nb) - sum(result$failed), sum(result$failed)))
  quit(status = sum(result$failed) > 0 || any(result$error))
' > "$work/tests.log" 2>&1
status=$?
unset LD_PRELOAD
if grep -qE "ERROR: AddressSanitizer|runtime error:|SUMMARY: (Address|UndefinedBehavior)Sanitizer" "$work/tests.log"; then
  grep -B2 -A30 -E "ERROR: AddressSanitizer|runtime error:" "$work/tests.log" | head -80
  echo "sanitizers: reports found"
  exit 1
fi
tail -n 3 "$work/tests.log"
[ "$status" -eq 0 ] && echo "sanitizers: clean" || { tail -n 40 "$work/tests.log"; echo "sanitizers: tests failed"; exit 1; }
