#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program
# (arguments are passed on: an account file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec build/app/talvera "$@"
