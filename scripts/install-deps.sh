#!/bin/sh
# Installs the Debian packages the build and the tests need (as root), skipping what is there.
set -e
PKGS="build-essential cmake ninja-build ccache pkg-config python3 clang libclang-rt-14-dev lld \
  libgtest-dev libgmock-dev libbenchmark-dev liblapack-dev libopenblas-dev \
  libjsoncpp-dev libcurl4-openssl-dev libfftw3-dev python3 \
  libminizip-dev libtinyxml2-dev libxlsxwriter-dev libreadstat-dev libmatio-dev \
  unixodbc-dev odbcinst libsqliteodbc python3-xlrd universal-ctags"
# Graph devices (cairo, Pango, fonts, JPEG, GIF); poppler-utils, ghostscript and libwmf-bin
# (metafiles) check the files they write in the tests.
PKGS="$PKGS libcairo2-dev libpango1.0-dev fonts-dejavu-core libjpeg62-turbo-dev libgif-dev \
  poppler-utils ghostscript libwmf-bin"
# The online tests: openssl makes the fixture server's certificate, localedef a decimal-comma
# locale for the preferences' numbers (and for the tests that numbers keep their point), and
# time measures a run's peak memory.
PKGS="$PKGS openssl locales time"
# NIST linear reference sets (tests) and the peer of the least-squares benchmark.
PKGS="$PKGS gretl gretl-data"
# The GUI module: Qt 6 widgets and printing, the editing component, SVG icons and the image
# formats of the clipboard; its tests drive the program under a private X server with keys
# (xdotool), read the clipboard as other programs do (xclip), take screenshots (import),
# put another program's window in front (xmessage) and send a window manager's close
# (libx11-6, through python3's ctypes).
PKGS="$PKGS qt6-base-dev qt6-svg-dev libqt6svg6 qt6-image-formats-plugins libqscintilla2-qt6-dev \
  xvfb xauth xdotool xclip imagemagick x11-utils libx11-6"
# The grids' and exports' tests read what they write back in a spreadsheet program.
PKGS="$PKGS libreoffice-calc"
# The peers the bench/ scripts time beside the project, asked for by `install-deps.sh --bench`
# (neither the build nor the tests need them).
if [ "$1" = "--bench" ]; then
  PKGS="$PKGS r-base-core r-cran-data.table r-cran-tseries python3-statsmodels python3-pandas \
    gnuplot hyperfine"
  # The panel benches' peer, and what the panel reference scripts of the tests run.
  PKGS="$PKGS r-cran-plm r-cran-sandwich"
fi
MISSING=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || MISSING="$MISSING $p"
done
if [ -n "$MISSING" ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $MISSING
fi
