#!/bin/sh
# Runs the bundled example, the plaquette and Polyakov-loop measurements on a
# unit gauge field, on several MPI processes: run_example.sh BUILD NP
set -eu
BUILD=${1:-build}
NP=${2:-4}
OUT=out
mkdir -p "$OUT"
echo "running $BUILD/mainprogs/main/veltra on $NP processes with examples/plaquette.ini.xml"
mpiexec -n "$NP" "$BUILD/mainprogs/main/veltra" \
  -i examples/plaquette.ini.xml -o "$OUT/plaquette.out.xml" | tee "$OUT/plaquette.stdout"
echo "XML output written to $(pwd)/$OUT/plaquette.out.xml"
echo "standard output saved in $(pwd)/$OUT/plaquette.stdout"
