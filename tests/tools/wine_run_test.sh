#!/bin/sh
# A test program that ends without a word of its own still leaves its reason in the log when it runs
# through tools/wine-run: Wine's message when Wine cannot start it, and in every case a line with
# its exit status.
#   wine_run_test.sh <tools/wine-run> <build-dir> <program needing an absent library> <program that aborts>
wine_run=$1
build=$2
fail=0

# expect <program> <exit status> <text the output must hold>...
expect() {
  program=$1
  want=$2
  shift 2
  name=$(basename "$program")
  out=$("$wine_run" "$build" "$program" 2>&1)
  status=$?
  bad=0
  if [ "$status" -ne "$want" ]; then
    echo "$name: exit status $status, expected $want"
    bad=1
  fi
  for text in "$@"; do
    case $out in
      *"$text"*) ;;
      *) echo "$name: the output lacks \"$text\"" && bad=1 ;;
    esac
  done
  if [ $bad -ne 0 ]; then
    printf '%s\n' "--- output of $name:" "$out" "---"
    fail=1
  fi
}

# STATUS_DLL_NOT_FOUND (0xC0000135): Unix sees its low byte.
expect "$3" 53 "brisa_absent_part.dll" "not found" "wine-run: needs_absent_part.exe ended with exit status 53"
expect "$4" 3 "wine-run: aborts.exe ended with exit status 3"
[ $fail -eq 0 ] && echo "both programs' ends are explained"
exit $fail
