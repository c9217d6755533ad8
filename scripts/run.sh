#!/usr/bin/env bash
# Sets up and builds, creates the sample database if it is not there yet, and
# starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
sample="$PWD/sample/ornek.fdb"
if [ ! -f "$sample" ]; then
  mkdir -p sample
  ./build/tools/make-sample-db "$sample"
fi
echo "Sample database: $sample"
exec ./build/app/sqlcalistir "$@"
