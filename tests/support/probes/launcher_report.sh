#!/bin/sh
# Prints a program's last line and then the report MPICH's launcher appends
# to stdout when a process of the job aborts, and fails as the job does.
printf 'last line of the program\n'
printf '\n'
printf '===================================================================================\n'
printf '=   BAD TERMINATION OF ONE OF YOUR APPLICATION PROCESSES\n'
printf '=   PID 4242 RUNNING AT node\n'
printf '=   EXIT CODE: 1\n'
printf '=   CLEANING UP REMAINING PROCESSES\n'
printf '=   YOU CAN IGNORE THE BELOW CLEANUP MESSAGES\n'
printf '===================================================================================\n'
printf 'YOUR APPLICATION TERMINATED WITH THE EXIT STRING: Hangup (signal 1)\n'
printf 'This typically refers to a problem with your application.\n'
printf 'Please see the FAQ page for debugging suggestions\n'
exit 1
