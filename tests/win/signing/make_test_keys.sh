#!/bin/sh
# A fresh P-256 key pair, its public key as DER, and a signed sample updater in $1.
set -eu
out=$1
rm -rf "$out"
mkdir -p "$out"
openssl ecparam -name prime256v1 -genkey -noout -out "$out/key.pem"
openssl ec -in "$out/key.pem" -pubout -outform DER -out "$out/public.der" 2>/dev/null
printf 'MZ sample updater built for the signature tests\n' > "$out/Update.exe"
head -c 100000 /dev/urandom >> "$out/Update.exe"
openssl dgst -sha256 -sign "$out/key.pem" -out "$out/Update.exe.sig" "$out/Update.exe"
