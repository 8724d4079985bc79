#!/bin/sh
# Runs the bundled example, hadron spectroscopy on a weak-field gauge field
# (examples/hadron_correlators.ini.xml: a point source, a clover propagator, point and
# shell sinks, HADRON_SPECTRUM), on several MPI processes:
# run_example.sh BUILD NP
set -eu
BUILD=${1:-build}
NP=${2:-4}
OUT=out
mkdir -p "$OUT"
echo "running $BUILD/mainprogs/main/veltra on $NP processes with examples/hadron_correlators.ini.xml"
mpiexec -n "$NP" "$BUILD/mainprogs/main/veltra" \
  -i examples/hadron_correlators.ini.xml -o "$OUT/hadron_correlators.out.xml" > "$OUT/hadron_correlators.stdout"
tail -n 2 "$OUT/hadron_correlators.stdout"
echo "XML output written to $(pwd)/$OUT/hadron_correlators.out.xml"
echo "standard output saved in $(pwd)/$OUT/hadron_correlators.stdout"
echo "the pion correlator (gamma_value 15, zero momentum) is at"
echo "  /veltra/InlineObservables/elem[5]/hadspec/Wilson_hadron_measurements/elem[1]/Point_Point_Wilson_Mesons/elem[16]/momenta/elem[1]/mesprop"
