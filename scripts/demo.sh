#!/usr/bin/env bash
# Set-up, build, create the demo SCADA installation and start Horaxis on it.
#   scripts/demo.sh [--vxdsp] [Horaxis arguments...]
#   scripts/demo.sh recipe     pagehost with a RecipeMngr on a demo recipe database
#   scripts/demo.sh meter      pagehost with a page of RuroVizur meters, one in alarm
#   scripts/demo.sh --help     prints the usage
# --vxdsp also opens a stand-in SCADA display window, in which Horaxis lives
# until that window is closed.
# Horaxis runs on the demo's own prefix demo/wine, never on $WINEPREFIX, and
# every program started here finds the configuration file in that prefix.
# The Horaxis and recipe demos print into a PDF file of their own unless
# VX_PRINTER_PDF is set.
# Before anything is set up or made, it checks that there is a display on
# which a server answers and, for Horaxis, that no Horaxis runs in this
# desktop session already (a second one would end at once, after the demo
# files under the first were remade); after the set-up, and before anything
# under demo/ is written, that the programs can use that display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
unset WINDIR

if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  cat <<'USAGE'
usage: scripts/demo.sh [--vxdsp] [Horaxis arguments...]   Horaxis on the demo SCADA installation demo/wine
       scripts/demo.sh recipe                            pagehost with the recipe control on a demo database
       scripts/demo.sh meter                             pagehost with a page of meters
USAGE
  exit 0
fi

# Whether an X server answers on the display DISPLAY names, tried the way an
# X client reaches it: a local display (":N", "unix:N") on its abstract or
# its file socket /tmp/.X11-unix/XN, one of another host on TCP port 6000+N.
# Before set-up nothing of ours is built, so perl (always there on Debian)
# tries it; a form of DISPLAY not read here is left to the program to judge.
x_server_answers() {
  perl -MSocket=:addrinfo,AF_UNIX,SOCK_STREAM,pack_sockaddr_un -e '
    my ($host, $n) = ($ENV{DISPLAY} // "") =~ m{^([^/]*):(\d+)(?:\.\d+)?$} or exit 0;
    my @addresses;
    if ($host eq "" || $host eq "unix") {
      @addresses = map { [AF_UNIX, pack_sockaddr_un($_)] } ("\0/tmp/.X11-unix/X$n", "/tmp/.X11-unix/X$n");
    } else {
      my ($error, @found) = getaddrinfo($host, 6000 + $n, {socktype => SOCK_STREAM});
      @addresses = map { [$_->{family}, $_->{addr}] } @found;
    }
    for my $address (@addresses) {
      socket(my $s, $address->[0], SOCK_STREAM, 0) or next;
      exit 0 if connect($s, $address->[1]);
    }
    exit 1;'
}

# Whether a Wayland server answers on the socket WAYLAND_DISPLAY names: the
# name itself when it is a path, otherwise that name in XDG_RUNTIME_DIR.
wayland_server_answers() {
  perl -MSocket=AF_UNIX,SOCK_STREAM,pack_sockaddr_un -e '
    my $name = $ENV{WAYLAND_DISPLAY} // "";
    my $runtime = $ENV{XDG_RUNTIME_DIR} // "";
    exit 1 if $name !~ m{^/} && $runtime eq "";
    my $path = $name =~ m{^/} ? $name : "$runtime/$name";
    socket(my $s, AF_UNIX, SOCK_STREAM, 0) or exit 1;
    exit(connect($s, pack_sockaddr_un($path)) ? 0 : 1);'
}

# After set-up, the check the programs make themselves before they start
# (display-check, built by the set-up): it also finds a server that refuses
# the connection, a screen it does not have and a DISPLAY that is no display
# name, before anything under demo/ is written.
check_display() {
  local why
  why=$("$bin/display-check" "$@") || no_display "$why"
}

# Whether a live Horaxis holds this session's instance lock: the file that
# Horaxis takes, judged as its lock judges it. A lock of this machine is free
# when it was taken before the last boot, when its process is gone or its
# process id now runs another program; one of another machine, or one that
# cannot be read, is held.
horaxis_runs() {
  local lock=${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/Horaxis.lock
  [ -e "$lock" ] || [ -L "$lock" ] || return 1
  local pid='' name='' host='' machine='' boot='' here exe
  { IFS= read -r pid; IFS= read -r name; IFS= read -r host; IFS= read -r machine; IFS= read -r boot; } \
    2>/dev/null <"$lock" || true
  [[ $pid =~ ^[[:space:]]*\+?0*([1-9][0-9]*)[[:space:]]*$ ]] || return 0
  pid=${BASH_REMATCH[1]}
  if [ -n "$machine" ]; then
    here=$(head -c 32 /etc/machine-id 2>/dev/null || true)
    [ -n "$here" ] || here=$(head -c 32 /var/lib/dbus/machine-id 2>/dev/null || true)
    [ "$machine" = "$here" ] || return 0
  elif [ -n "$host" ] && [ "$host" != "$(uname -n)" ]; then
    return 0
  fi
  if [ -n "$boot" ] && [ "$boot" != "$(cat /proc/sys/kernel/random/boot_id 2>/dev/null)" ]; then
    return 1
  fi
  exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || return 1
  exe=${exe% (deleted)}
  [ "${exe##*/}" = "${name##*/}" ]
}

demo=horaxis
case "${1:-}" in
  recipe|meter) demo=$1 ;;
esac
needs="pagehost needs a display"
[ "$demo" = horaxis ] && needs="Horaxis needs an X display"
no_display() {
  echo "demo.sh: no display: $needs, but $1." >&2
  exit 1
}
if [ -z "${QT_QPA_PLATFORM:-}" ] || [[ $QT_QPA_PLATFORM == xcb* ]]; then
  if [ -n "${DISPLAY:-}" ]; then
    x_server_answers || no_display "no X server answers at DISPLAY=$DISPLAY"
  elif [ "$demo" = horaxis ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
    no_display "DISPLAY is not set"
  elif [ -z "${WAYLAND_DISPLAY:-}" ]; then
    no_display "neither DISPLAY nor WAYLAND_DISPLAY is set"
  else
    wayland_server_answers \
      || no_display "DISPLAY is not set and no Wayland server answers at WAYLAND_DISPLAY=$WAYLAND_DISPLAY"
  fi
fi
if [ "$demo" = horaxis ] && horaxis_runs; then
  echo "demo.sh: Horaxis already runs in this desktop session; close it first (nothing was changed)." >&2
  exit 1
fi

if [ "$demo" = recipe ]; then
  "$root/scripts/setup.sh"
  bin=${VX_BUILD_DIR:-$root/build}/bin
  check_display
  demo=$root/demo/recipe
  mkdir -p "$demo"
  export VX_PRINTER_PDF=${VX_PRINTER_PDF:-$demo/printer.pdf}
  db=$demo/recipes.db
  [ -f "$db" ] || python3 - "$db" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute("CREATE TABLE Recipes (Id INTEGER PRIMARY KEY, Name VARCHAR(40) NOT NULL, Flour REAL,"
          " Water REAL, Salt REAL, Yeast REAL, MixSeconds INTEGER, Made DATE)")
rows = [("Baguette", 1000, 680, 20, 6, 540, "2024-03-01"), ("Rye loaf", 900, 720, 18, 10, 420, "2024-02-12"),
        ("Brioche", 1000, 150, 20, 25, 900, "2024-01-20"), ("Ciabatta", 1000, 780, 22, 4, 600, "2023-12-05"),
        ("Focaccia", 1000, 750, 25, 8, 480, "2024-03-10"), ("Pretzel", 1000, 560, 20, 12, 360, "2024-02-28")]
c.executemany("INSERT INTO Recipes (Name, Flour, Water, Salt, Yeast, MixSeconds, Made) VALUES (?,?,?,?,?,?,?)", rows)
c.execute("CREATE TABLE Batches (Id INTEGER PRIMARY KEY, Recipe TEXT NOT NULL, Kilos REAL, Started DATETIME)")
c.executemany("INSERT INTO Batches (Recipe, Kilos, Started) VALUES (?,?,?)",
              [("Baguette", 120, "2024-03-11 06:00:00"), ("Brioche", 45, "2024-03-11 07:30:00"),
               ("Focaccia", 80, "2024-03-12 05:45:00")])
c.execute("CREATE VIEW WetDoughs AS SELECT Name, Water * 100.0 / Flour AS Hydration FROM Recipes WHERE Water >= 700")
c.commit()
PY
  export VX_CONTROL_REGISTRY=$demo/controls.reg
  "$bin/pagehost" register "$bin/libMixora.so" >/dev/null
  QT_QPA_PLATFORM=offscreen "$bin/pagehost" --script - >/dev/null <<PAGE
new Recipe1 Mixora.RecipeMngr 0 0 12540 4995
set Recipe1.DBConString1 Provider=SQLite;Data Source=$db
set Recipe1.CommandType 2
set Recipe1.RecordSource1 Recipes
set Recipe1.ShowErrorMsg True
set Recipe1.ShowConfirmMsg True
save $demo/recipe.page
quit
PAGE
  exec "$bin/pagehost" --page "$demo/recipe.page"
fi
if [ "$demo" = meter ]; then
  "$root/scripts/setup.sh"
  bin=${VX_BUILD_DIR:-$root/build}/bin
  check_display
  demo=$root/demo/meter
  mkdir -p "$demo"
  export VX_CONTROL_REGISTRY=$demo/controls.reg
  "$bin/pagehost" register "$bin/libDialvo.so" >/dev/null
  QT_QPA_PLATFORM=offscreen "$bin/pagehost" --script - >/dev/null <<PAGE
new Pressure Dialvo.RuroVizur 0 0 2160 1860
set Pressure.Caption Pressure
set Pressure.EngUnit bar
set Pressure.ValueFormat 1
set Pressure.Value 42.5
new Speed Dialvo.RuroVizur 2300 0 3000 2600
set Speed.Caption Speed
set Speed.RotateCenter 2
set Speed.DegreeStart -45
set Speed.DegreeEnd 225
set Speed.NumMajorDiv 6
set Speed.NumMinorDiv 4
set Speed.MaxValue 300
set Speed.LabelOutside True
set Speed.ForeColor &H006400
set Speed.NeedleColor &H0000FF
set Speed.EngUnit rpm
set Speed.EngUnitPosition 2
set Speed.Value 120
new Level Dialvo.RuroVizur 5440 0 2160 1860
set Level.Caption Level HIGH
set Level.AlarmFlashEnabled True
set Level.AlarmHigh True
set Level.Value 95
new Temperature Dialvo.RuroVizur 0 2700 4000 3000
set Temperature.Caption Temperature
set Temperature.RotateCenter 3
set Temperature.DegreeStart 0
set Temperature.DegreeEnd 90
set Temperature.RotateDirection 1
set Temperature.MinValue -50
set Temperature.MaxValue 50
set Temperature.NumMajorDiv 4
set Temperature.BackColor &HE0FFFF
set Temperature.EngUnit degC
set Temperature.EngUnitPosition 4
set Temperature.ValueFormat 1
set Temperature.Value -12.5
save $demo/meter.page
quit
PAGE
  exec "$bin/pagehost" --page "$demo/meter.page"
fi
vxdsp=0
if [ "${1:-}" = "--vxdsp" ]; then
  vxdsp=1
  shift
fi
"$root/scripts/setup.sh"
build=${VX_BUILD_DIR:-$root/build}
bin=$build/bin
check_display --x11
export WINEPREFIX=$root/demo/wine
echo "demo.sh: Horaxis runs on the demo prefix $WINEPREFIX (remade at every run)"
mkdir -p "$root/demo"
export VX_PRINTER_PDF=${VX_PRINTER_PDF:-$root/demo/printer.pdf}
"$bin/mkdemo" "$WINEPREFIX"
if [ "$vxdsp" = 1 ]; then
  "$bin/vxdsp-window" "Vexora display" >/dev/null &
fi
exec "$bin/Horaxis" "$@"
