# bash completion for zoksearch and zokindex-check: the options, the topic
# numbers with their names, the years whose index files are in the folder
# (that of -C, or the current one), the files for zokindex-check.

# A word of the line as the shell will pass it to the program: quotes and
# backslashes taken away, a leading ~ made the home folder. Nothing in it
# is run or expanded otherwise, as eval would.
_zoksearch_unquote() {
    local word=$1 plain= quote= c
    if [[ $word == "~" || $word == "~/"* ]]; then
        plain=$HOME
        word=${word:1}
    fi
    while [[ $word ]]; do
        c=${word:0:1}
        word=${word:1}
        if [[ $quote == "'" ]]; then
            if [[ $c == "'" ]]; then quote=; else plain+=$c; fi
        elif [[ $c == '\' && (! $quote || ${word:0:1} == [\$\`\"\\]) ]]; then
            # Between double quotes a backslash escapes $ ` " \ alone.
            plain+=${word:0:1}
            word=${word:1}
        elif [[ $c == '"' ]]; then
            if [[ $quote ]]; then quote=; else quote=$c; fi
        elif [[ $c == "'" && ! $quote ]]; then
            quote=$c
        else
            plain+=$c
        fi
    done
    printf '%s\n' "$plain"
}

# The folder that -C names on the line so far, or the current one.
_zoksearch_folder() {
    local i folder=.
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -C | --directory) folder=${words[i + 1]} ;;
            --directory=*) folder=${words[i]#--directory=} ;;
            -C?*) folder=${words[i]#-C} ;;
        esac
    done
    _zoksearch_unquote "$folder"
}

# The years of the index files ZOK1977 to ZOK2000 in the folder, in any
# letter case.
_zoksearch_years() {
    local file year
    for file in "$1"/[Zz][Oo][Kk][12][09][0-9][0-9]; do
        [[ -f $file ]] || continue
        year=${file: -4}
        ((year >= 1977 && year <= 2000)) && printf '%s\n' "$year"
    done | sort -u
}

# The topics as the program lists them; alone, the number; among others,
# with the name beside it, so that the list says what each is.
_zoksearch_topics() {
    local line
    local -a matches=()
    while IFS= read -r line; do
        [[ $line == "$cur"* ]] && matches+=("$line")
    done < <("$1" --list-topics 2>/dev/null)
    if ((${#matches[@]} == 1)); then
        COMPREPLY=("${matches[0]%% *}")
    else
        COMPREPLY=("${matches[@]}")
    fi
}

_zoksearch() {
    local cur prev words cword split
    _init_completion -s || return
    case $prev in
        -t | --topic)
            _zoksearch_topics "${words[0]}"
            return
            ;;
        -y | --years)
            # The last piece of a list: after its last comma or blank.
            local piece=${cur##*[, ]}
            local before=${cur%"$piece"}
            local -a years
            mapfile -t years < <(_zoksearch_years "$(_zoksearch_folder)")
            mapfile -t COMPREPLY < <(compgen -P "$before" -W "${years[*]} ALL" -- "$piece")
            return
            ;;
        -C | --directory)
            _filedir -d
            return
            ;;
        --encoding)
            mapfile -t COMPREPLY < <(compgen -W "cp437 utf8" -- "$cur")
            return
            ;;
        --color | --colour)
            mapfile -t COMPREPLY < <(compgen -W "auto always never" -- "$cur")
            return
            ;;
        -s | --string | -j | --threads)
            return
            ;;
    esac
    $split && return
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_parse_help "${words[0]}")" -- "$cur")
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    fi
}
complete -F _zoksearch zoksearch

_zokindex_check() {
    local cur prev words cword
    _init_completion || return
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "-h --help -V --version" -- "$cur")
        return
    fi
    _filedir
}
complete -F _zokindex_check zokindex-check
