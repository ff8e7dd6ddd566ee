# bash completion for kelvo: commands, each command's options, the values of --env, and files
# (containers for decipher, verify, rekey, info and --keyref).

_kelvo() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  # The command is the first of its names; kelvo's own options (--x87 KIND, --x87-bits BITS) may
  # come before it.
  local command="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      encipher|decipher|verify|rekey|info) command=${COMP_WORDS[i]}; break ;;
    esac
  done
  if [ -z "$command" ]; then
    case $prev in
      --x87) mapfile -t COMPREPLY < <(compgen -W "native model" -- "$cur") ;;
      --x87-bits) mapfile -t COMPREPLY < <(compgen -W "rounded unit" -- "$cur") ;;
      *) mapfile -t COMPREPLY < <(compgen -W "encipher decipher verify rekey info --help --version --x87 --x87-bits" -- "$cur") ;;
    esac
    return
  fi

  local sources="--password-file --password-fd --password-env"
  local password="$sources --once"
  local batch="-r --recursive -j --jobs -q --quiet -v --verbose"
  local writes="--force -o --output --no-preserve --keep --delete --zero --wipe"
  local options environments containers=1
  case $command in
    encipher) options="--hisec --env --name --keyref $password $writes $batch"
              environments="soft x87" containers=0 ;;
    decipher) options="--env $password $writes $batch"; environments="auto soft x87" ;;
    verify) options="--env $password $batch"; environments="auto soft x87" ;;
    rekey) options="$sources --new-password-file --new-password-fd --new-password-env $batch" ;;
    info) options="--json -r --recursive" ;;
    *) return ;;
  esac

  case $prev in
    --env) mapfile -t COMPREPLY < <(compgen -W "$environments" -- "$cur"); return ;;
    --password-env|--new-password-env) mapfile -t COMPREPLY < <(compgen -v -- "$cur"); return ;;
    --password-fd|--new-password-fd|-j|--jobs|--name) return ;;
    --password-file|--new-password-file|-o|--output)
      compopt -o filenames; mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
    --keyref) containers=1 ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options -h --help" -- "$cur")
    return
  fi
  compopt -o filenames
  if [ $containers = 1 ]; then
    # Directories (for -r) and names ending in .klv, in any case.
    mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X '!*.[kK][lL][vV]' -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}
complete -F _kelvo kelvo
