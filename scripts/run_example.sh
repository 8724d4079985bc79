#!/bin/sh
# Runs the bundled example on several MPI processes: run_example.sh BUILD NP
set -eu
BUILD=${1:-build}
NP=${2:-4}
OUT=$(pwd)/out
mkdir -p "$OUT"
echo "running $BUILD/mainprogs/main/veltra on $NP processes"
mpiexec -n "$NP" "$BUILD/mainprogs/main/veltra" | tee "$OUT/veltra.stdout"
echo "standard output saved in $OUT/veltra.stdout"
