# The libraries the MinGW build needs that Debian does not ship built for MinGW. Source it after
# common.sh; do not run it.
#
# lx_windows_deps fills LX_WIN_DEPS (a prefix the toolchain file searches) with:
#   - PCRE2, cross-built from Debian's source package of the version installed natively, so that
#     both builds run the same pattern engine;
#   - GoogleTest, cross-built from the sources Debian's googletest package installs;
#   - sqlite3.dll, from Debian's source package of the installed SQLite, for the tests that load
#     SQLite at run time;
#   - RapidJSON and CLI11, header-only: links to the build machine's headers, so the cross build
#     sees those two and nothing else of /usr/include.
# Each library is rebuilt only when its version changes (a stamp file per library).

LX_DEPS_ROOT="${LX_DEPS_ROOT:-$LX_ROOT/.deps}"
LX_WIN_DEPS="${LX_WIN_DEPS:-$LX_DEPS_ROOT/mingw-w64}"
LX_WIN_TOOLCHAIN="$LX_ROOT/cmake/mingw-w64-x86_64.cmake"

_lx_stamp() { printf '%s/stamps/%s' "$LX_WIN_DEPS" "$1"; }

_lx_is_current() { [ -f "$(_lx_stamp "$1")" ] && [ "$(cat "$(_lx_stamp "$1")")" = "$2" ]; }

_lx_mark_current() {
  mkdir -p "$LX_WIN_DEPS/stamps"
  printf '%s' "$2" >"$(_lx_stamp "$1")"
}

# An apt of our own for source packages: deb-src twins of the system's package sources, with
# lists and caches under .deps. The system's apt files are read, never changed.
_lx_private_apt_setup() {
  local dir="$LX_DEPS_ROOT/apt"
  rm -rf "$dir/sources.list.d"
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
  local f
  : >"$dir/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$dir/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*$/Types: deb-src/' "$f" >"$dir/sources.list.d/$(basename "$f")"
  done
  LX_APT_OPTIONS=(-o "Dir::Etc::sourcelist=$dir/sources.list"
    -o "Dir::Etc::sourceparts=$dir/sources.list.d"
    -o "Dir::State::Lists=$dir/lists"
    -o "Dir::Cache=$dir/cache")
  # As root, apt would hand downloads to its unprivileged user, who cannot write to .deps.
  [ "$(id -u)" -ne 0 ] || LX_APT_OPTIONS+=(-o "APT::Sandbox::User=root")
  lx_log "reading the source package lists"
  apt-get -qq "${LX_APT_OPTIONS[@]}" update
}

# Unpacks the source package `name` below `into`, preferring `version`; when the archive no
# longer offers that exact revision, the newest other revision of the same upstream version.
# Prints the unpacked folder.
_lx_fetch_source() {
  local name="$1" version="$2" into="$3"
  local upstream="${version%-*}"
  local candidates=("$version") v
  while read -r v; do
    [ "$v" != "$version" ] && [ "${v%-*}" = "$upstream" ] && candidates+=("$v")
  done < <(apt-cache "${LX_APT_OPTIONS[@]}" showsrc "$name" | sed -n 's/^Version: //p' |
    sort -u | sort -r -V)
  rm -rf "$into"
  mkdir -p "$into"
  for v in "${candidates[@]}"; do
    if (cd "$into" && apt-get -qq "${LX_APT_OPTIONS[@]}" --only-source source "$name=$v") \
      >"$into.log" 2>&1; then
      [ "$v" = "$version" ] || lx_log "source of $name $version could not be fetched; using $v"
      find "$into" -mindepth 1 -maxdepth 1 -type d -name "$name-*" | head -n 1
      return 0
    fi
    rm -rf "$into" && mkdir -p "$into"
  done
  cat "$into.log" >&2
  lx_log "cannot fetch the source package $name $version"
  return 1
}

_lx_cross_cmake() {
  local source="$1" build="$2"
  shift 2
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$LX_WIN_TOOLCHAIN" \
    -DLX_WIN_DEPS="$LX_WIN_DEPS" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$LX_WIN_DEPS" \
    -DCMAKE_INSTALL_LIBDIR=lib "$@" >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; return 1; }
  cmake --build "$build" --target install -j "$LX_JOBS" >"$build.build.log" 2>&1 ||
    { tail -n 50 "$build.build.log" >&2; return 1; }
}

_lx_build_pcre2() {
  local version
  version="$(dpkg-query -W -f='${source:Version}' libpcre2-dev)"
  _lx_is_current pcre2 "$version" && return 0
  lx_log "cross-building PCRE2 $version"
  _lx_private_apt_setup
  local work="$LX_DEPS_ROOT/work/pcre2" source
  source="$(_lx_fetch_source pcre2 "$version" "$work/src")"
  # The 8-bit library with Unicode and JIT, as Debian builds it natively.
  _lx_cross_cmake "$source" "$work/build" -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON \
    -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF -DPCRE2_BUILD_PCRE2_32=OFF \
    -DPCRE2_SUPPORT_UNICODE=ON -DPCRE2_SUPPORT_JIT=ON -DPCRE2_BUILD_PCRE2GREP=OFF \
    -DPCRE2_BUILD_TESTS=OFF
  rm -rf "$work"
  _lx_mark_current pcre2 "$version"
}

_lx_build_googletest() {
  local version
  version="$(dpkg-query -W -f='${Version}' googletest)"
  _lx_is_current googletest "$version" && return 0
  lx_log "cross-building GoogleTest $version"
  local work="$LX_DEPS_ROOT/work/googletest"
  rm -rf "$work" && mkdir -p "$work"
  _lx_cross_cmake /usr/src/googletest "$work/build" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  rm -rf "$work"
  _lx_mark_current googletest "$version"
}

_lx_build_sqlite3() {
  local version
  version="$(dpkg-query -W -f='${source:Version}' libsqlite3-0)"
  _lx_is_current sqlite3 "$version" && return 0
  lx_log "cross-building SQLite $version"
  [ -n "${LX_APT_OPTIONS+x}" ] || _lx_private_apt_setup
  local work="$LX_DEPS_ROOT/work/sqlite3" source
  source="$(_lx_fetch_source sqlite3 "$version" "$work/src")"
  # The amalgamation is generated by the build machine's tools; only the DLL is cross-compiled.
  (cd "$source" && ./configure --disable-tcl >"$work/configure.log" 2>&1 &&
    make sqlite3.c >"$work/make.log" 2>&1) ||
    { tail -n 50 "$work/configure.log" "$work/make.log" >&2 2>/dev/null; return 1; }
  mkdir -p "$LX_WIN_DEPS/bin"
  # The tool loads it at run time like the host's own copy: a DLL with no further dependencies.
  x86_64-w64-mingw32-gcc-posix -O2 -shared -static -static-libgcc -DSQLITE_THREADSAFE=1 \
    -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE \
    -o "$LX_WIN_DEPS/bin/sqlite3.dll" "$source/sqlite3.c" -s
  rm -rf "$work"
  _lx_mark_current sqlite3 "$version"
}

_lx_link_header_only() {
  mkdir -p "$LX_WIN_DEPS/include"
  local dir
  for dir in rapidjson CLI; do
    [ -d "/usr/include/$dir" ] || { lx_log "missing /usr/include/$dir"; return 1; }
    ln -sfn "/usr/include/$dir" "$LX_WIN_DEPS/include/$dir"
  done
}

lx_windows_deps() {
  mkdir -p "$LX_WIN_DEPS" "$LX_DEPS_ROOT"
  # Two builds (say, two build folders) share the prefix: one fills it, the other waits.
  (
    flock 9
    _lx_link_header_only
    _lx_build_pcre2
    _lx_build_googletest
    _lx_build_sqlite3
  ) 9>"$LX_DEPS_ROOT/mingw-w64.lock"
}

# Everything the Windows build needs before it configures: the packages, the libraries above and,
# unless LX_SKIP_WINDOWS_GUI=1, Qt for MinGW, whose prefix LX_QT_MINGW then names (empty without).
lx_prepare_windows() {
  local packages=("${LX_NATIVE_PACKAGES[@]}" "${LX_WINDOWS_PACKAGES[@]}")
  [ "${LX_SKIP_WINDOWS_GUI:-}" = "1" ] || packages+=("${LX_QT_PACKAGES[@]}")
  lx_ensure_packages "${packages[@]}"
  lx_windows_deps
  LX_QT_MINGW=""
  if [ "${LX_SKIP_WINDOWS_GUI:-}" != "1" ]; then
    source "$LX_ROOT/scripts/lib/qt-mingw.sh"
    lx_qt_mingw
  fi
}
