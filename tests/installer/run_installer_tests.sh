#!/bin/sh
# Runs the installer tests (installer_tests.exe) on a machine of their own: a fresh Wine prefix with
# its own wineserver and display (tools/testbed fresh), beside the test bed's fixture server. Before that it writes the
# settings of the live set the installed Brisa is started with, and signs the installer with a key
# pair made now, published as the offered update ("Update.exe", its signature and Version.txt) in
# the fixture server's scratch folder.
#   run_installer_tests.sh <source dir> <build dir> <installer> <installer_tests.exe>
set -eu
src=$1
build=$2
installer=$3
tests=$4
work=$build/installer-test
env=$build/testbed/env
[ -f "$env" ] || { echo "run_installer_tests: the test bed of $build is not running" >&2; exit 1; }
port=$(sed -n 's/^BRISA_FIXTURE_PORT=//p' "$env")
scratch=$(sed -n 's/^BRISA_FIXTURE_SCRATCH=//p' "$env")

rm -rf "$work"
mkdir -p "$work/keys"
"$src/tools/live-settings" "http://127.0.0.1:$port" Service0 >"$work/live.ini"

keys=$work/keys
openssl ecparam -name prime256v1 -genkey -noout -out "$keys/key.pem"
openssl ec -in "$keys/key.pem" -pubout -outform DER -out "$keys/public.der" 2>/dev/null
offer=$scratch/installer-update
rm -rf "$offer"
mkdir -p "$offer"
cp "$installer" "$offer/Update.exe"
openssl dgst -sha256 -sign "$keys/key.pem" -out "$offer/Update.exe.sig" "$offer/Update.exe"
printf '9.0.0.1 New version\r\n' >"$offer/Version.txt"
rm -f "$keys/key.pem"

prefix=$work/prefix
"$src/tools/testbed" fresh "$build" "$prefix"
status=0
(
  set -a
  . "$env"
  . "$prefix.state/env"
  set +a
  export WINEDEBUG=-all,err+all
  # The installed Brisa it starts keeps the clock of the live set's place, as its user's would.
  TZ=$("$src/tools/live-settings" --zone Service0)
  export TZ
  exec "$src/tools/wine-fixed-layout" wine "$tests" --gtest_brief=1
) </dev/null || status=$?
"$src/tools/testbed" end "$build" "$prefix"
exit "$status"
