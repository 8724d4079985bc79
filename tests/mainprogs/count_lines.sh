#!/bin/sh
# count_lines.sh K PATTERN_1 .. PATTERN_K COMMAND...
# Runs COMMAND with its standard output in run.log (its standard error
# passes through), then prints, one a line, how many lines of run.log are
# each PATTERN (fixed text, whole lines); exits with the command's code.
k=$1
shift
patterns=""
i=0
while [ $i -lt "$k" ]; do
  patterns="$patterns$1
"
  shift
  i=$((i + 1))
done
"$@" > run.log
rc=$?
printf '%s' "$patterns" | while IFS= read -r p; do
  grep -c -x -F -e "$p" run.log
done
exit $rc
