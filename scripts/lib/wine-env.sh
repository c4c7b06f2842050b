# Environment of the project's Wine prefix. Source it; do not run it.
# lx_wine_env PREFIX: exports what every Wine process of the prefix needs: quiet, headless, and
# no menu entries written into the home folder when a test saves a shortcut.
lx_wine_env() {
  export WINEPREFIX="$1"
  export WINEARCH=win64
  export WINEDEBUG=-all
  # mscoree/mshtml: no offer to download Mono and Gecko while the prefix is created.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  unset DISPLAY WAYLAND_DISPLAY
  # Wine derives the Windows locale (ANSI code page, decimal separator) from the Unix one: the
  # same on every machine unless asked otherwise, and UTF-8 file names on the Unix side.
  export LC_ALL="${LX_WINE_LOCALE:-C.UTF-8}"
}
