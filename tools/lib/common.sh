# Sourced by the tools that build (test, demo, bench-launch, bench-permissions): the checks and
# steps they share. The sourcing script sets root to the repository's top first.

# require_commands <command>...: stops the tool, naming every command that is missing, instead of
# letting a later step fail quietly or print a made-up figure.
require_commands() {
  local missing=() command
  for command in "$@"; do
    command -v "$command" >/dev/null 2>&1 || missing+=("$command")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "$(basename "$0"): missing ${missing[*]} (tools/install-deps installs what the tools need)" >&2
    exit 1
  fi
}

# host_runs_32bit: succeeds where this host's kernel runs 32-bit code, so 32-bit Wine starts. Some
# kernels run 64-bit user code only.
host_runs_32bit() {
  /usr/lib/wine/wine --version >/dev/null 2>&1
}

# pick_windows_build: the Windows build whose programs this host runs, as the demo and the
# benchmarks run them. Sets windows_dir (its folder under build/), windows_toolchain (its
# toolchain file) and windows_arch (the Wine prefix kind): the 32-bit build in a 32-bit prefix
# where the host runs 32-bit code, else the same sources built for 64-bit Windows.
pick_windows_build() {
  if host_runs_32bit; then
    windows_dir=win-i686 windows_arch=win32 windows_toolchain=$root/cmake/toolchain-mingw-i686.cmake
  else
    windows_dir=win-x86_64 windows_arch=win64 windows_toolchain=$root/cmake/toolchain-mingw-x86_64.cmake
  fi
}

# configure <folder under build/> <cmake arguments...>: configures that build folder, RelWithDebInfo
# unless the arguments say otherwise, with its output in build/<folder>.configure.log; shows the
# log and fails when configuring fails.
configure() {
  local dir=$1
  shift
  mkdir -p "$root/build"
  cmake -S "$root" -B "$root/build/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" \
    >"$root/build/$dir.configure.log" 2>&1 || { cat "$root/build/$dir.configure.log" >&2; return 1; }
}

# build_quietly <folder under build/> <log name> <cmake --build arguments...>: builds with its
# output in build/<folder>.<log name>.log; shows the log and fails when the build fails.
build_quietly() {
  local dir=$1 log=$root/build/$1.$2.log
  shift 2
  cmake --build "$root/build/$dir" "$@" >"$log" 2>&1 || { cat "$log" >&2; return 1; }
}
