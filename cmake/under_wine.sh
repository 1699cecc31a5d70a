#!/bin/sh
# Runs a Windows test program under Wine, in the build's own prefix, with the folders that
# hold its DLLs (Qt's, MinGW's) on Wine's path.
# Usage: under_wine.sh PREFIX FOLDER[:FOLDER...] PROGRAM [ARGUMENT...]
prefix=$1
folders=$2
shift 2
path=""
old_ifs=$IFS
IFS=:
for folder in $folders; do path="$path${path:+;}Z:$folder"; done
IFS=$old_ifs
exec env WINEDEBUG=-all WINEPREFIX="$prefix" WINEPATH="$path" /usr/lib/wine/wine64 "$@"
