#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the configured launcher against a fake installation in a temporary folder: the launcher
# copied into bin/, a few picture files where it looks for them, and in place of the game a
# stand-in that notes where it was started and exits, so no display is needed. The cases
# instalado and instalado_vuelta install the build instead, as the README says, and run the real
# program through the installed launcher.
#   launcher_test.sh LAUNCHER CASE [EXTRA]
# CASE: primer_arranque, dos_a_la_vez, a_la_vez, solo_lectura, graphics_propio, enlace_a_mis_cartas, enlace_ajeno,
# cartas_relativa, ayuda_sin_disco, opciones_de_qt (EXTRA: the program's app/opciones.cpp),
# home_relativo, ruta_larga, instalado and instalado_vuelta (EXTRA: the build folder). Exit 77 means
# skipped. a_la_vez, a 30-second stress loop, is run by scripts/soak.sh, not by ctest.
set -u
lanzador=$1
caso=$2
extra=${3:-}
readonly SALTAR=77

fallos=0
mal() {
  echo "FAIL: $*" >&2
  fallos=$((fallos + 1))
}

# The paths from the launcher's folder to the program and to the pictures, as configured.
# shellcheck disable=SC2016 # a literal $aqui
a_programa=$(sed -n 's/^programa=\$aqui\///p' "$lanzador")
# shellcheck disable=SC2016
a_graficos=$(sed -n 's/^graficos=\$aqui\///p' "$lanzador")
if [ -z "$a_programa" ] || [ -z "$a_graficos" ]; then
  echo "cannot read the program and picture paths in $lanzador" >&2
  exit 1
fi

tmp=$(mktemp -d)
limpiar() {
  if [ -d "$tmp/xdg/brivanta-memory" ]; then
    chattr -i "$tmp/xdg/brivanta-memory" 2>/dev/null
    chmod u+w "$tmp/xdg/brivanta-memory"
  fi
  rm -rf "$tmp"
}
trap limpiar EXIT
# Open to everyone: one case runs the launcher as another user.
chmod 755 "$tmp"

bin=$tmp/prefix/bin
mkdir -p "$bin"
cp "$lanzador" "$bin/brivanta-memory"
chmod 755 "$bin/brivanta-memory"
programa=$bin/$a_programa
graficos=$bin/$a_graficos
mkdir -p "$(dirname "$programa")" "$graficos"
for f in incognita.bmp si.bmp no.bmp; do echo "$f" >"$graficos/$f"; done
cat >"$programa" <<'EOF'
#!/bin/sh
# Stand-in for the game: the folder it runs in, whether its pictures are there, its arguments.
if [ -f Graphics/incognita.bmp ]; then imagenes=si; else imagenes=no; fi
printf '%s\n%s\n%s\n' "$(pwd -P)" "$imagenes" "$*" >"$BRIVANTA_PRUEBA_REGISTRO/$$"
EOF
chmod -R a+rX "$tmp/prefix"
chmod 755 "$programa"
registro=$tmp/registro
mkdir -m 1777 "$registro"
listar() { find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort; }
# Everything under a folder: names, kinds, link targets and the bytes of every file.
huella() {
  (cd "$1" && find . -printf '%P %y %l\n' | sort && find . -type f -print0 | sort -z | xargs -0 -r sha256sum)
}
contenido_graficos=$(listar "$graficos")

# Starts the launcher with the given data home (empty: unset) and a clean HOME; any further
# arguments go before the launcher (a command to run it as another user).
arrancar() { # arrancar XDG_DATA_HOME [COMMAND...] -- [ARGS...]
  local xdg=$1
  shift
  local antes=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    antes+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  if [ -n "$xdg" ]; then
    env HOME="$tmp/home" XDG_DATA_HOME="$xdg" BRIVANTA_PRUEBA_REGISTRO="$registro" \
      "${antes[@]}" "$bin/brivanta-memory" "$@"
  else
    env -u XDG_DATA_HOME HOME="$tmp/home" BRIVANTA_PRUEBA_REGISTRO="$registro" \
      "${antes[@]}" "$bin/brivanta-memory" "$@"
  fi
}

# Every start noted since the last call: "folder|pictures|arguments" lines, sorted.
arranques() {
  local f
  for f in "$registro"/*; do
    [ -e "$f" ] || continue
    paste -sd'|' "$f"
    rm -f "$f"
  done | sort
}

real() { (cd "$1" && pwd -P); }

enlace_bien() { # enlace_bien DATA_FOLDER
  [ -L "$1/Graphics" ] && [ "$(readlink -f "$1/Graphics")" = "$(real "$graficos")" ]
}

# Nothing may ever be written into the installed pictures, and no temporary link may stay behind.
sin_restos() { # sin_restos DATA_FOLDER WHEN
  [ "$(listar "$graficos")" = "$contenido_graficos" ] ||
    mal "$2: the pictures folder changed: $(listar "$graficos" | tr '\n' ' ')"
  local restos
  restos=$(listar "$1" | grep -v -x -e Graphics -e datos.dat)
  [ -z "$restos" ] || mal "$2: left in the data folder: $restos"
}

# A failed start says what to do in one line of the launcher's own (no raw tool error) that
# names the given text, and the game does not run.
una_linea() { # una_linea WHEN ERROR_FILE TEXT
  [ "$(wc -l <"$2")" -eq 1 ] || mal "$1: not one line on stderr: $(cat "$2")"
  grep -q '^brivanta-memory: ' "$2" || mal "$1: not the launcher's line: $(cat "$2")"
  grep -q -F -- "$3" "$2" || mal "$1: the message does not name $3: $(cat "$2")"
  [ -z "$(arranques)" ] || mal "$1: the game ran"
}

case $caso in
primer_arranque)
  # No XDG_DATA_HOME: the folder under HOME, made at the first start; arguments pass through.
  datos=$tmp/home/.local/share/brivanta-memory
  arrancar "" -- uno "dos tres" || mal "first start failed"
  [ "$(arranques)" = "$(real "$datos")|si|uno dos tres" ] || mal "first start did not run the game in $datos"
  enlace_bien "$datos" || mal "no Graphics link to the pictures in $datos"
  sin_restos "$datos" "first start"
  # A relative XDG_DATA_HOME is ignored.
  (cd "$tmp" && arrancar relativo --) || mal "start with a relative XDG_DATA_HOME failed"
  [ "$(arranques)" = "$(real "$datos")|si|" ] || mal "a relative XDG_DATA_HOME was not ignored"
  [ ! -e "$tmp/relativo" ] || mal "a relative XDG_DATA_HOME made a folder"
  # An absolute one is used, and a stale link there is remade.
  datos=$tmp/xdg/brivanta-memory
  mkdir -p "$datos"
  ln -s "$tmp/ya-no-existe" "$datos/Graphics"
  arrancar "$tmp/xdg" -- || mal "start with a stale link failed"
  [ "$(arranques)" = "$(real "$datos")|si|" ] || mal "the game did not run in \$XDG_DATA_HOME/brivanta-memory"
  enlace_bien "$datos" || mal "the stale Graphics link was not remade"
  sin_restos "$datos" "stale link"
  ;;

a_la_vez)
  # Four starts at the same moment, round after round; each round begins with no link or with a
  # stale one, so every start may be remaking it while the others do.
  rondas=${BRIVANTA_PRUEBA_RONDAS:-200}
  datos=$tmp/xdg/brivanta-memory
  hecho=0
  fin=$((SECONDS + 30))
  for ((i = 1; i <= rondas && SECONDS < fin; i++)); do
    if ((i % 2)); then
      rm -f "$datos/Graphics"
    else
      ln -sfn "$tmp/viejo" "$datos/Graphics"
    fi
    pids=()
    for k in 1 2 3 4; do
      arrancar "$tmp/xdg" -- >"$tmp/salida.$k" 2>&1 &
      pids+=($!)
    done
    for k in 1 2 3 4; do
      wait "${pids[k - 1]}" || mal "round $i: a start failed: $(cat "$tmp/salida.$k")"
    done
    esperado=$(for k in 1 2 3 4; do echo "$(real "$datos")|si|"; done)
    [ "$(arranques)" = "$esperado" ] || mal "round $i: not every start ran the game with its pictures"
    enlace_bien "$datos" || mal "round $i: Graphics does not link to the pictures"
    sin_restos "$datos" "round $i"
    hecho=$i
    [ "$fallos" -eq 0 ] || break
  done
  echo "$hecho rounds of 4 starts"
  ;;

dos_a_la_vez)
  # Two starts at the same moment, in the orders that matter, made certain instead of left to
  # chance: a stand-in for ln (or mv) runs a whole second start just before this start's own ln
  # (or mv), after this start has found the link missing or stale and before it has replaced it.
  datos=$tmp/xdg/brivanta-memory
  mkdir -p "$datos" "$tmp/cuna"
  for orden in ln mv; do
    for antes in ninguno viejo; do
      cuando="second start before $orden, $antes link"
      rm -f "$datos/Graphics"
      [ "$antes" = viejo ] && ln -s "$tmp/viejo" "$datos/Graphics"
      cat >"$tmp/cuna/$orden" <<EOF
#!/bin/sh
if [ -z "\${OTRO_ARRANQUE:-}" ]; then
  OTRO_ARRANQUE=1 "$bin/brivanta-memory" >"$tmp/otro" 2>&1 || echo "status \$?" >>"$tmp/otro"
fi
exec $(command -v "$orden") "\$@"
EOF
      chmod 755 "$tmp/cuna/$orden"
      rm -f "$tmp/otro"
      arrancar "$tmp/xdg" env PATH="$tmp/cuna:$PATH" -- >"$tmp/salida" 2>&1 ||
        mal "$cuando: the start failed: $(cat "$tmp/salida")"
      rm -f "$tmp/cuna/$orden"
      [ -e "$tmp/otro" ] || mal "$cuando: the second start never ran ($orden not called)"
      [ ! -s "$tmp/otro" ] || mal "$cuando: the second start failed: $(cat "$tmp/otro")"
      esperado=$(for k in 1 2; do echo "$(real "$datos")|si|"; done)
      [ "$(arranques)" = "$esperado" ] || mal "$cuando: not both starts ran the game with its pictures"
      enlace_bien "$datos" || mal "$cuando: Graphics does not link to the pictures"
      sin_restos "$datos" "$cuando"
    done
  done
  ;;

solo_lectura)
  datos=$tmp/xdg/brivanta-memory
  arrancar "$tmp/xdg" -- || mal "first start failed"
  arranques >/dev/null
  # Root ignores permission bits: make the folder immutable, or run the launcher as nobody.
  como=()
  if [ "$(id -u)" != 0 ]; then
    chmod a-w "$datos"
  elif [ -z "${BRIVANTA_PRUEBA_SIN_CHATTR:-}" ] && chattr +i "$datos" 2>/dev/null; then
    echo "read-only through chattr +i"
  elif command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    chmod 555 "$datos"
    como=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    echo "read-only to uid 65534"
    if ! "${como[@]}" test -x "$bin/brivanta-memory"; then
      echo "uid 65534 cannot reach $bin (a private TMPDIR?): skipped" >&2
      exit "$SALTAR"
    fi
  else
    echo "neither chattr +i nor setpriv can make a folder read-only here: skipped" >&2
    exit "$SALTAR"
  fi
  if "${como[@]}" touch "$datos/prueba" 2>/dev/null; then
    echo "could not make $datos read-only" >&2
    exit 1
  fi

  # The link is already right: the game starts.
  arrancar "$tmp/xdg" "${como[@]}" -- 2>"$tmp/error" || mal "read-only folder with the right link: $(cat "$tmp/error")"
  [ "$(arranques)" = "$(real "$datos")|si|" ] || mal "read-only folder with the right link: the game did not run there"
  enlace_bien "$datos" || mal "the link changed"

  # Puts a link in place, then makes the folder read-only again the same way.
  enlazar_y_cerrar() { # enlazar_y_cerrar TARGET
    chattr -i "$datos" 2>/dev/null
    chmod u+w "$datos"
    ln -sfn "$1" "$datos/Graphics"
    if [ ${#como[@]} -gt 0 ]; then chmod 555 "$datos"; elif [ "$(id -u)" != 0 ]; then chmod a-w "$datos"; else chattr +i "$datos"; fi
  }

  # A stale link it cannot remake: it stops with one line saying so, instead of running without
  # pictures.
  enlazar_y_cerrar "$tmp/viejo"
  if arrancar "$tmp/xdg" "${como[@]}" -- 2>"$tmp/error"; then
    mal "read-only folder with a stale link: the launcher did not fail"
  fi
  una_linea "read-only folder with a stale link" "$tmp/error" "$datos"
  sin_restos "$datos" "read-only folder"

  # The right folder written with a trailing slash is the right link: left alone, the game starts.
  enlazar_y_cerrar "$(real "$graficos")/"
  arrancar "$tmp/xdg" "${como[@]}" -- 2>"$tmp/error" || mal "read-only folder, link with a trailing slash: $(cat "$tmp/error")"
  [ "$(arranques)" = "$(real "$datos")|si|" ] || mal "read-only folder, link with a trailing slash: the game did not run there"
  [ "$(readlink "$datos/Graphics")" = "$(real "$graficos")/" ] || mal "the link with a trailing slash changed"

  # A data folder it cannot make.
  if arrancar "$datos/dentro" "${como[@]}" -- 2>"$tmp/error"; then
    mal "data folder inside a read-only one: the launcher did not fail"
  fi
  una_linea "data folder inside a read-only one" "$tmp/error" "$datos/dentro/brivanta-memory"
  ;;

graphics_propio)
  # A folder of the player's own named Graphics is the card set, used as it is: never replaced by
  # the link, whatever it holds (the game reports a missing picture itself). Removed, the link to
  # the installed pictures comes back at the next start.
  datos=$tmp/xdg/brivanta-memory
  mkdir -p "$datos/Graphics"
  echo mia >"$datos/Graphics/incognita.bmp"
  arrancar "$tmp/xdg" -- 2>"$tmp/error" || mal "own set: the launcher failed: $(cat "$tmp/error")"
  [ "$(arranques)" = "$(real "$datos")|si|" ] || mal "own set: the game did not run there with its pictures"
  [ -d "$datos/Graphics" ] && [ ! -L "$datos/Graphics" ] || mal "own set: the folder was replaced"
  [ "$(listar "$datos/Graphics")" = incognita.bmp ] && [ "$(cat "$datos/Graphics/incognita.bmp")" = mia ] ||
    mal "own set: the folder was touched"
  sin_restos "$datos" "own set"
  rm "$datos/Graphics/incognita.bmp"
  arrancar "$tmp/xdg" -- 2>"$tmp/error" || mal "own set without a picture: the launcher failed: $(cat "$tmp/error")"
  [ "$(arranques)" = "$(real "$datos")|no|" ] || mal "own set without a picture: the game did not run on it"
  [ -d "$datos/Graphics" ] && [ ! -L "$datos/Graphics" ] || mal "own set without a picture: the folder was replaced"
  rmdir "$datos/Graphics"
  arrancar "$tmp/xdg" -- || mal "own set removed: the launcher failed"
  [ "$(arranques)" = "$(real "$datos")|si|" ] || mal "own set removed: the game did not run with the installed pictures"
  enlace_bien "$datos" || mal "own set removed: the link was not remade"
  sin_restos "$datos" "own set removed"

  # A real folder marked as the game's own set (an older install's pictures, say) is no link to
  # remake either: used as it is, untouched.
  rm -f "$datos/Graphics"
  mkdir "$datos/Graphics"
  printf 'origen juego\n' >"$datos/Graphics/caras.txt"
  echo antigua >"$datos/Graphics/incognita.bmp"
  antes=$(huella "$datos/Graphics")
  arrancar "$tmp/xdg" -- 2>"$tmp/error" || mal "set marked as the game's: the launcher failed: $(cat "$tmp/error")"
  [ "$(arranques)" = "$(real "$datos")|si|" ] || mal "set marked as the game's: the game did not run on it"
  [ -d "$datos/Graphics" ] && [ ! -L "$datos/Graphics" ] && [ "$(huella "$datos/Graphics")" = "$antes" ] ||
    mal "set marked as the game's: the folder was replaced or touched"
  sin_restos "$datos" "set marked as the game's"
  rm -r "$datos/Graphics"

  # A file there is no card set: left alone, one clear message.
  rm -f "$datos/Graphics"
  echo mio >"$datos/Graphics"
  if arrancar "$tmp/xdg" -- 2>"$tmp/error"; then
    mal "file named Graphics: the launcher did not fail"
  fi
  una_linea "file named Graphics" "$tmp/error" "$datos/Graphics"
  [ "$(cat "$datos/Graphics")" = mio ] || mal "the file named Graphics was touched"
  sin_restos "$datos" "file named Graphics"
  ;;

enlace_a_mis_cartas)
  # A link to a set of the library, however written, is the player's choice and is kept; one to a
  # set that is gone is remade to the installed pictures.
  datos=$tmp/xdg/brivanta-memory
  mkdir -p "$datos/cartas/Clase de 3º" "$datos/cartas/.oculta"
  echo mia >"$datos/cartas/Clase de 3º/incognita.bmp"
  for destino in "cartas/Clase de 3º" "$datos/cartas/Clase de 3º" "$datos/cartas/Clase de 3º/"; do
    ln -sfn "$destino" "$datos/Graphics"
    arrancar "$tmp/xdg" -- 2>"$tmp/error" || mal "link to $destino: the launcher failed: $(cat "$tmp/error")"
    [ "$(readlink "$datos/Graphics")" = "$destino" ] || mal "link to $destino: the player's choice was replaced"
  done
  ln -sfn "cartas/ya no está" "$datos/Graphics"
  arrancar "$tmp/xdg" -- || mal "link to a set gone: the launcher failed"
  enlace_bien "$datos" || mal "link to a set gone: not remade to the installed pictures"
  ;;

enlace_ajeno)
  # A link that leads anywhere but the installed pictures is replaced by one that does, also when
  # it leads to an existing folder, a card set or an older install's pictures; what it led to is
  # left as it was.
  datos=$tmp/xdg/brivanta-memory
  otras=$tmp/otras
  mkdir -p "$datos" "$otras/cartas" "$otras/fotos" "$otras/vieja/share/brivanta-memory/Graphics" "$otras/vacia"
  echo otra >"$otras/cartas/incognita.bmp"
  printf 'origen fotos\n' >"$otras/fotos/caras.txt"
  echo foto >"$otras/fotos/incognita.bmp"
  printf 'origen juego\n' >"$otras/vieja/share/brivanta-memory/Graphics/caras.txt"
  echo vieja >"$otras/vieja/share/brivanta-memory/Graphics/incognita.bmp"
  echo fichero >"$otras/fichero"
  antes=$(huella "$otras")
  for destino in "$otras/cartas" "$otras/fotos" "$otras/vieja/share/brivanta-memory/Graphics" "$otras/vacia" \
    "$otras/fichero" ../../otras/cartas "$otras/cartas/"; do
    ln -sfn "$destino" "$datos/Graphics"
    arrancar "$tmp/xdg" -- 2>"$tmp/error" || mal "link to $destino: the launcher failed: $(cat "$tmp/error")"
    [ "$(arranques)" = "$(real "$datos")|si|" ] || mal "link to $destino: the game did not run with the installed pictures"
    enlace_bien "$datos" || mal "link to $destino: kept instead of linked to the installed pictures"
    [ "$(huella "$otras")" = "$antes" ] || mal "link to $destino: what it led to was touched"
    sin_restos "$datos" "link to $destino"
  done
  ;;

cartas_relativa)
  # The game runs in the data folder: a photo folder named from where the user is reaches it whole.
  # Only the folder of --cartas becomes a path: not an empty one (the program refuses it), not the
  # options after it, not what the program reads as the value of another option.
  mkdir -p "$tmp/aqui"
  while IFS='|' read -r argumentos esperado; do
    # shellcheck disable=SC2086 # the table's arguments hold no spaces
    (cd "$tmp/aqui" && arrancar "$tmp/xdg" -- $argumentos) || mal "$argumentos: the launcher failed"
    [ "$(arranques)" = "$(real "$tmp/xdg/brivanta-memory")|si|${esperado//@/$tmp/aqui}" ] ||
      mal "$argumentos: the game was not given $esperado"
  done <<'FILAS'
--cartas fotos|--cartas @/fotos
--cartas=fotos/viejas|--cartas=@/fotos/viejas
--cartas /otras/fotos|--cartas /otras/fotos
--cartas=/otras|--cartas=/otras
-style fusion --cartas ../fotos|-style fusion --cartas @/../fotos
fotos --cartas|fotos --cartas
--cartas=|--cartas=
--cartas fotos -style fusion|--cartas @/fotos -style fusion
--cartas=fotos -platform offscreen -reverse|--cartas=@/fotos -platform offscreen -reverse
--cartas /otras -display :1|--cartas /otras -display :1
--cartas fotos viejas|--cartas @/fotos viejas
--cartas -v|--cartas @/-v
--cartas --help|--cartas @/--help
-style --cartas fotos|-style --cartas fotos
--display -h|--display -h
-title --cartas=fotos|-title --cartas=fotos
FILAS
  # An empty folder after --cartas stays empty too.
  (cd "$tmp/aqui" && arrancar "$tmp/xdg" -- --cartas '') || mal "--cartas '': the launcher failed"
  [ "$(arranques)" = "$(real "$tmp/xdg/brivanta-memory")|si|--cartas " ] || mal "--cartas '': the folder was not left empty"
  ;;

ayuda_sin_disco)
  # Help and version are the program's own answer: run straight from the folder the user is in,
  # with the arguments as given, making no data folder (none can be made in /proc) and needing no
  # HOME.
  mkdir -p "$tmp/aqui"
  while read -r argumentos; do
    for xdg in /proc "$tmp/xdg" ""; do
      fila="$argumentos, XDG_DATA_HOME='$xdg'"
      entorno=(XDG_DATA_HOME="$xdg" HOME="$tmp/home")
      [ -n "$xdg" ] || entorno=(-u XDG_DATA_HOME -u HOME)
      # shellcheck disable=SC2086 # the table's arguments hold no spaces
      (cd "$tmp/aqui" && env "${entorno[@]}" BRIVANTA_PRUEBA_REGISTRO="$registro" "$bin/brivanta-memory" $argumentos) \
        2>"$tmp/error" || mal "$fila: the launcher failed: $(cat "$tmp/error")"
      [ "$(arranques)" = "$(real "$tmp/aqui")|no|$argumentos" ] || mal "$fila: the program was not run straight away"
      [ ! -e "$tmp/xdg" ] && [ ! -e "$tmp/home" ] || mal "$fila: a folder was made"
      [ -z "$(listar "$tmp/aqui")" ] || mal "$fila: made $(listar "$tmp/aqui") in the current folder"
    done
  done <<'FILAS'
--help
-h
--version
-v
-style fusion -platform xcb -v
--cartas fotos --help
--cartas=fotos -h
-reverse --version
--nograb -h
-stylesheet=a.qss -v
FILAS
  ;;

opciones_de_qt)
  # The launcher reads the command line as the program does: each of Qt's options the program
  # gives a value takes the next argument in the launcher too (so "-NAME -v" is no version, and
  # "-NAME --cartas" no photo folder), and those without one take none.
  fuente=$extra
  leer_lista() { sed -n "/$1{/,/};/p" "$fuente" | grep -o '"[a-z=]*"' | tr -d '"'; }
  con_valor=$(leer_lista kQtConValor)
  sin_valor=$(leer_lista kQtSinValor)
  if [ -z "$con_valor" ] || [ -z "$sin_valor" ]; then
    echo "cannot read Qt's options (kQtConValor, kQtSinValor) in $fuente" >&2
    exit 1
  fi
  mkdir -p "$tmp/aqui" "$tmp/xdg/brivanta-memory"
  datos=$(real "$tmp/xdg/brivanta-memory")
  for n in $con_valor; do
    for o in "-$n" "--$n"; do
      (cd "$tmp/aqui" && arrancar "$tmp/xdg" -- "$o" -v) || mal "$o -v: the launcher failed"
      [ "$(arranques)" = "$datos|si|$o -v" ] || mal "$o -v: -v was not left to $o as its value"
      (cd "$tmp/aqui" && arrancar "$tmp/xdg" -- "$o" --cartas fotos) || mal "$o --cartas fotos: the launcher failed"
      [ "$(arranques)" = "$datos|si|$o --cartas fotos" ] || mal "$o --cartas fotos: --cartas was not left to $o"
    done
  done
  for n in $sin_valor; do
    for o in "-$n" "--$n"; do
      (cd "$tmp/aqui" && arrancar /proc -- "$o" -v) 2>"$tmp/error" || mal "$o -v: the launcher failed: $(cat "$tmp/error")"
      [ "$(arranques)" = "$(real "$tmp/aqui")|no|$o -v" ] || mal "$o -v: -v was taken as the value of $o"
    done
  done
  ;;

home_relativo)
  # A relative HOME is refused, also when a relative XDG_DATA_HOME is ignored; nothing is made in
  # the folder the user is in.
  while IFS='|' read -r home xdg; do
    rm -rf "$tmp/aqui"
    mkdir "$tmp/aqui"
    fila="HOME='$home' XDG_DATA_HOME='$xdg'"
    if (cd "$tmp/aqui" && env -u HOME -u XDG_DATA_HOME ${home:+HOME="$home"} ${xdg:+XDG_DATA_HOME="$xdg"} \
      BRIVANTA_PRUEBA_REGISTRO="$registro" "$bin/brivanta-memory") 2>"$tmp/error"; then
      mal "$fila: the launcher did not fail"
    fi
    una_linea "$fila" "$tmp/error" HOME
    [ -z "$(listar "$tmp/aqui")" ] || mal "$fila: made $(listar "$tmp/aqui") in the current folder"
  done <<'FILAS'
relativo|
.local/..|
relativo|tambien/relativo
|
|tambien/relativo
FILAS
  # An absolute XDG_DATA_HOME does not need HOME.
  (cd "$tmp/aqui" && env HOME=relativo XDG_DATA_HOME="$tmp/xdg" BRIVANTA_PRUEBA_REGISTRO="$registro" \
    "$bin/brivanta-memory") || mal "relative HOME, absolute XDG_DATA_HOME: the launcher failed"
  [ "$(arranques)" = "$(real "$tmp/xdg/brivanta-memory")|si|" ] ||
    mal "relative HOME, absolute XDG_DATA_HOME: the game did not run in \$XDG_DATA_HOME/brivanta-memory"
  ;;

ruta_larga)
  # Paths the system refuses as too long: the data folder just under PATH_MAX (only the temporary
  # link's name is too long), beyond it, and one name longer than NAME_MAX.
  nombre=$(printf 'n%.0s' $(seq 250))
  hasta() { # hasta LENGTH: a path under $tmp/largo of exactly that many bytes
    local r=$tmp/largo
    while [ $((${#r} + 251)) -le "$1" ]; do r=$r/$nombre; done
    local resto=$(($1 - ${#r} - 1))
    [ "$resto" -gt 0 ] && r=$r/$(printf 'r%.0s' $(seq "$resto"))
    printf '%s' "$r"
  }
  # PATH_MAX counts the final NUL; "Graphics" fits in the longest data folder, ".Graphics.PID" not.
  maximo=$(($(getconf PATH_MAX /) - 1))
  sufijo=/brivanta-memory/Graphics
  for xdg in "$(hasta $((maximo - ${#sufijo})))" "$(hasta $((maximo + 200)))" "$tmp/largo/$nombre$nombre"; do
    fila="XDG_DATA_HOME of ${#xdg} bytes"
    if arrancar "$xdg" -- 2>"$tmp/error"; then
      mal "$fila: the launcher did not fail"
    fi
    una_linea "$fila" "$tmp/error" XDG_DATA_HOME
    grep -q -F "demasiado larga" "$tmp/error" || mal "$fila: the message does not say the path is too long"
  done
  [ "$(listar "$graficos")" = "$contenido_graficos" ] || mal "the pictures folder changed"
  ;;

instalado | instalado_vuelta)
  # The README's install under ~/.local, in a home of the test's own: the installed pictures are
  # not the data folder's Graphics, so a set made from photos through the launcher takes that
  # place as a set of the library, and --cartas-del-juego brings the installed pictures back,
  # keeping the set. The real
  # program, with no display (neither needs one).
  compilado=$extra
  if ! command -v convert >/dev/null; then
    echo "ImageMagick's convert is missing (bash scripts/deps.sh installs it): skipped" >&2
    exit "$SALTAR"
  fi
  casa=$tmp/casa
  if ! env -u DESTDIR cmake --install "$compilado" --prefix "$casa/.local" >"$tmp/instalar" 2>&1; then
    echo "cmake --install $compilado failed (is everything built?):" >&2
    cat "$tmp/instalar" >&2
    exit 1
  fi
  juego=$casa/.local/games/brivanta-memory
  datos=$casa/.local/share/brivanta-memory
  # shellcheck disable=SC2016
  instaladas=$(real "$(dirname "$juego")/$(sed -n 's/^graficos=\$aqui\///p' "$juego")")
  [ -f "$instaladas/incognita.bmp" ] || mal "no installed pictures in $instaladas"
  [ ! -e "$datos/Graphics" ] && [ ! -L "$datos/Graphics" ] || mal "the install put something at $datos/Graphics, the data folder's own"
  huella_instaladas=$(huella "$instaladas")

  fotos=$tmp/aqui/fotos
  mkdir -p "$fotos"
  convert -size 64x48 xc:red "$fotos/a.jpg" && convert -size 48x64 gradient:blue-yellow "$fotos/b.png" &&
    convert -size 40x40 xc:green "$fotos/c.png" || {
    echo "convert could not make the photos" >&2
    exit 1
  }
  huella_fotos=$(huella "$fotos")
  jugar() { # jugar ARGS...: the installed command, run as a player runs it from $tmp/aqui
    (cd "$tmp/aqui" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$casa" QT_QPA_PLATFORM=offscreen \
      "$juego" "$@") >"$tmp/salida" 2>"$tmp/error"
  }

  # A relative photo folder, as the README writes it.
  jugar --cartas fotos || mal "--cartas fotos: status $?: $(cat "$tmp/error")"
  grep -q -x 'carta 03: .*c[.]png' "$tmp/salida" || mal "--cartas fotos: no third card from c.png: $(cat "$tmp/salida")"
  [ -L "$datos/Graphics" ] && [ "$(readlink -f "$datos/Graphics")" = "$(real "$datos")/cartas/fotos" ] ||
    mal "--cartas fotos: Graphics does not lead to the set cartas/fotos in $datos"
  for k in 01 02 03; do
    [ -f "$datos/Graphics/$k.bmp" ] && ! cmp -s "$datos/Graphics/$k.bmp" "$instaladas/$k.bmp" ||
      mal "--cartas fotos: card $k is not made from a photo"
  done
  cmp -s "$datos/Graphics/04.bmp" "$instaladas/04.bmp" || mal "--cartas fotos: card 04 is not the game's"
  [ "$(huella "$instaladas")" = "$huella_instaladas" ] || mal "--cartas fotos: the installed pictures changed"
  [ "$(huella "$fotos")" = "$huella_fotos" ] || mal "--cartas fotos: the photos changed"
  [ "$(listar "$tmp/aqui")" = fotos ] || mal "--cartas fotos: made something in the current folder"

  if [ "$caso" = instalado_vuelta ]; then
    baraja=$(huella "$datos/cartas/fotos")
    jugar --cartas-del-juego || mal "--cartas-del-juego: status $?: $(cat "$tmp/error")"
    [ -L "$datos/Graphics" ] && [ "$(readlink -f "$datos/Graphics")" = "$instaladas" ] ||
      mal "--cartas-del-juego: Graphics does not lead to the installed pictures"
    [ "$(huella "$datos/cartas/fotos")" = "$baraja" ] || mal "--cartas-del-juego: the player's set is not kept as it was"
    grep -q -F "Mis cartas" "$tmp/salida" || mal "--cartas-del-juego: does not say where the sets are: $(cat "$tmp/salida")"
    jugar --lista-cartas || mal "--lista-cartas: status $?: $(cat "$tmp/error")"
    [ "$(cut -f1,2 "$tmp/salida" | tr '\t\n' ':;')" = "*:Cartas del juego;:fotos;" ] ||
      mal "--lista-cartas: $(cat "$tmp/salida")"
    [ "$(huella "$instaladas")" = "$huella_instaladas" ] || mal "--cartas-del-juego: the installed pictures changed"

    # Once more, with no set of the player's own: says so, changes nothing.
    antes=$(huella "$datos")
    jugar --cartas-del-juego || mal "--cartas-del-juego again: status $?: $(cat "$tmp/error")"
    [ -s "$tmp/salida" ] || mal "--cartas-del-juego again: said nothing"
    [ "$(huella "$datos")" = "$antes" ] || mal "--cartas-del-juego again: the data folder changed"
  fi
  ;;

*)
  echo "unknown case $caso" >&2
  exit 2
  ;;
esac

if [ "$fallos" -ne 0 ]; then
  echo "$caso: $fallos failures" >&2
  exit 1
fi
echo "$caso: ok"
