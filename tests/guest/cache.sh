# Sourced by fetch_packages.sh and make_guest.sh: where the guests' Debian packages are
# kept between runs (root: the system's cache; a user: that user's).
cache=${TERVIK_GUEST_CACHE:-$([ "$(id -u)" -eq 0 ] && echo /var/cache || echo "${XDG_CACHE_HOME:-$HOME/.cache}")/tervik-guest}
