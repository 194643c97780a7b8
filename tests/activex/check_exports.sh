#!/bin/sh
# The library exports exactly its four server entry points, with the ordinals hosts may rely on.
objdump=$1
dll=$2
table=$("$objdump" -p "$dll" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p')
base=$("$objdump" -p "$dll" | sed -n 's/^Ordinal Base[[:space:]]*\([0-9][0-9]*\).*/\1/p' | head -n 1)
fail=0
for pair in DllUnregisterServer:1 DllRegisterServer:2 DllCanUnloadNow:3 DllGetClassObject:4; do
  name=${pair%%:*}
  want=${pair##*:}
  index=$(printf '%s\n' "$table" | sed -n "s/^[[:space:]]*\[ *\([0-9]*\)\] $name\$/\1/p")
  if [ -z "$index" ] || [ $((index + base)) -ne "$want" ]; then
    echo "export $name: ordinal $( [ -n "$index" ] && echo $((index + base)) || echo missing), expected $want"
    fail=1
  fi
done
count=$(printf '%s\n' "$table" | grep -c '^[[:space:]]*\[ *[0-9]')
if [ "$count" -ne 4 ]; then
  echo "expected 4 exports, found $count"
  fail=1
fi
[ $fail -eq 0 ] && echo "exports ok"
exit $fail
