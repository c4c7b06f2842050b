# Qt 6 for the Windows build of the window: Debian's qt6-base source package, of the version
# installed natively, cross-built for MinGW-w64 as static libraries, with the native Qt's tools
# (moc, rcc, uic) as host tools. Source it after common.sh and windows-deps.sh; do not run it.
#
# lx_qt_mingw sets LX_QT_MINGW to the installed prefix, building it first when missing. The build
# takes about half an hour on two cores and 3.3 GB while it runs, so it lives outside the
# repository, in a cache that every clone on the machine shares (LX_QT_CACHE), one folder per Qt
# version and set of options; a finished prefix is never rebuilt.

LX_QT_CACHE="${LX_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lyrimo-profile-transfer/qt-mingw}"

# What the window and the kit use: Core, Gui, Widgets and the Windows platform plugin, plus the
# offscreen plugin the tests run on. The rest is off; the third-party libraries are Qt's own
# copies, so the .exe needs no DLL beside it. Notes on the less obvious switches:
#   INPUT_opengl=no     FEATURE_opengl=OFF alone still looks for OpenGL;
#   tabletevent         Debian's source has no wintab headers;
#   directwrite3        with direct2d off, Qt 6.4's windows plugin fails to link while it is on;
#   freetype (bundled)  the offscreen plugin draws its text with it.
LX_QT_MINGW_OPTIONS=(
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_sql=OFF
  -DFEATURE_network=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_testlib=ON -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_freetype=ON
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
  # Widgets, formats and services the window does not use: about a sixth fewer build steps. The
  # main window, tool bar and tab widgets stay (Qt 6.4 always compiles code that needs them);
  # Fusion remains as the only style, the base of the kit's own.
  -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_calendarwidget=OFF
  -DFEATURE_datetimeedit=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF
  -DFEATURE_splashscreen=OFF -DFEATURE_wizard=OFF -DFEATURE_fontdialog=OFF
  -DFEATURE_colordialog=OFF -DFEATURE_inputdialog=OFF -DFEATURE_errormessage=OFF
  -DFEATURE_progressdialog=OFF -DFEATURE_columnview=OFF -DFEATURE_keysequenceedit=OFF
  -DFEATURE_fontcombobox=OFF -DFEATURE_commandlinkbutton=OFF -DFEATURE_radiobutton=OFF
  -DFEATURE_textedit=OFF -DFEATURE_textbrowser=OFF -DFEATURE_syntaxhighlighter=OFF
  -DFEATURE_tableview=OFF -DFEATURE_tablewidget=OFF -DFEATURE_treewidget=OFF
  -DFEATURE_datawidgetmapper=OFF -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF
  -DFEATURE_undogroup=OFF -DFEATURE_undoview=OFF -DFEATURE_toolbox=OFF -DFEATURE_formlayout=OFF
  -DFEATURE_whatsthis=OFF -DFEATURE_systemtrayicon=OFF -DFEATURE_sessionmanager=OFF
  -DFEATURE_style_stylesheet=OFF -DFEATURE_style_windowsvista=OFF -DFEATURE_style_windows=OFF
  -DFEATURE_movie=OFF -DFEATURE_pdf=OFF -DFEATURE_picture=OFF -DFEATURE_textodfwriter=OFF
  -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_process=OFF -DFEATURE_processenvironment=OFF
  -DFEATURE_hijricalendar=OFF -DFEATURE_islamiccivilcalendar=OFF -DFEATURE_jalalicalendar=OFF
  -DFEATURE_transposeproxymodel=OFF -DFEATURE_concatenatetablesproxymodel=OFF
  -DFEATURE_commandlineparser=OFF
)

# The cache folder for the installed Qt version and the options above.
_lx_qt_mingw_prefix() {
  local version="$1" key
  key="$(printf '%s\n' "$version" "${LX_QT_MINGW_OPTIONS[@]}" | sha256sum | cut -c1-12)"
  printf '%s/qt6-base-%s-%s' "$LX_QT_CACHE" "${version//[^A-Za-z0-9.+-]/_}" "$key"
}

# Runs the build, showing a line every 5 % of its steps so that a fresh machine's long wait is
# visibly moving; the whole log stays beside the build.
_lx_qt_build_with_progress() {
  local build="$1" log="$1.build.log"
  cmake --build "$build" --target install -j "$LX_JOBS" 2>&1 | tee "$log" |
    awk -F'[][/]' '/^\[[0-9]+\/[0-9]+\]/ {
           step = int($2 * 20 / $3)
           if (step > shown) {
             shown = step
             printf "==> Qt for MinGW: %d%% (%s of %s build steps)\n", step * 5, $2, $3
             fflush()
           }
         }'
  local status=${PIPESTATUS[0]}
  [ "$status" -eq 0 ] || { tail -n 60 "$log" >&2; return 1; }
}

lx_qt_mingw() {
  local version
  version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
  LX_QT_MINGW="$(_lx_qt_mingw_prefix "$version")"
  [ -f "$LX_QT_MINGW/.complete" ] && return 0
  mkdir -p "$LX_QT_CACHE"
  (
    # Two clones building at once: one builds, the other waits and uses the result.
    flock 9
    [ -f "$LX_QT_MINGW/.complete" ] && exit 0
    lx_log "building Qt $version for MinGW into $LX_QT_MINGW (about 30 minutes on two cores)"
    local work="$LX_QT_MINGW.work" source
    # A build that was cut off (a session or a machine stopped) goes on where it stopped: the
    # folder's name already fixes the version and the options.
    if [ ! -f "$work/configured" ]; then
      rm -rf "$work" "$LX_QT_MINGW"
      mkdir -p "$work"
      [ -n "${LX_APT_OPTIONS+x}" ] || _lx_private_apt_setup
      source="$(_lx_fetch_source qt6-base "$version" "$work/src")" || exit 1
      cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$LX_WIN_TOOLCHAIN" \
        -DLX_WIN_DEPS="$work/no-deps" -DCMAKE_INSTALL_PREFIX="$LX_QT_MINGW" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" \
        "${LX_QT_MINGW_OPTIONS[@]}" >"$work/build.configure.log" 2>&1 ||
        { tail -n 60 "$work/build.configure.log" >&2; exit 1; }
      touch "$work/configured"
    else
      lx_log "going on with the Qt build in $work"
    fi
    _lx_qt_build_with_progress "$work/build" || exit 1
    touch "$LX_QT_MINGW/.complete"
    rm -rf "$work"
  ) 9>"$LX_QT_CACHE/build.lock"
}
