#!/usr/bin/env bash
# scripts/deps.sh on a machine where packages are missing, the user is not
# root and there is no sudo: one line naming the packages and how to install
# them, exit status 1, and no attempt to install.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
# Only these commands exist: no sudo, a user id that is not root, dpkg-query
# that knows no package, and an apt-get that must not be reached.
for tool in bash grep cat; do ln -s "$(command -v $tool)" "$fake/$tool"; done
printf '#!%s\necho 1000\n' "$(command -v bash)" > "$fake/id"
printf '#!%s\nexit 1\n' "$(command -v bash)" > "$fake/dpkg-query"
printf '#!%s\necho "apt-get was run" >&2; exit 3\n' "$(command -v bash)" > "$fake/apt-get"
chmod +x "$fake/id" "$fake/dpkg-query" "$fake/apt-get"

out=$(PATH="$fake" "$(command -v bash)" "$repo/scripts/deps.sh" play 2>&1)
status=$?
fail() { echo "FAIL: $1"; echo "--- output:"; echo "$out"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "expected one line"
case "$out" in *"apt-get install"*libsdl2-dev*) ;; *) fail "the line does not say what to install and how" ;; esac
case "$out" in *"apt-get was run"*) fail "it tried to install" ;; esac
echo "ok: $out"
