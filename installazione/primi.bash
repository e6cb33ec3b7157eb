# Completamento di bash per primi.

_primi() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        -C | --cartella)
            _filedir -d
            return
            ;;
        --ricalcola)
            # Gli intervalli rivendicati rimasti senza file, nella cartella
            # che la riga sceglie con -C; i primi 200, per non attendere.
            local i cartella=
            for ((i = 1; i < cword; i++)); do
                case ${words[i]} in
                    -C | --cartella) cartella=${words[i + 1]} ;;
                    --cartella=*) cartella=${words[i]#--cartella=} ;;
                esac
            done
            [[ $cartella ]] && __expand_tilde_by_ref cartella
            local lacune
            lacune=$("${words[0]}" ${cartella:+-C "$cartella"} --lacune 2>/dev/null | head -n 200)
            COMPREPLY=($(compgen -W "$lacune" -- "$cur"))
            return
            ;;
        -n | --corse | -j | --insieme | --da)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-n --corse -j --insieme -C --cartella -q
            --silenzioso -v --dettagli -V --version -h --help --lacune
            --verifica --ripara --ricalcola --da' -- "$cur"))
    fi
} &&
    complete -F _primi primi

# ex: filetype=sh
