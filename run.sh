#!/usr/bin/env bash
# Installs what is missing, builds in Release and plays the built-in demo session.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh release >/dev/null
exec build/app/quorlavine "$@"
