# Sourced by the build, package and test commands: what they make depends on the sources,
# not on when, where or by whom it was made. The last commit's time stands for "now" in
# the packages' file times and in Qt's resources (SOURCE_DATE_EPOCH, unless one is given);
# the umask fixes the modes of the files CPack writes itself.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && epoch=$(git log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi
umask 022
