#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the configured launcher against a fake installation in a temporary folder: the launcher
# copied into bin/, a few picture files where it looks for them, and in place of the game a
# stand-in that notes where it was started and exits, so no display is needed.
#   launcher_test.sh LAUNCHER CASE
# CASE: primer_arranque, dos_a_la_vez, a_la_vez, solo_lectura, graphics_propio, cartas_relativa,
# home_relativo, ruta_larga. Exit 77 means skipped. a_la_vez, a 30-second stress loop, is run by scripts/soak.sh,
# not by ctest.
set -u
lanzador=$1
caso=$2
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

cartas_relativa)
  # The game runs in the data folder: a photo folder named from where the user is reaches it whole.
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
FILAS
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
