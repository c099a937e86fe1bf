#!/usr/bin/env bash
# Assembles the data files that the program and the probe read from beside
# their executables. Usage: scripts/prepare-data.sh BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: $0 BUILD_DIR}
target="$build/data"
mkdir -p "$target"
# Files kept in the repository.
cp -R "$top/data/." "$target/"
