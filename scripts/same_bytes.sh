# Sourced by what compares two builds of one artifact. same_bytes FIRST SECOND prints both
# files' SHA-256 and returns 0 when they are the same bytes; when they differ, diffoscope's
# text report (Debian's diffoscope-minimal) names where, which is what finds the cause.
same_bytes() {
  local first second
  first=$(sha256sum <"$1" | cut -d' ' -f1)
  second=$(sha256sum <"$2" | cut -d' ' -f1)
  printf '  %s  %s\n  %s  %s\n' "$first" "$1" "$second" "$2"
  [ "$first" = "$second" ] && return 0
  echo "  DIFFERENT: $(basename "$1")"
  if command -v diffoscope >/dev/null 2>&1; then
    # The head of the report is what names the cause; a whole binary's hex dump is not.
    diffoscope --text - --max-report-size 200000 "$1" "$2" 2>/dev/null | head -n 150 || true
  else
    echo "  (install diffoscope-minimal to see where they differ)"
  fi
  return 1
}
