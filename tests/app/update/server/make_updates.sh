#!/bin/sh
# Publishes test updaters in the fixture server's scratch folder ($2/update): the stand-in updater
# $3 signed with a key pair made now (kept in $1), the same file unsigned, and signed with another
# key. No private key is ever part of the source tree.
set -eu
keys=$1
out=$2/update
updater=$3
rm -rf "$keys" "$out"
mkdir -p "$keys" "$out/signed" "$out/unsigned" "$out/forged"
openssl ecparam -name prime256v1 -genkey -noout -out "$keys/key.pem"
openssl ec -in "$keys/key.pem" -pubout -outform DER -out "$keys/public.der" 2>/dev/null
openssl ecparam -name prime256v1 -genkey -noout -out "$keys/other.pem"
for d in signed unsigned forged; do cp "$updater" "$out/$d/Update.exe"; done
openssl dgst -sha256 -sign "$keys/key.pem" -out "$out/signed/Update.exe.sig" "$out/signed/Update.exe"
openssl dgst -sha256 -sign "$keys/other.pem" -out "$out/forged/Update.exe.sig" "$out/forged/Update.exe"
