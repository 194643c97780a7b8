#!/bin/sh
# tools/run-to-the-end fails a test program that ends with status 0 before it ran all its tests,
# whichever way it ends, and passes one that ran them all.
#   run_to_the_end_test.sh <tools dir> <build-dir> <ends_early.exe>
tools=$1
build=$2
program=$3
fail=0
for how in exit ExitProcess Terminate quit; do
  out=$("$tools/run-to-the-end" --windows "$tools/wine-run" "$build" "$program" "$how" 2>&1)
  status=$?
  case $out in
    *"run-to-the-end: ends_early.exe ended with status 0 before it had run to its end"*) said=1 ;;
    *) said=0 ;;
  esac
  if [ "$status" -eq 0 ] || [ $said -eq 0 ]; then
    printf '%s\n' "$how: exit status $status, expected a failure that says so; output:" "$out"
    fail=1
  fi
done
if ! out=$("$tools/run-to-the-end" --windows "$tools/wine-run" "$build" "$program" 2>&1); then
  printf '%s\n' "a program that ran all its tests failed; output:" "$out"
  fail=1
fi
[ $fail -eq 0 ] && echo "every early end failed the run; the whole run passed"
exit $fail
